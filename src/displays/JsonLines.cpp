/*
 * Gathers input chunks into line_ until a line feed comes. The caller repeats take until it gives
 * nullopt and only then calls fill, which overwrites the chunk.
 */
#include "displays/JsonLines.h"

#include <algorithm>

#include "support/ProgramEnd.h"

namespace quorvan {

JsonLines::JsonLines(StreamInput& input) : input_(input) { line_.reserve(MAX_LINE); }

std::optional<JsonLines::Line> JsonLines::take() {
    if (taken_) {
        line_.clear();
        tooLong_ = false;
        taken_ = false;
    }
    const char* begin = chunk_.data() + next_;
    const char* end = chunk_.data() + end_;
    const char* lineFeed = std::find(begin, end, '\n');
    const auto count = static_cast<std::size_t>(lineFeed - begin);
    // A line of exactly 65536 bytes is still kept. Once tooLong_ is set, the rest is skipped
    // without being stored, until the line feed ends it.
    if (!tooLong_ && line_.size() + count <= MAX_LINE) {
        line_.append(begin, count);
    } else {
        tooLong_ = true;
        line_.clear();
    }
    next_ += count;
    if (lineFeed == end) return std::nullopt;
    ++next_;  // the line feed
    taken_ = true;
    std::string_view text = line_;
    if (!text.empty() && text.back() == '\r') text.remove_suffix(1);
    return Line{text, tooLong_};
}

void JsonLines::fill() {
    const std::size_t n = input_.read(chunk_, true);
    if (n == 0) throw ProgramEnd(ProgramEnd::Reason::END_OF_INPUT);
    next_ = 0;
    end_ = n;
}

}  // namespace quorvan
