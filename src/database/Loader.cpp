#include "database/Loader.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <utility>
#include <vector>

#include "database/DatabaseLocations.h"
#include "database/SectionReader.h"
#include "support/ProgramEnd.h"
#include "support/RuntimeFailure.h"

namespace quorvan {
namespace {

namespace loc = databaseLocation;

// Every table is sized from the header.
void makeTables(World& world, const DatabaseHeader& header) {
    if (header.actionEntryCount < 0) {
        // A count with its top bit set cannot size the action table.
        raiseFailure(failure::ILLEGAL_FUNCTION_CALL, loc::LOADER_SIZES);
    }
    world.sizeTables(header);
}

// The weight of every object that starts carried, over the real objects that
// were kept in the table.
Int16 startingLoad(const World& world, int foundEnd) {
    const std::span<const Bytes> entries = world.objectEntries();
    const int last = std::min(foundEnd - 1, static_cast<int>(entries.size()) - 1);
    if (last < 1) return 0;
    const StartingLoad result = startingLoadOf(entries.subspan(1, static_cast<std::size_t>(last)));
    if (result.shortEntry != 0) raiseFailure(failure::ILLEGAL_FUNCTION_CALL, loc::LOADER_STARTING_LOAD);
    return result.load;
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
    dataFile.readNumberItems(world.textPointers().subspan(static_cast<std::size_t>(base) + 1, static_cast<std::size_t>(count)));
}

// What the loader does with each section as it is read: the introduction is
// printed, the tables are kept in the World, the end marks checked.
class LoadingSink {
public:
    LoadingSink(World& world, Console& console, DataFile& dataFile, int screenWidth)
        : world_(world), console_(console), dataFile_(dataFile), screenWidth_(screenWidth) {}

    void enter(Section) noexcept {}

    // Items are printed back to back; an item that would run past the last
    // column starts a new line first (strictly: even at column 1). The last
    // item is printed as it stands.
    void introductionItem(const Bytes& item, bool last) {
        const auto end = static_cast<std::int64_t>(console_.cursorColumn()) + static_cast<std::int64_t>(item.size());
        if (!last && end > screenWidth_) console_.printText("", true);
        console_.printText(item);
    }

    void wordTable(Section section, WordChunks&& chunks) {
        vocabularyTable(section).chunks = std::move(chunks);
    }

    void map(Section section, Bytes&& bytes) {
        Vocabulary& vocabulary = world_.vocabulary();
        (section == Section::VERB_MAP ? vocabulary.verbMap : vocabulary.nounMap) = std::move(bytes);
    }

    void object(int i, Bytes&& record) { world_.storeObject(i, withoutTrailingBlanks(std::move(record))); }

    void objectsEnd(int found) {
        world_.load = startingLoad(world_, found);
        checkCount(console_, dataFile_, "ERROR - Object number mismatch", found, world_.objectEnd());
    }

    void startRoom(std::uint8_t room) { world_.currentRoom = room; }
    void room(int i, Bytes&& record) { world_.storeRoom(i, std::move(record)); }

    void roomsEnd(int found) {
        checkCount(console_, dataFile_, "ERROR - Room number mismatch", found, world_.roomEnd());
    }

    void autoAction(int i, Bytes&& action) { world_.storeAutoAction(i, std::move(action)); }

    void autoActionsEnd(int found) {
        checkCount(console_, dataFile_, "ERROR - Auto Action number mismatch", found, world_.autoActionEnd());
    }

    void textPointers(DataFile& in) {
        readPointerBlock(world_, in, 0, world_.objectEnd());
        readPointerBlock(world_, in, world_.roomTextBase(), world_.roomEnd());
        readPointerBlock(world_, in, world_.messageTextBase(), world_.messageCount());
        readPointerBlock(world_, in, world_.actionTableBase(), world_.actionEntryCount());
    }

private:
    WordTable& vocabularyTable(Section section) {
        Vocabulary& vocabulary = world_.vocabulary();
        return section == Section::VERB_TABLE ? vocabulary.verbTable : vocabulary.nounTable;
    }

    World& world_;
    Console& console_;
    DataFile& dataFile_;
    int screenWidth_;
};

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
    makeTables(world_, world_.textFile.header());
    LoadingSink sink(world_, console_, dataFile_, screenWidth_);
    readSections(dataFile_, sink);
    dataFile_.close();
    world_.resetPlayState();
    awaitSpaceBar(console_);
}

}  // namespace quorvan
