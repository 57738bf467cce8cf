/*
 * Serves the text file as 32-byte records counted from 1, and reads the header and the texts of
 * pointers through them.
 */
#include "Image.h"

#include <algorithm>

namespace quorvan::qdb {

DatabaseHeader Image::header() const {
    const Bytes bytes = record(HEADER_RECORD);
    return decodeHeader(std::span<const std::uint8_t, HEADER_SIZE>(
        reinterpret_cast<const std::uint8_t*>(bytes.data()), HEADER_SIZE));
}

void Image::setHeader(const DatabaseHeader& header) {
    const std::size_t start = static_cast<std::size_t>(HEADER_RECORD - 1) * RECORD_SIZE;
    // A shorter file is grown with zeros first, so that record 2 is whole before the header bytes
    // go in.
    if (textFile.size() < start + RECORD_SIZE) textFile.resize(start + RECORD_SIZE, '\0');
    encodeHeader(header, std::span<std::uint8_t, HEADER_SIZE>(
                             reinterpret_cast<std::uint8_t*>(textFile.data() + start), HEADER_SIZE));
}

Bytes Image::record(std::int32_t n) const {
    Bytes bytes(RECORD_SIZE, '\0');
    if (n < 1) return bytes;
    const std::size_t start = static_cast<std::size_t>(n - 1) * RECORD_SIZE;
    // A record that lies partly in the file keeps zeros after its bytes: with 40 bytes, record 2
    // starts at 32 and gets 8 bytes and 24 zeros.
    if (start < textFile.size()) {
        const std::size_t count = std::min(RECORD_SIZE, textFile.size() - start);
        bytes.replace(0, count, textFile, start, count);
    }
    return bytes;
}

Bytes textOf(const Image& image, Int16 pointer) {
    const PointerSpan span = spanOf(pointer);
    Bytes text;
    // Pointer 19 gives first 2 and extra 3, so the text is records 2 to 5, 128 bytes.
    if (span.first < 1 || span.extra < 0) return text;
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
