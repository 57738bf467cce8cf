#pragma once
// Where a trace goes: the game's transcript, as the plain stream writes it
// (UTF-8 of code page 437), and the trace lines, each a line of its own that
// starts with TRACE_MARK. Interleaved, a trace line that comes while a
// transcript line is open ends that line first; with a trace file of its own
// the transcript stays exactly as the interpreter writes it, and the trace
// file carries each typed line for orientation.

#include <ostream>
#include <string_view>

#include "console/Transcript.h"

namespace quorvan::qdb {

// U+00A6, the broken bar: not in code page 437, so no adventure text and no
// line of the transcript can start with it.
inline constexpr std::string_view TRACE_MARK = "\xC2\xA6";

class TraceOutput : public TranscriptReader {
public:
    // trace: a stream of its own for the trace lines, or nullptr to write
    // them among the transcript's.
    TraceOutput(std::ostream& transcript, std::ostream* trace) : transcript_(transcript), trace_(trace) {}

    // One trace line: the mark, indent blanks, the text.
    void line(int indent, std::string_view text);

    void transcriptText(std::string_view bytes) override;
    void transcriptLineEnd() override;
    void transcriptTyped(std::string_view text, bool entered) override;

private:
    std::ostream& transcript_;
    std::ostream* trace_;
    bool lineOpen_ = false;
};

}  // namespace quorvan::qdb
