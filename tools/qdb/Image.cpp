#include "Image.h"

#include <algorithm>

namespace quorvan::qdb {

Header Image::header() const {
    const Bytes bytes = record(2);
    Header h;
    h.reserved = byteAt(bytes, 0);
    h.nounsPerVerb = byteAt(bytes, 1);
    h.objectEnd = byteAt(bytes, 2);
    h.roomEnd = byteAt(bytes, 3);
    h.messageCount = byteAt(bytes, 4);
    h.autoActionEnd = byteAt(bytes, 5);
    h.reservedPair = wrap16(byteAt(bytes, 6) * 256 + byteAt(bytes, 7));
    h.actionEntryCount = wrap16(byteAt(bytes, 8) * 256 + byteAt(bytes, 9));
    return h;
}

void Image::setHeader(const Header& h) {
    if (textFile.size() < 2 * RECORD_SIZE) textFile.resize(2 * RECORD_SIZE, '\0');
    const auto high = [](Int16 v) { return toChar(static_cast<std::uint8_t>(static_cast<std::uint16_t>(v) >> 8)); };
    const auto low = [](Int16 v) { return toChar(static_cast<std::uint8_t>(static_cast<std::uint16_t>(v) & 0xFF)); };
    char* r = textFile.data() + RECORD_SIZE;
    r[0] = toChar(h.reserved);
    r[1] = toChar(h.nounsPerVerb);
    r[2] = toChar(h.objectEnd);
    r[3] = toChar(h.roomEnd);
    r[4] = toChar(h.messageCount);
    r[5] = toChar(h.autoActionEnd);
    r[6] = high(h.reservedPair);
    r[7] = low(h.reservedPair);
    r[8] = high(h.actionEntryCount);
    r[9] = low(h.actionEntryCount);
}

Bytes Image::record(std::int32_t n) const {
    Bytes bytes(RECORD_SIZE, '\0');
    if (n < 1) return bytes;
    const std::size_t start = static_cast<std::size_t>(n - 1) * RECORD_SIZE;
    if (start < textFile.size()) {
        const std::size_t count = std::min(RECORD_SIZE, textFile.size() - start);
        bytes.replace(0, count, textFile, start, count);
    }
    return bytes;
}

PointerSpan spanOf(Int16 pointer) noexcept {
    return {pointer / 8, pointer % 8};
}

Bytes textOf(const Image& image, Int16 pointer) {
    const PointerSpan span = spanOf(pointer);
    Bytes text;
    if (span.first < 1 || span.extra < 0) return text;
    for (std::int32_t r = span.first; r <= span.first + span.extra; ++r) text += image.record(r);
    return text;
}

Bytes programOf(const Bytes& text) {
    const std::size_t zero = text.find('\0');
    if (zero == Bytes::npos) return {};
    return text.substr(0, zero + 1);
}

std::size_t slotOffset(int slot) noexcept {
    const int chunk = (slot - 1) / 25;
    const int inChunk = (slot - 1) % 25;
    return static_cast<std::size_t>(chunk) * CHUNK_SIZE + static_cast<std::size_t>(inChunk) * 10;
}

Bytes slotBytes(const Bytes& table, int slot) {
    return table.substr(slotOffset(slot), 10);
}

}  // namespace quorvan::qdb
