#pragma once
// An adventure database as bytes: what qdb build writes and what qdb check
// and qdb dump read. The data file's sections are kept apart; the text file
// is kept whole, record 2 holding the header.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "database/TextFile.h"
#include "support/Bytes.h"
#include "support/Int16.h"

namespace quorvan::qdb {

inline constexpr std::size_t RECORD_SIZE = 32;
inline constexpr std::size_t WORD_TABLE_SIZE = 2040;  // 8 chunks of 255 bytes
inline constexpr std::size_t CHUNK_SIZE = 255;
inline constexpr std::size_t MAP_SIZE = 255;
inline constexpr int WORD_SLOTS = 200;
inline constexpr int MAX_WORD_LENGTH = 9;
inline constexpr std::uint8_t END_BYTE = 255;
inline constexpr std::uint8_t CARRIED = 255;
inline constexpr std::uint8_t END_OF_FILE_BYTE = 26;
inline constexpr int MAX_TEXT_RECORDS = 8;
inline constexpr int MAX_ENTRIES = 254;  // real objects, rooms, auto actions
inline constexpr int MAX_MESSAGES = 255;

// The ten header bytes of record 2, as the interpreter reads them.
using Header = DatabaseHeader;

struct Image {
    std::vector<Bytes> introItems;  // the text items as the loader reads them
    Bytes verbTable, verbMap, nounTable, nounMap;
    std::vector<Bytes> objects;      // 32-byte records of the real objects
    std::uint8_t startRoom = 1;
    std::vector<Bytes> rooms;        // 32-byte records of the real rooms
    std::vector<Bytes> autoActions;  // each as read, ending in its zero byte
    std::vector<Int16> pointers;     // position 1 of the pointer list at index 0
    Bytes textFile;                  // every record; record 2 holds the header

    Header header() const;
    void setHeader(const Header& header);
    std::size_t recordCount() const noexcept { return textFile.size() / RECORD_SIZE; }
    // Record n (1-based); beyond the end of the file 32 zero bytes.
    Bytes record(std::int32_t n) const;
};

// The records a pointer names: first = p / 8, extra = p % 8 (truncated).
struct PointerSpan {
    std::int32_t first = 0;
    std::int32_t extra = 0;
};
PointerSpan spanOf(Int16 pointer) noexcept;
// The text a pointer names when its first record is 1 or more (zeros beyond
// the end of the file); empty otherwise.
Bytes textOf(const Image& image, Int16 pointer);
// The program an action-table pointer names: cut after the first zero byte,
// empty when there is none.
Bytes programOf(const Bytes& text);

// Word slot s (1..200) of a word table: its 10 bytes.
Bytes slotBytes(const Bytes& table, int slot);
std::size_t slotOffset(int slot) noexcept;

}  // namespace quorvan::qdb
