#pragma once
// The byte layout of the two database files, in one place: the interpreter's
// loader and save files and qdb's builder, checker and dumper all take their
// sizes, offsets and marks from here. The item syntax of the data file's text
// parts is in ItemSyntax.h beside it.

#include <cstddef>
#include <cstdint>
#include <span>

#include "support/Bytes.h"
#include "support/Int16.h"

namespace quorvan {

// --- Text file: fixed records, numbered from 1 -------------------------------
inline constexpr std::size_t RECORD_SIZE = 32;
inline constexpr std::int32_t HEADER_RECORD = 2;  // record 1 is the authoring tool's own
inline constexpr std::size_t HEADER_SIZE = 10;
inline constexpr int MAX_TEXT_RECORDS = 8;  // the records one pointer can name
inline constexpr std::size_t MAX_TEXT_LENGTH = MAX_TEXT_RECORDS * RECORD_SIZE;

// --- Marks ---------------------------------------------------------------------
// The entry that ends the object, room and auto-action sections: 32 bytes of
// 255 in the file for objects and rooms, one byte for auto actions; every
// table keeps it as the single byte 255.
inline constexpr std::uint8_t END_MARK = 255;
// An introduction item whose last byte is this closes the introduction.
inline constexpr std::uint8_t LAST_INTRODUCTION_BYTE = 255;
// The data file is read as a text stream in which this byte ends the file, so
// no byte before the last pointer may have this value. qdb lays out no room,
// object or message under this number for the same reason.
inline constexpr std::uint8_t END_OF_TEXT = 26;
inline constexpr int FILLER_NUMBER = END_OF_TEXT;
// Entries taken from a section, the end mark included; so at most one fewer
// real ones.
inline constexpr int MAX_ENTRIES = 255;
inline constexpr int MAX_REAL_ENTRIES = MAX_ENTRIES - 1;
inline constexpr int MAX_MESSAGES = 255;  // the header holds the count in one byte

// --- Object records --------------------------------------------------------------
// Fields by 1-based byte position; a record loses its trailing blanks when
// loaded, so a short one may lack some of them.
inline constexpr std::uint8_t CARRIED = 255;      // location: the player has it
inline constexpr std::uint8_t FIXED_WEIGHT = 255;  // weight: take refuses to move it
inline constexpr std::size_t OBJECT_LOCATION = 1;
inline constexpr std::size_t OBJECT_HOME = 2;
inline constexpr std::size_t OBJECT_WEIGHT = 3;
inline constexpr std::size_t OBJECT_POINTS = 4;
inline constexpr std::size_t OBJECT_NAME_FIRST = 5;
inline constexpr std::size_t OBJECT_NAME_LENGTH = RECORD_SIZE - OBJECT_NAME_FIRST + 1;  // the stored field
inline constexpr std::size_t OBJECT_NAME_SHOWN = 26;  // the part of it ever shown
inline constexpr std::size_t OBJECT_NAME_LAST = OBJECT_NAME_FIRST + OBJECT_NAME_SHOWN - 1;

// --- Room records -----------------------------------------------------------------
inline constexpr int EXIT_COUNT = 6;  // N S E W U D: bytes 1 to 6
inline constexpr std::size_t ROOM_NAME_FIRST = EXIT_COUNT + 1;
inline constexpr std::size_t ROOM_NAME_LENGTH = RECORD_SIZE - EXIT_COUNT;  // shown whole on the status line
inline constexpr std::size_t ROOM_HEADING_LAST = RECORD_SIZE - 1;          // the heading shows one fewer
inline constexpr std::size_t ROOM_STATUS_LAST = RECORD_SIZE;

// --- Word tables and maps -----------------------------------------------------------
inline constexpr std::size_t CHUNK_COUNT = 8;
inline constexpr std::size_t CHUNK_SIZE = 255;
inline constexpr std::size_t SLOT_SIZE = 10;       // a blank, the word, blanks
inline constexpr int SLOTS_PER_CHUNK = 25;         // then the filler blanks
inline constexpr std::size_t SLOTS_SIZE = SLOT_SIZE * SLOTS_PER_CHUNK;
inline constexpr std::size_t FILLER_SIZE = CHUNK_SIZE - SLOTS_SIZE;
inline constexpr std::size_t WORD_TABLE_SIZE = CHUNK_COUNT * CHUNK_SIZE;
inline constexpr int WORD_SLOTS = static_cast<int>(CHUNK_COUNT) * SLOTS_PER_CHUNK;
inline constexpr std::size_t MAX_WORD_LENGTH = SLOT_SIZE - 1;
inline constexpr std::size_t MAP_SIZE = 255;
// A map byte is a number plus this offset; the offset itself (a blank) means
// none: no object for a noun, the word's own number for a verb.
inline constexpr int MAP_OFFSET = 32;
inline constexpr int MAX_MAPPED_NUMBER = 0xFF - MAP_OFFSET;  // the highest a map byte can name

// The word number of the slot at 0-based byte `at` of 0-based chunk `chunk`.
constexpr int wordNumberAt(std::size_t chunk, std::size_t at) noexcept {
    return static_cast<int>(chunk) * SLOTS_PER_CHUNK + static_cast<int>(at / SLOT_SIZE) + 1;
}
// Where slot s (1..WORD_SLOTS) of a word table starts, 0-based.
constexpr std::size_t slotOffset(int slot) noexcept {
    const auto index = static_cast<std::size_t>(slot - 1);
    const auto perChunk = static_cast<std::size_t>(SLOTS_PER_CHUNK);
    return index / perChunk * CHUNK_SIZE + index % perChunk * SLOT_SIZE;
}
// The map byte for a number, and the number a map byte stands for (0: none).
constexpr std::uint8_t mapByteOf(int number) noexcept { return static_cast<std::uint8_t>(number + MAP_OFFSET); }
constexpr int mappedNumber(std::uint8_t byte) noexcept { return byte > MAP_OFFSET ? byte - MAP_OFFSET : 0; }

// --- Header (the first ten bytes of record 2) -------------------------------------------
struct DatabaseHeader {
    std::uint8_t reserved = 0;
    std::uint8_t nounsPerVerb = 0;
    std::uint8_t objectEnd = 0;
    std::uint8_t roomEnd = 0;
    std::uint8_t messageCount = 0;
    std::uint8_t autoActionEnd = 0;
    Int16 reservedPair = 0;       // big-endian
    Int16 actionEntryCount = 0;   // big-endian; negative when its high byte is 128 or more
};
DatabaseHeader decodeHeader(std::span<const std::uint8_t, HEADER_SIZE> bytes) noexcept;
void encodeHeader(const DatabaseHeader& header, std::span<std::uint8_t, HEADER_SIZE> bytes) noexcept;

// --- Text pointers ---------------------------------------------------------------------
// The records a pointer names: first = p / 8, then `extra` more, both
// truncated toward zero. No record is named when extra is negative; first 0
// or below names none that can be read.
struct PointerSpan {
    std::int32_t first = 0;
    std::int32_t extra = 0;
};
constexpr PointerSpan spanOf(Int16 pointer) noexcept {
    return {pointer / MAX_TEXT_RECORDS, pointer % MAX_TEXT_RECORDS};
}
// The pointer of `count` records from `first` on (count 1..MAX_TEXT_RECORDS).
constexpr std::int32_t pointerOf(std::int32_t first, std::int32_t count) noexcept {
    return first * MAX_TEXT_RECORDS + count - 1;
}
// In the action table: a pointer whose first record is 0 means no program.
constexpr bool holdsProgram(Int16 pointer) noexcept { return spanOf(pointer).first > 0; }
// An action program: its text cut just after the first zero byte, which
// stays as the last byte; nothing when the text holds none.
void cutProgram(Bytes& text);

// The pointer list: four blocks, one after the other, each entry k of a block
// at its base + k (position 0 unused). The bases follow from the header.
struct PointerBlocks {
    std::int32_t roomTextBase = 0;
    std::int32_t messageTextBase = 0;
    std::int32_t actionTableBase = 0;
    std::int32_t count = 0;  // the pointers the data file holds
};
PointerBlocks pointerBlocksOf(const DatabaseHeader& header) noexcept;

// An object record as loaded: the blanks at its end removed over the whole
// record, so numeric bytes of 32 at its end go too.
inline Bytes withoutTrailingBlanks(Bytes record) {
    const auto last = record.find_last_not_of(' ');
    record.erase(last == Bytes::npos ? 0 : last + 1);
    return record;
}

}  // namespace quorvan
