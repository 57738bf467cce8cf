#pragma once
// The display of this process, chosen from its standard input and output.

#include <memory>

#include "console/Terminal.h"
#include "console/Transcript.h"
#include "displays/JsonTerminal.h"

namespace quorvan {

struct Display {
    std::unique_ptr<Terminal> terminal;
    TranscriptReader* transcriptReader = nullptr;  // the terminal, when it shows the transcript
};

// The real terminal when standard input and output are both terminals (and
// plain is not asked for), the plain stream otherwise.
Display openDisplay(bool plain);

// The JSON display on standard input and output.
std::unique_ptr<JsonTerminal> openJsonDisplay();

}  // namespace quorvan
