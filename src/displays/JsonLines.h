#pragma once
// The JSON display's input cut into lines, in bounded memory: a line longer
// than MAX_LINE is not kept but dropped up to its line end and reported as
// too long, however much of it comes.

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "displays/StreamTerminal.h"

namespace quorvan {

class JsonLines {
public:
    static constexpr std::size_t MAX_LINE = 64 * 1024;  // bytes before the line feed, a CR included

    struct Line {
        std::string_view text;  // without its line end (LF, or CR LF); empty when too long
        bool tooLong = false;
    };

    explicit JsonLines(StreamInput& input);

    // The next whole line in what has been read, valid until the next call;
    // nullopt when more must be read first.
    std::optional<Line> take();
    // Reads what comes next, waiting for it; the end of the input ends the run
    // (bytes after the last line feed are no line).
    void fill();

    // What the reader holds, for the checks of bounded memory.
    std::size_t heldCapacity() const noexcept { return line_.capacity() + chunk_.size(); }

private:
    StreamInput& input_;
    std::array<char, 8192> chunk_{};
    std::size_t next_ = 0;
    std::size_t end_ = 0;
    std::string line_;      // the line being gathered
    bool tooLong_ = false;  // the line being gathered passed MAX_LINE
    bool taken_ = false;    // line_ was handed out and is cleared at the next take
};

}  // namespace quorvan
