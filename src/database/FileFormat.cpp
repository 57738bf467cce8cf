/*
 * Turns the ten header bytes into a DatabaseHeader and back, trims action programs, and derives
 * the pointer list's layout from the header's counts. Both directions share one set of byte
 * positions, so decoding and then encoding gives back the same ten bytes, reserved ones included.
 */
#include "database/FileFormat.h"

namespace quorvan {
namespace {

// Header bytes, 0-based.
enum HeaderByte : std::size_t {
    RESERVED,
    NOUNS_PER_VERB,
    OBJECT_END,
    ROOM_END,
    MESSAGE_COUNT,
    AUTO_ACTION_END,
    RESERVED_PAIR,
    ACTION_ENTRY_COUNT = RESERVED_PAIR + 2,
};

Int16 pairAt(std::span<const std::uint8_t, HEADER_SIZE> bytes, std::size_t at) noexcept {
    // High byte first: 1, 4 gives 260, while 255, 254 gives 65534, which wraps to -2.
    return wrap16(bytes[at] * 256 + bytes[at + 1]);
}

void putPair(std::span<std::uint8_t, HEADER_SIZE> bytes, std::size_t at, Int16 value) noexcept {
    // Going unsigned first keeps the bit pattern of a negative value: -2 becomes 0xFFFE, stored as
    // 255, 254.
    const auto bits = static_cast<std::uint16_t>(value);
    bytes[at] = static_cast<std::uint8_t>(bits >> 8);
    bytes[at + 1] = static_cast<std::uint8_t>(bits & 0xFFu);
}

}  // namespace

DatabaseHeader decodeHeader(std::span<const std::uint8_t, HEADER_SIZE> bytes) noexcept {
    DatabaseHeader header;
    header.reserved = bytes[RESERVED];
    header.nounsPerVerb = bytes[NOUNS_PER_VERB];
    header.objectEnd = bytes[OBJECT_END];
    header.roomEnd = bytes[ROOM_END];
    header.messageCount = bytes[MESSAGE_COUNT];
    header.autoActionEnd = bytes[AUTO_ACTION_END];
    header.reservedPair = pairAt(bytes, RESERVED_PAIR);
    header.actionEntryCount = pairAt(bytes, ACTION_ENTRY_COUNT);
    return header;
}

void encodeHeader(const DatabaseHeader& header, std::span<std::uint8_t, HEADER_SIZE> bytes) noexcept {
    bytes[RESERVED] = header.reserved;
    bytes[NOUNS_PER_VERB] = header.nounsPerVerb;
    bytes[OBJECT_END] = header.objectEnd;
    bytes[ROOM_END] = header.roomEnd;
    bytes[MESSAGE_COUNT] = header.messageCount;
    bytes[AUTO_ACTION_END] = header.autoActionEnd;
    putPair(bytes, RESERVED_PAIR, header.reservedPair);
    putPair(bytes, ACTION_ENTRY_COUNT, header.actionEntryCount);
}

void cutProgram(Bytes& text) {
    const std::size_t zero = text.find('\0');
    // A zero at index 2 leaves three bytes.
    text.resize(zero == Bytes::npos ? 0 : zero + 1);
}

// Each of the three counts is at most 255, so the bases fit 16 bits.
PointerBlocks pointerBlocksOf(const DatabaseHeader& header) noexcept {
    PointerBlocks blocks;
    // Entries count from 1, so a base is the last position of the block before. Counts of 3, 2, 4
    // and 5 give bases 3, 5 and 9 and a count of 14; room pointers then sit at 4 and 5.
    blocks.roomTextBase = header.objectEnd;
    blocks.messageTextBase = blocks.roomTextBase + header.roomEnd;
    blocks.actionTableBase = blocks.messageTextBase + header.messageCount;
    blocks.count = blocks.actionTableBase + header.actionEntryCount;
    return blocks;
}

}  // namespace quorvan
