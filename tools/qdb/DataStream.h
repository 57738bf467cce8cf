#pragma once
// The data file read forward as the interpreter reads it: byte 26 or the end
// of the bytes ends the stream; text items and number items follow the item
// syntax of the loader. qdb's own copy, so that check and dump can say where
// and why a file goes wrong instead of only that it does.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "support/Bytes.h"
#include "support/Int16.h"

namespace quorvan::qdb {

// A read that the interpreter would fail: past the end (or a byte 26), or a
// number item out of range.
class StreamFault : public std::runtime_error {
public:
    StreamFault(const std::string& message, std::size_t offset)
        : std::runtime_error(message), offset_(offset) {}
    std::size_t offset() const noexcept { return offset_; }

private:
    std::size_t offset_;
};

class DataStream {
public:
    explicit DataStream(Bytes bytes);

    std::size_t offset() const noexcept { return position_; }
    // Where the first byte 26 stands, if any: the stream ends there.
    std::optional<std::size_t> byte26() const noexcept { return byte26_; }

    // Number items that are not a plain signed number (the interpreter
    // reads their leading digits): offset and text.
    const std::vector<std::pair<std::size_t, Bytes>>& oddNumbers() const noexcept { return oddNumbers_; }

    Bytes readRaw(std::size_t count);
    std::uint8_t readByte();
    Bytes readTextItem();
    Int16 readNumberItem();

private:
    static constexpr int END = -1;
    int peek() const noexcept;
    [[noreturn]] void pastEnd() const;
    void consumeSeparator();
    Bytes quotedItem();
    Bytes plainItem();

    Bytes bytes_;
    std::size_t limit_;
    std::size_t position_ = 0;
    std::optional<std::size_t> byte26_;
    std::vector<std::pair<std::size_t, Bytes>> oddNumbers_;
};

// How qdb writes one introduction item so that the loader reads it back
// unchanged, separator included; nothing when no writing can (a double quote
// together with a comma, a line end or blanks at its ends, or a zero byte).
std::optional<Bytes> encodeIntroItem(const Bytes& item);

}  // namespace quorvan::qdb
