#pragma once
// The single owner of the adventure's state: the tables loaded from the
// database files and the play state. The tables are private: the loader fills
// them through sizeTables and the store operations, and play reads them
// through checked accessors, where a position outside a table or a byte an
// entry lacks is failure 5 (illegal function call), never a read outside
// memory. Whole tables are handed out only as read-only views.

#include <array>
#include <optional>
#include <span>
#include <cstdint>
#include <string>
#include <utility>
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

// The positions 1, 2, ... of a table's real entries, for a range-for: they
// stop before the first end mark, after MAX_ENTRIES entries or at the
// table's end. Each step tests the next entry, so a scan reads the table once;
// the table's extent is taken once, when the scan begins.
class EntryPositions {
public:
    struct End {};
    class Iterator {
    public:
        Iterator(std::span<const Bytes> table, int n) noexcept : table_(table), n_(n) {}
        int operator*() const noexcept { return n_; }
        Iterator& operator++() noexcept {
            ++n_;
            return *this;
        }
        bool operator==(End) const noexcept {
            return n_ > MAX_ENTRIES || static_cast<std::size_t>(n_) >= table_.size() ||
                   isEndMarkEntry(table_[static_cast<std::size_t>(n_)]);
        }

    private:
        std::span<const Bytes> table_;
        int n_;
    };

    explicit EntryPositions(const std::vector<Bytes>& table) noexcept : table_(table) {}
    Iterator begin() const noexcept { return Iterator(table_, 1); }
    End end() const noexcept { return {}; }

    // The entry is exactly the single byte END_MARK.
    static bool isEndMarkEntry(const Bytes& entry) noexcept {
        return entry.size() == 1 && byteAt(entry, 0) == END_MARK;
    }

private:
    std::span<const Bytes> table_;
};

inline constexpr std::size_t MOVE_COUNTER = 0;
inline constexpr int FLAG_COUNT = 256;

class World {
public:
    World();

    // --- Filling (the loader; test fixtures) -------------------------------
    // Sizes every table from the header, all entries empty and all pointers
    // 0, and computes the pointer blocks' bases.
    void sizeTables(const DatabaseHeader& header);
    // Entry i of a table; an entry beyond the table's size is not kept.
    void storeObject(int i, Bytes entry) { store(objects_, i, std::move(entry)); }
    void storeRoom(int i, Bytes entry) { store(rooms_, i, std::move(entry)); }
    void storeAutoAction(int i, Bytes entry) { store(autoActions_, i, std::move(entry)); }
    Vocabulary& vocabulary() noexcept { return vocabulary_; }
    std::span<Int16> textPointers() noexcept { return textPointers_; }
    // The play state every game starts with; the start room and the load are
    // the loader's.
    void resetPlayState();

    // --- Header values and pointer bases -------------------------------------
    Int16 nounsPerVerb() const noexcept { return header_.nounsPerVerb; }
    Int16 objectEnd() const noexcept { return header_.objectEnd; }
    Int16 roomEnd() const noexcept { return header_.roomEnd; }
    Int16 messageCount() const noexcept { return header_.messageCount; }
    Int16 autoActionEnd() const noexcept { return header_.autoActionEnd; }
    Int16 actionEntryCount() const noexcept { return header_.actionEntryCount; }
    Int16 roomTextBase() const noexcept { return static_cast<Int16>(blocks_.roomTextBase); }
    Int16 messageTextBase() const noexcept { return static_cast<Int16>(blocks_.messageTextBase); }
    Int16 actionTableBase() const noexcept { return static_cast<Int16>(blocks_.actionTableBase); }

    // --- Tables, read --------------------------------------------------------
    const Vocabulary& vocabulary() const noexcept { return vocabulary_; }
    std::span<const Int16> textPointers() const noexcept { return textPointers_; }
    // Whole entries; a position outside the table is failure 5.
    const Bytes& objectEntry(int n) const;
    const Bytes& roomEntry(int r) const;
    const Bytes& autoAction(int k) const;  // inline below: read for every auto action of every turn
    // Whole tables: entries 0..objectEnd, 0..roomEnd and 0..autoActionEnd + 1
    // once sized.
    std::span<const Bytes> objectEntries() const noexcept { return objects_; }
    std::span<const Bytes> roomEntries() const noexcept { return rooms_; }
    std::span<const Bytes> autoActionEntries() const noexcept { return autoActions_; }
    EntryPositions realObjects() const noexcept { return EntryPositions(objects_); }
    EntryPositions realAutoActions() const noexcept { return EntryPositions(autoActions_); }

    TextFile textFile;  // open for the whole run
    // The data file, closed after loading; a save must never replace it.
    std::optional<FileIdentity> dataFileIdentity;

    // --- Play state --------------------------------------------------------
    Int16 currentRoom = 0;
    Int16 lastDescribedRoom;
    std::string visited;  // VISITED_LENGTH characters "Y" or "N"; character r is room r
    Int16 lightOn;
    Int16 health;
    Int16 load = 0;
    Int16 score;
    std::array<Int16, 256> counters;  // counter MOVE_COUNTER is the move counter
    std::array<Int16, 33> flagWords;
    Int16 lastWeight;
    Int16 spareSaveValue;

