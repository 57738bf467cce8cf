#pragma once
// An adventure database as bytes: what qdb build writes and what qdb check
// and qdb dump read. The data file's sections are kept apart; the text file
// is kept whole, record 2 holding the header.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "database/FileFormat.h"
#include "support/Bytes.h"
#include "support/Int16.h"

namespace quorvan::qdb {

struct Image {
    std::vector<Bytes> introItems;  // the text items as the loader reads them
    Bytes verbTable, verbMap, nounTable, nounMap;
    std::vector<Bytes> objects;      // 32-byte records of the real objects
    std::uint8_t startRoom = 1;
    std::vector<Bytes> rooms;        // 32-byte records of the real rooms
    std::vector<Bytes> autoActions;  // each as read, ending in its zero byte
    std::vector<Int16> pointers;     // position 1 of the pointer list at index 0
    Bytes textFile;                  // every record; record 2 holds the header

    DatabaseHeader header() const;
    void setHeader(const DatabaseHeader& header);
    std::size_t recordCount() const noexcept { return textFile.size() / RECORD_SIZE; }
    // Record n (1-based); beyond the end of the file zero bytes.
    Bytes record(std::int32_t n) const;

    // The pointer of entry k (1-based) of each block of the pointer list:
    // nothing where the header gives the block no entry k or the list as read
    // ends before it (the interpreter fails there).
    std::optional<Int16> objectText(std::size_t n) const { return pointerIn(0, header().objectEnd, n); }
    std::optional<Int16> roomText(std::size_t r) const;
    std::optional<Int16> messageText(std::size_t m) const;
    // Beyond the table an entry reads as 0, no program, as in play.
    Int16 actionEntry(std::size_t k) const;
    PointerBlocks blocks() const noexcept { return pointerBlocksOf(header()); }

private:
    std::optional<Int16> pointerIn(std::int32_t base, std::int32_t size, std::size_t k) const;
};

// The name fields of a whole object or room record.
inline Bytes objectNameField(const Bytes& record) { return record.substr(OBJECT_NAME_FIRST - 1); }
inline Bytes roomNameField(const Bytes& record) { return record.substr(ROOM_NAME_FIRST - 1); }
// The records qdb lays out under the filler number: all zeros, a blank name.
inline Bytes fillerObjectRecord() { return Bytes(OBJECT_NAME_FIRST - 1, '\0') + Bytes(OBJECT_NAME_LENGTH, ' '); }
inline Bytes fillerRoomRecord() { return Bytes(EXIT_COUNT, '\0') + Bytes(ROOM_NAME_LENGTH, ' '); }

// The text a pointer names when its first record is 1 or more (zeros beyond
// the end of the file); empty otherwise.
Bytes textOf(const Image& image, Int16 pointer);
// The program an action-table pointer names: cut after the first zero byte,
// empty when there is none.
Bytes programText(Bytes text);

// Word slot s (1..200) of a word table: its 10 bytes.
Bytes slotBytes(const Bytes& table, int slot);

}  // namespace quorvan::qdb
