/*
 * Writes the transcript and the trace lines to one stream or to two, using lineOpen_ to keep them
 * apart when they share one.
 */
#include "trace/TraceOutput.h"

#include <cstdint>

#include "displays/CodePage437.h"

namespace quorvan::qdb {

void TraceOutput::line(int indent, std::string_view text) {
    std::ostream& out = trace_ != nullptr ? *trace_ : transcript_;
    if (trace_ == nullptr && lineOpen_) {
        out << '\n';
        lineOpen_ = false;
    }
    // The indent must not be negative, as the cast would turn it into an enormous length.
    out << TRACE_MARK << ' ' << std::string(static_cast<std::size_t>(indent), ' ') << text << '\n';
}

void TraceOutput::transcriptText(std::string_view bytes) {
    for (const char c : bytes) transcript_ << codePage437Utf8(static_cast<std::uint8_t>(c));
    // Empty text opens no line; otherwise the next trace line would be preceded by a blank one.
    if (!bytes.empty()) lineOpen_ = true;
}

void TraceOutput::transcriptLineEnd() {
    transcript_ << '\n';
    lineOpen_ = false;
}

void TraceOutput::transcriptTyped(std::string_view text, bool entered) {
    TranscriptReader::transcriptTyped(text, entered);
    if (trace_ != nullptr && entered) *trace_ << TRACE_MARK << " >" << text << '\n';
}

}  // namespace quorvan::qdb