    Int16 moveCounter() const noexcept { return counters[MOVE_COUNTER]; }
    void countMove() noexcept { counters[MOVE_COUNTER] = add16(counters[MOVE_COUNTER], 1); }

    // --- Object accessors (n is an object position) ------------------------
    std::uint8_t location(int n) const;  // inline below: read for every object of every scan
    std::uint8_t home(int n) const;
    std::uint8_t weight(int n) const;
    std::uint8_t points(int n) const;
    std::string_view name(int n) const;  // the shown name bytes, only those present; never fails for 1..objectEnd

    // --- Moving objects --------------------------------------------------------
    // Every move keeps load in step with what the player carries, by the load
    // rule: an object entering CARRIED adds its weight, one leaving it
    // subtracts it, both with 16-bit wrap (two exceptions, below, are the
    // action language's own). Each looks up what it needs
    // before it changes anything, so a record too short to hold its weight
    // (failure 5) fails with nothing moved. These are the only ways to move an
    // object, apart from a restore, which brings back its own load.
    //
    // The load rule for a move of object n to `to`.
    void moveObject(int n, std::uint8_t to);
    // n goes to `to` out of wherever it is: its weight is subtracted if it was
    // carried, and nothing is added, whatever `to` is (the moves to the
    // player's room or to nowhere, and the built-in drop).
    void moveOutOfHands(int n, std::uint8_t to);
    // n goes to its home. Its weight is subtracted if it was carried and its
    // home is not CARRIED; nothing is ever added, so an object at home in the
    // player's hands is picked up weightless.
    void sendHome(int n);
    // n and m exchange their locations; when exactly one was carried the load
    // changes by the difference of their weights.
    void swapLocations(int n, int m);
    // Every real object the player carries goes to room, in ascending order.
    void dropCarried(std::uint8_t room);
    // A restore's plain store of a saved location: the saved load comes with
    // it. Entry 0 or one beyond the table is failure 5.
    void restoreLocation(int n, std::uint8_t value);

    // --- Room accessors (r is a room position, d = 1..EXIT_COUNT for N S E W U D) ----
    std::uint8_t exit(int r, int d) const;
    std::string_view headingName(int r) const;
    std::string_view statusName(int r) const;

    static bool isEndMark(const Bytes& entry) noexcept { return EntryPositions::isEndMarkEntry(entry); }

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
    // Character r of visited: room 0 is failure 5; above VISITED_LENGTH reads
    // as '\0' (neither "Y" nor "N").
    char visitedOf(int r) const;
    void setVisited(int r, char mark);  // r outside 1..VISITED_LENGTH is failure 5

    // --- Flags --------------------------------------------------------------
    // Inline below: conditions and actions test and change flags every turn.
    bool flag(int n) const;  // bit n%8 of word n/8
    void setFlag(int n, bool value);

private:
    [[noreturn]] static void locationFailure();
    [[noreturn]] static void entryFailure();
    [[noreturn]] static void flagFailure(bool setting);
    void storeLocation(int n, std::uint8_t value);  // byte 1 of entry n, nothing else
    void addWeightOf(int n, int sign);              // load += sign x weight of n, wrapped
    // Inline: the loader stores every entry of every table through it.
    static void store(std::vector<Bytes>& table, int i, Bytes&& entry) {
        if (i >= 0 && static_cast<std::size_t>(i) < table.size()) table[static_cast<std::size_t>(i)] = std::move(entry);
    }

    DatabaseHeader header_;
    PointerBlocks blocks_;
    std::vector<Bytes> objects_;      // entries 0..objectEnd; 0 empty, objectEnd the end mark
    std::vector<Bytes> rooms_;        // entries 0..roomEnd
    std::vector<Bytes> autoActions_;  // entries 0..autoActionEnd + 1
    Vocabulary vocabulary_;
    std::vector<Int16> textPointers_;  // positions 0..actionTableBase + actionEntryCount + 1
};

inline const Bytes& World::autoAction(int k) const {
    if (k < 0 || static_cast<std::size_t>(k) >= autoActions_.size()) entryFailure();
    return autoActions_[static_cast<std::size_t>(k)];
}

inline std::uint8_t World::location(int n) const {
    if (n < 0 || static_cast<std::size_t>(n) >= objects_.size()) locationFailure();
    const Bytes& entry = objects_[static_cast<std::size_t>(n)];
    if (entry.empty()) locationFailure();
    return byteAt(entry, 0);
}

inline bool World::flag(int n) const {
    if (n < 0 || n >= FLAG_COUNT) flagFailure(false);
    const auto word = static_cast<std::uint16_t>(flagWords[static_cast<std::size_t>(n / 8)]);
    return ((word >> (n % 8)) & 1u) != 0;
}

inline void World::setFlag(int n, bool value) {
    if (n < 0 || n >= FLAG_COUNT) flagFailure(true);
    Int16& word = flagWords[static_cast<std::size_t>(n / 8)];
    const auto bit = static_cast<std::uint16_t>(1u << (n % 8));
    const auto bits = static_cast<std::uint16_t>(word);
    word = static_cast<Int16>(value ? (bits | bit) : (bits & ~bit));
}

}  // namespace quorvan
