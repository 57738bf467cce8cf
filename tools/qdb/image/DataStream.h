#pragma once
// The data file's bytes read forward as the interpreter reads them, through
// the same item reader and section order: byte 26 or the end of the bytes
// ends the stream. Where the interpreter would fail, this throws a
// StreamFault with the offset, so that check and dump can say where and why a
// file goes wrong instead of only that it does.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "database/ItemSyntax.h"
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
    friend class ItemReader<DataStream>;
    int peek() const noexcept;
    void advance() noexcept { ++position_; }
    [[noreturn]] void pastEnd() const;

    Bytes bytes_;
    std::size_t limit_;
    std::size_t position_ = 0;
    std::optional<std::size_t> byte26_;
    std::vector<std::pair<std::size_t, Bytes>> oddNumbers_;
};

}  // namespace quorvan::qdb
