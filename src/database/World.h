#pragma once
// The single owner of the adventure's state: the tables loaded from the
// database files and the play state. Every access to a table goes through a
// checked accessor; a position outside a table or a byte an entry lacks is
// failure 5 (illegal function call), never a read outside memory.

#include <array>
#include <optional>
#include <cstdint>
#include <string>
#include <vector>

#include "database/FileFormat.h"
#include "database/TextFile.h"
#include "support/Bytes.h"
#include "support/Int16.h"

namespace quorvan {

// One character "Y" or "N" for each room position 1 to MAX_ENTRIES.
inline constexpr std::size_t VISITED_LENGTH = MAX_ENTRIES;

// CHUNK_COUNT chunks of CHUNK_SIZE bytes: word slots, then filler blanks.
struct WordTable {
    std::array<Bytes, CHUNK_COUNT> chunks;  // each exactly CHUNK_SIZE bytes once loaded
};

struct Vocabulary {
    WordTable verbTable;
    WordTable nounTable;
    Bytes verbMap;  // MAP_SIZE bytes; byte n belongs to word n
    Bytes nounMap;
};

class World {
public:
    World();

    // --- Tables (filled by the loader) -----------------------------------
    std::vector<Bytes> objects;      // entries 0..objectEnd; 0 empty, objectEnd the end mark
    std::vector<Bytes> rooms;        // entries 0..roomEnd
    std::vector<Bytes> autoActions;  // entries 0..autoActionEnd
    Vocabulary vocabulary;
    std::vector<Int16> textPointers;  // positions 0..actionTableBase + actionEntryCount

    DatabaseHeader header;
    Int16 nounsPerVerb = 0;
    Int16 objectEnd = 0;
    Int16 roomEnd = 0;
    Int16 messageCount = 0;
    Int16 autoActionEnd = 0;
    Int16 actionEntryCount = 0;
    Int16 roomTextBase = 0;
    Int16 messageTextBase = 0;
    Int16 actionTableBase = 0;

    TextFile textFile;  // open for the whole run
    // The data file, closed after loading; a save must never replace it.
    std::optional<FileIdentity> dataFileIdentity;

    // --- Play state --------------------------------------------------------
    Int16 currentRoom = 0;
    Int16 lastDescribedRoom = 0;
    std::string visited;  // 255 characters "Y" or "N"; character r is room r
    Int16 lightOn = TRUE_VALUE;
    Int16 health = 100;
    Int16 load = 0;
    Int16 score = 0;
    std::array<Int16, 256> counters{};  // counter 0 is the move counter
    std::array<Int16, 33> flagWords{};
    Int16 lastWeight = 0;
    Int16 spareSaveValue = 0;

    // --- Object accessors (n is an object position) ------------------------
    std::uint8_t location(int n) const;  // inline below: read for every object of every scan
    void setLocation(int n, std::uint8_t value);  // plain store; load bookkeeping is the caller's
    std::uint8_t home(int n) const;
    std::uint8_t weight(int n) const;
    std::uint8_t points(int n) const;
    std::string_view name(int n) const;  // bytes 5..30, only those present; never fails for 1..objectEnd

    // --- Room accessors (r is a room position, d = 1..6 for N S E W U D) ----
    std::uint8_t exit(int r, int d) const;
    std::string_view headingName(int r) const;  // bytes 7..31
    std::string_view statusName(int r) const;   // bytes 7..32

    static bool isEndMark(const Bytes& entry) noexcept {
        return entry.size() == 1 && byteAt(entry, 0) == END_MARK;
    }

    // --- Text pointers ------------------------------------------------------
    Int16 objectText(int n) const;
    Int16 roomText(int r) const;
    Int16 message(int m) const;
    // The action entry of verb v and noun n; a position beyond the action table
    // reads as 0 (no program).
    Int16 actionEntry(int verb, int noun) const;
    Bytes fetchText(Int16 pointer) const { return textFile.text(pointer); }
    void fetchText(Int16 pointer, Bytes& into) const { textFile.readText(pointer, into); }

    // --- Visited string -----------------------------------------------------
    // Character r of visited: room 0 is failure 5; above 255 reads as '\0'
    // (neither "Y" nor "N").
    char visitedOf(int r) const;
    void setVisited(int r, char mark);  // r outside 1..255 is failure 5

    // --- Flags --------------------------------------------------------------
    bool flag(int n) const;  // bit n%8 of word n/8
    void setFlag(int n, bool value);

private:
    [[noreturn]] static void locationFailure();
};

inline std::uint8_t World::location(int n) const {
    if (n < 0 || static_cast<std::size_t>(n) >= objects.size()) locationFailure();
    const Bytes& entry = objects[static_cast<std::size_t>(n)];
    if (entry.empty()) locationFailure();
    return byteAt(entry, 0);
}

}  // namespace quorvan
