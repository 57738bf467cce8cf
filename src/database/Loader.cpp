#include "database/Loader.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <utility>
#include <vector>

#include "database/DatabaseLocations.h"
#include "support/ProgramEnd.h"
#include "support/RuntimeFailure.h"

namespace quorvan {
namespace {

namespace loc = databaseLocation;

constexpr int MAX_ENTRIES = 255;  // records taken from an object, room or auto-action section
constexpr std::size_t RECORD_SIZE = 32;
constexpr std::size_t CHUNK_SIZE = 255;
constexpr std::size_t MAP_SIZE = 255;
constexpr std::uint8_t LAST_INTRODUCTION_BYTE = 255;

const Bytes END_MARK_RECORD(RECORD_SIZE, toChar(END_MARK));

void takeHeader(World& world, const DatabaseHeader& header) {
    world.header = header;
    world.nounsPerVerb = header.nounsPerVerb;
    world.objectEnd = header.objectEnd;
    world.roomEnd = header.roomEnd;
    world.messageCount = header.messageCount;
    world.autoActionEnd = header.autoActionEnd;
    world.actionEntryCount = header.actionEntryCount;
}

// Every table is sized from the header; the bases fit 16 bits since each of
// the three counts is at most 255.
void makeTables(World& world) {
    if (world.actionEntryCount < 0) {
        // A count with its top bit set cannot size the action table.
        raiseFailure(failure::ILLEGAL_FUNCTION_CALL, loc::LOADER_SIZES);
    }
    world.objects.assign(static_cast<std::size_t>(world.objectEnd) + 1, Bytes{});
    world.rooms.assign(static_cast<std::size_t>(world.roomEnd) + 1, Bytes{});
    world.autoActions.assign(static_cast<std::size_t>(world.autoActionEnd) + 2, Bytes{});
    world.roomTextBase = world.objectEnd;
    world.messageTextBase = static_cast<Int16>(world.objectEnd + world.roomEnd);
    world.actionTableBase = static_cast<Int16>(world.messageTextBase + world.messageCount);
    const std::size_t pointerCount = static_cast<std::size_t>(world.actionTableBase) +
                                     static_cast<std::size_t>(world.actionEntryCount) + 2;
    world.textPointers.assign(pointerCount, 0);
}

// Items are printed back to back; an item that would run past the last column
// starts a new line first (strictly: even at column 1). The item ending in
// byte 255 closes the introduction and is printed as it stands.
void showIntroduction(Console& console, DataFile& dataFile, int screenWidth) {
    for (;;) {
        const Bytes item = dataFile.readTextItem();
        if (!item.empty() && byteAt(item, item.size() - 1) == LAST_INTRODUCTION_BYTE) {
            console.printText(item);
            return;
        }
        const auto end = static_cast<std::int64_t>(console.cursorColumn()) +
                         static_cast<std::int64_t>(item.size());
        if (end > screenWidth) console.printText("", true);
        console.printText(item);
    }
}

void readWordTable(DataFile& dataFile, WordTable& table) {
    for (Bytes& chunk : table.chunks) chunk = dataFile.readRaw(CHUNK_SIZE);
}

void readVocabulary(World& world, DataFile& dataFile) {
    readWordTable(dataFile, world.vocabulary.verbTable);
    world.vocabulary.verbMap = dataFile.readRaw(MAP_SIZE);
    readWordTable(dataFile, world.vocabulary.nounTable);
    world.vocabulary.nounMap = dataFile.readRaw(MAP_SIZE);
}

// Entries past the table's size are read (to find the end mark) but not kept.
void store(std::vector<Bytes>& table, int position, Bytes entry) {
    if (static_cast<std::size_t>(position) < table.size()) {
        table[static_cast<std::size_t>(position)] = std::move(entry);
    }
}

Bytes withoutTrailingBlanks(Bytes record) {
    const auto last = record.find_last_not_of(' ');
    record.erase(last == Bytes::npos ? 0 : last + 1);
    return record;
}

// Reads 32-byte records up to the end mark; returns its position, or 0 when
// 255 records pass without one. Object records lose their trailing blanks
// (over the whole record, numeric bytes of 32 included); rooms are kept as read.
int readRecords(DataFile& dataFile, std::vector<Bytes>& table, bool trimBlanks) {
    for (int i = 1; i <= MAX_ENTRIES; ++i) {
        Bytes record = dataFile.readRaw(RECORD_SIZE);
        if (record == END_MARK_RECORD) {
            store(table, i, Bytes(1, toChar(END_MARK)));
            return i;
        }
        store(table, i, trimBlanks ? withoutTrailingBlanks(std::move(record)) : std::move(record));
    }
    return 0;
}

// The weight of every object that starts carried, over the real objects that
// were kept in the table.
Int16 startingLoad(const World& world, int foundEnd) {
    Int16 load = 0;
    const int last = std::min(foundEnd - 1, static_cast<int>(world.objects.size()) - 1);
    for (int i = 1; i <= last; ++i) {
        const Bytes& entry = world.objects[static_cast<std::size_t>(i)];
        if (entry.empty()) raiseFailure(failure::ILLEGAL_FUNCTION_CALL, loc::LOADER_STARTING_LOAD);
        if (byteAt(entry, 0) != CARRIED) continue;
        if (entry.size() < 3) raiseFailure(failure::ILLEGAL_FUNCTION_CALL, loc::LOADER_STARTING_LOAD);
        load = add16(load, byteAt(entry, 2));
    }
    return load;
}

// Auto action: its first byte, whatever it is, then every byte up to and
// including the next zero byte. A 255 as first byte is the end mark.
int readAutoActions(World& world, DataFile& dataFile) {
    for (int i = 1; i <= MAX_ENTRIES; ++i) {
        const std::uint8_t first = dataFile.readByte();
        Bytes action(1, toChar(first));
        if (first == END_MARK) {
            store(world.autoActions, i, std::move(action));
            return i;
        }
        for (std::uint8_t byte = 1; byte != 0;) {
            byte = dataFile.readByte();
            action += toChar(byte);
        }
        store(world.autoActions, i, std::move(action));
    }
    return 0;
}

void checkCount(Console& console, DataFile& dataFile, std::string_view message, int found,
                int declared) {
    if (found == declared) return;
    console.printText(message);
    console.printNumber(found);
    console.printNumber(declared, true);
    dataFile.close();
    throw ProgramEnd(ProgramEnd::Reason::COUNT_MISMATCH);
}

void readPointerBlock(World& world, DataFile& dataFile, int base, int count) {
    dataFile.readNumberItems(std::span<Int16>(world.textPointers)
                                 .subspan(static_cast<std::size_t>(base) + 1, static_cast<std::size_t>(count)));
}

void readTextPointers(World& world, DataFile& dataFile) {
    readPointerBlock(world, dataFile, 0, world.objectEnd);
    readPointerBlock(world, dataFile, world.roomTextBase, world.roomEnd);
    readPointerBlock(world, dataFile, world.messageTextBase, world.messageCount);
    readPointerBlock(world, dataFile, world.actionTableBase, world.actionEntryCount);
}

void setPlayState(World& world) {
    world.visited.assign(255, 'N');
    world.health = 100;
    world.lightOn = TRUE_VALUE;
    world.lastDescribedRoom = 0;
    world.score = 0;
    world.counters.fill(0);
    world.flagWords.fill(0);
    world.lastWeight = 0;
    world.spareSaveValue = 0;
}

void awaitSpaceBar(Console& console) {
    console.locate(25, 5);
    console.printText("[Depress space bar to begin play.]");
    console.present();
    while (console.waitKey() != " ") {
    }
    console.clearScreen();
}

}  // namespace

Loader::Loader(World& world, Console& console, DataFile& dataFile, int screenWidth)
    : world_(world), console_(console), dataFile_(dataFile), screenWidth_(screenWidth) {}

void Loader::load() {
    world_.dataFileIdentity = dataFile_.identity();
    takeHeader(world_, world_.textFile.header());
    makeTables(world_);
    showIntroduction(console_, dataFile_, screenWidth_);
    readVocabulary(world_, dataFile_);

    const int objectsFound = readRecords(dataFile_, world_.objects, true);
    world_.load = startingLoad(world_, objectsFound);
    checkCount(console_, dataFile_, "ERROR - Object number mismatch", objectsFound, world_.objectEnd);

    world_.currentRoom = dataFile_.readByte();
    const int roomsFound = readRecords(dataFile_, world_.rooms, false);
    checkCount(console_, dataFile_, "ERROR - Room number mismatch", roomsFound, world_.roomEnd);

    const int actionsFound = readAutoActions(world_, dataFile_);
    checkCount(console_, dataFile_, "ERROR - Auto Action number mismatch", actionsFound,
               world_.autoActionEnd);

    readTextPointers(world_, dataFile_);
    dataFile_.close();
    setPlayState(world_);
    awaitSpaceBar(console_);
}

}  // namespace quorvan
