#pragma once
// What a walkthrough test finds wrong with a play: expectations the output
// does not meet, error reports nobody expected, a transcript that differs
// from the one kept, lines the run never reached. Each names the key line
// whose output it is about.

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "test/KeysScript.h"
#include "test/ScriptedPlay.h"

namespace quorvan::qdb {

struct Finding {
    enum class Kind { SCRIPT, TEXT, ERROR, TRANSCRIPT, UNREAD };
    Kind kind = Kind::TEXT;
    std::size_t at = 0;  // where in the transcript, for the order of the findings
    int line = 0;        // the line of the KEYS file it is about
    std::string text;    // a sentence, and indented lines of output below it
};

// The kept transcript (KEYS.expected) and the name to call it by.
struct KeptTranscript {
    std::string text;
    std::string name;
};

// In the order of the play: the first is the one to show.
std::vector<Finding> findingsOf(const KeysScript& script, const ScriptedPlay& play,
                                const std::optional<KeptTranscript>& kept);

// The lines of the error trap's reports in a transcript ("<*** ERROR 5 has
// occured in line 6120 ***>").
bool isErrorReport(std::string_view line);

}  // namespace quorvan::qdb
