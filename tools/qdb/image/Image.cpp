/*
 * Answers queries from the raw bytes of an Image. The header is decoded from the text file at each
 * call and not cached, so a change to textFile or a setHeader shows in the next lookup. Room,
 * message and action lookups take their block's base and size from that header and leave the
 * bounds to pointerIn; textOf turns a pointer into joined records.
 */
#include "image/Image.h"

#include <algorithm>

namespace quorvan::qdb {

DatabaseHeader Image::header() const {
    const Bytes bytes = record(HEADER_RECORD);
    return decodeHeader(std::span<const std::uint8_t, HEADER_SIZE>(
        reinterpret_cast<const std::uint8_t*>(bytes.data()), HEADER_SIZE));
}

void Image::setHeader(const DatabaseHeader& header) {
    const std::size_t start = static_cast<std::size_t>(HEADER_RECORD - 1) * RECORD_SIZE;
    // A text file too short for the header record grows with zero bytes; a longer one keeps its
    // size.
    if (textFile.size() < start + RECORD_SIZE) textFile.resize(start + RECORD_SIZE, '\0');
    encodeHeader(header, std::span<std::uint8_t, HEADER_SIZE>(
                             reinterpret_cast<std::uint8_t*>(textFile.data() + start), HEADER_SIZE));
}

Bytes Image::record(std::int32_t n) const {
    Bytes bytes(RECORD_SIZE, '\0');
    if (n < 1) return bytes;
    const std::size_t start = static_cast<std::size_t>(n - 1) * RECORD_SIZE;
    if (start < textFile.size()) {
        // A partial last record is copied as far as it goes, and the rest stays zero.
        const std::size_t count = std::min(RECORD_SIZE, textFile.size() - start);
        bytes.replace(0, count, textFile, start, count);
    }
    return bytes;
}

std::optional<Int16> Image::roomText(std::size_t r) const {
    const DatabaseHeader h = header();
    return pointerIn(pointerBlocksOf(h).roomTextBase, h.roomEnd, r);
}

std::optional<Int16> Image::messageText(std::size_t m) const {
    const DatabaseHeader h = header();
    return pointerIn(pointerBlocksOf(h).messageTextBase, h.messageCount, m);
}

Int16 Image::actionEntry(std::size_t k) const {
    const DatabaseHeader h = header();
    return pointerIn(pointerBlocksOf(h).actionTableBase, h.actionEntryCount, k).value_or(0);
}

std::optional<Int16> Image::pointerIn(std::int32_t base, std::int32_t size, std::size_t k) const {
    // The sign is tested before the cast, which would turn a negative size into a huge bound.
    if (k < 1 || size < 0 || k > static_cast<std::size_t>(size)) return std::nullopt;
    // Entry 3 of a block with base 10 is at index 12.
    const std::size_t position = static_cast<std::size_t>(base) + k - 1;
    if (position >= pointers.size()) return std::nullopt;
    return pointers[position];
}

Bytes textOf(const Image& image, Int16 pointer) {
    const PointerSpan span = spanOf(pointer);
    Bytes text;
    if (span.first < 1 || span.extra < 0) return text;
    // The last record is included: 32767 gives first 4095 and extra 7, so records 4095 to 4102.
    for (std::int32_t r = span.first; r <= span.first + span.extra; ++r) text += image.record(r);
    return text;
}

Bytes programText(Bytes text) {
    cutProgram(text);
    return text;
}

Bytes slotBytes(const Bytes& table, int slot) {
    return table.substr(slotOffset(slot), SLOT_SIZE);
}

}  // namespace quorvan::qdb
