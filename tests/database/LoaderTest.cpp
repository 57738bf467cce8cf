/*
 * Runs the loader on small adventures written to a scratch directory and checks what it leaves in
 * the World, on the screen and in the key queue. A test starts from smallAdventure, changes the
 * fixture or the built bytes, and calls load, which writes both files, opens them, queues the keys
 * and runs the loader. The data file is read strictly in sequence, so one extra or missing byte
 * changes the meaning of what follows. Keys have to be queued beforehand, since the start prompt
 * ends the program when none are left.
 */
#include "database/Loader.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "DatabaseTestSupport.h"
#include "console/Console.h"
#include "displays/MemoryTerminal.h"
#include "support/DatabaseFixture.h"
#include "support/ProgramEnd.h"

namespace quorvan {
namespace {

using testing::DatabaseFixture;
using testing::failureOf;
using testing::FixtureObject;
using testing::FixtureRoom;
using testing::ScratchDir;
using namespace std::string_literals;

// Where section 10 begins in the fixture's data file: right after the
// auto-action end mark.
std::size_t pointerSectionStart(const DatabaseFixture& fixture) {
    // The verb and the noun vocabulary each take eight chunks of 255 bytes and a map of 255,
    // together 2 * 2295 = 4590 bytes.
    std::size_t start = fixture.introduction.size() + 2 * (8 * 255 + 255);
    // Objects and rooms are records of 32 bytes, each section closed by one more record as its end
    // mark, with the single byte of the start room between them. For three objects and two rooms
    // that is 128 + 1 + 96 = 225.
    start += 32 * (fixture.objects.size() + 1) + 1 + 32 * (fixture.rooms.size() + 1);
    // Auto actions vary in length, so their sizes are added up; the last byte counted is the 255
    // that ends the section.
    for (const auto& action : fixture.autoActions) start += action.size();
    return start + 1;
}

// Fills up with blanks to the width of a screen row or a fixed field. A longer text would be cut
// to size.
std::string padded(std::string text, std::size_t size) {
    text.resize(size, ' ');
    return text;
}

// A small sound adventure: three objects (the first carried), two rooms, one
// message, two auto actions, one program.
DatabaseFixture smallAdventure() {
    DatabaseFixture f;
    // The items are quoted so that their trailing blanks survive the reading. The byte 255 marks
    // the last one.
    f.introduction = "\"THE \",\"CAVE \",\"AWAITS\",\"\xFF\"\r\n";
    f.verbs = {"TAKE", "DROP", "GO", "OPEN"};
    f.nouns = {"LAMP", "DOOR"};
    f.nounObjects = {{1, 1}};
    // The first number is the location, where 255 means carried, and the third is the weight. The
    // statue's 255 is a weight, so it does not count as carried.
    f.objects = {FixtureObject{255, 1, 30, 5, "brass lamp", "A shiny lamp."},
                 FixtureObject{1, 1, 10, 0, "old door", ""},
                 FixtureObject{2, 2, 255, 0, "statue", ""}};
    f.startRoom = 2;
    f.rooms = {FixtureRoom{{2, 0, 0, 0, 0, 0}, "Hall", "A long hall."},
               FixtureRoom{{0, 1, 0, 0, 0, 0}, "Cellar", "Damp."}};
    // The s suffix keeps the closing zero byte, which is part of the action and ends it.
    f.autoActions = {"\x01\x02\x03\0"s, "\x04\x05\0"s};
    f.messages = {"Hello."};
    // The program for verb 4 and noun 2, OPEN DOOR.
    f.programs = {{{4, 2}, "\x30\x01\0"s}};
    return f;
}

class LoaderTest : public ::testing::Test {
protected:
    // Leaves the cursor at the start of row 2, which is why the tests using this console look for
    // the introduction there.
    void SetUp() override {
        console.setWidth(80);
        console.printText("One moment please...", true);
    }

    // Opens the files as start-up does and runs the loader with the keys typed.
    void loadFiles(const std::string& dat, const std::optional<std::string>& ref, const std::string& keys) {
        // Writing again replaces the files of an earlier call, so a test may load several times.
        dir.write("GAME.DAT", dat);
        if (ref) dir.write("GAME.REF", *ref);
        // Opened even when no text file was written. The World owns it, because the texts are
        // fetched through it after loading.
        world.textFile = TextFile::open(dir.file("GAME.REF"));
        // Kept in the fixture rather than in a local, so that a test can check its state after the
        // load.
        dataFile.emplace(DataFile::open(dir.file("GAME.DAT")));
        terminal.type(keys);
        Loader(world, console, *dataFile, console.width()).load();
    }
    void load(const DatabaseFixture& fixture, const std::string& keys = " ") {
        const auto files = fixture.build();
        loadFiles(files.dat, files.ref, keys);
    }
    // Loads until the start prompt waits for a key that never comes.
    void loadToPrompt(const DatabaseFixture& fixture) {
        EXPECT_EQ(endReason([&] { load(fixture, ""); }), ProgramEnd::Reason::END_OF_INPUT);
    }
    // Gives the reason of a ProgramEnd, or nothing when the call returns normally. Other
    // exceptions pass through and fail the test.
    template <typename Call>
    std::optional<ProgramEnd::Reason> endReason(Call&& call) {
        try {
            call();
        } catch (const ProgramEnd& end) {
            return end.reason();
        }
        return std::nullopt;
    }
    std::string row(int r) const { return console.screen().rowBytes(r); }

    // Members are destroyed in reverse order, so the directory is removed after the files are
    // closed, and the terminal outlives the console that refers to it.
    ScratchDir dir;
    MemoryTerminal terminal{80};
    Console console{terminal};
    World world;
    std::optional<DataFile> dataFile;
};

TEST_F(LoaderTest, FillsEveryTableFromTheFiles) {
    const DatabaseFixture fixture = smallAdventure();
    load(fixture);

    EXPECT_EQ(world.nounsPerVerb(), 10);
    // The end numbers are the positions of the end marks, one more than the number of entries:
    // three objects give 4, two rooms 3, two auto actions 3.
    EXPECT_EQ(world.objectEnd(), 4);
    EXPECT_EQ(world.roomEnd(), 3);
    EXPECT_EQ(world.messageCount(), 1);
    EXPECT_EQ(world.autoActionEnd(), 3);
    EXPECT_EQ(world.actionEntryCount(), 50);
    // One pointer list serves all texts, and a base is where a section's numbering starts from.
    // Objects and their end mark use 1 to 4, so room n is at 4 + n; rooms and their mark use 5 to
    // 7, so message 1 is at 8, and the action entries follow.
    EXPECT_EQ(world.roomTextBase(), 4);
    EXPECT_EQ(world.messageTextBase(), 7);
    EXPECT_EQ(world.actionTableBase(), 8);

    // A word takes ten columns, a blank and then the word filled up to nine, so word n starts at
    // offset 10 * (n - 1).
    EXPECT_EQ(world.vocabulary().verbTable.chunks[0].substr(0, 20), " TAKE      DROP     ");
    EXPECT_EQ(world.vocabulary().verbTable.chunks[7], std::string(255, ' '));
    EXPECT_EQ(world.vocabulary().nounTable.chunks[0].substr(10, 10), " DOOR     ");
    // The character '!' is 33, one above the blank, and stands for object 1 at the first noun. The
    // second noun has no object and keeps its blank.
    EXPECT_EQ(world.vocabulary().nounMap.substr(0, 2), "! ");
    EXPECT_EQ(world.vocabulary().verbMap, std::string(255, ' '));

    // Positions 0 to 4: entry 0 is unused and empty, and entry 4 is the end mark.
    ASSERT_EQ(world.objectEntries().size(), 5u);
    EXPECT_EQ(world.objectEntry(0), "");
    EXPECT_EQ(world.objectEntry(1), "\xFF\x01\x1E\x05" "brass lamp");  // trailing blanks removed
    EXPECT_EQ(world.objectEntry(3), "\x02\x02\xFF\x00statue"s);
    EXPECT_TRUE(World::isEndMark(world.objectEntry(4)));

    EXPECT_EQ(world.currentRoom, 2);
    ASSERT_EQ(world.roomEntries().size(), 4u);
    // Six exit bytes and a name of 26 make up the 32-byte record. Unlike object entries, room
    // entries keep their trailing blanks.
    EXPECT_EQ(world.roomEntry(1), "\x02\0\0\0\0\0"s + padded("Hall", 26));  // kept as read
    EXPECT_TRUE(World::isEndMark(world.roomEntry(3)));

    ASSERT_EQ(world.autoActionEntries().size(), 5u);  // entries 0..autoActionEnd + 1
    EXPECT_EQ(world.autoAction(1), "\x01\x02\x03\0"s);
    EXPECT_EQ(world.autoAction(2), "\x04\x05\0"s);
    EXPECT_TRUE(World::isEndMark(world.autoAction(3)));

    // The texts come back through the pointers; the end marks' pointers are 0.
    EXPECT_EQ(world.fetchText(world.objectText(1)), padded("A shiny lamp.", 32));
    EXPECT_EQ(world.objectText(4), 0);
    EXPECT_EQ(world.fetchText(world.roomText(2)), padded("Damp.", 32));
    EXPECT_EQ(world.roomText(3), 0);
    EXPECT_EQ(world.fetchText(world.message(1)).substr(0, 6), "Hello.");
    EXPECT_EQ(world.fetchText(world.actionEntry(4, 2)).substr(0, 3), "\x30\x01\0"s);
    // A verb and noun pair without a program has the pointer 0.
    EXPECT_EQ(world.actionEntry(4, 3), 0);
    EXPECT_EQ(world.textPointers().size(), 60u);  // positions 0..actionTableBase + actionEntryCount + 1
}

TEST_F(LoaderTest, SetsThePlayStateAndClearsTheScreenAfterTheSpaceBar) {
    // Leftovers of an earlier game, set so that the checks below show a reset and not just the
    // initial values.
    world.score = 9;
    world.counters[3] = 4;
    world.visited = "Y";
    world.health = 3;
    // The first three keys must be taken and ignored; only the blank at the end starts play. That
    // all four were used shows in keysWaiting.
    load(smallAdventure(), "x\r\x1B ");

    EXPECT_EQ(world.load, 30);  // the carried lamp only
    EXPECT_EQ(world.score, 0);
    EXPECT_EQ(world.counters[3], 0);
    EXPECT_EQ(world.visited, std::string(255, 'N'));
    EXPECT_EQ(world.health, 100);
    EXPECT_EQ(world.lightOn, TRUE_VALUE);
    EXPECT_EQ(world.lastDescribedRoom, 0);
    EXPECT_EQ(terminal.keysWaiting(), 0u);
    for (int r = 1; r <= 25; ++r) EXPECT_EQ(row(r), std::string(80, ' ')) << r;
    EXPECT_EQ(console.cursorRow(), 1);
    EXPECT_EQ(console.cursorColumn(), 1);
    // The data file is closed; the text file stays open.
    EXPECT_EQ(failureOf([&] { dataFile->readByte(); }), failure::INPUT_PAST_END);
    EXPECT_TRUE(world.textFile.isOpen());
}

TEST_F(LoaderTest, StartPromptWaitsForTheSpaceBarOnly) {
    DatabaseFixture fixture = smallAdventure();
    // None of the four keys is a blank, so the prompt uses them up and the program ends for lack
    // of input.
    EXPECT_EQ(endReason([&] { load(fixture, "xy\rZ"); }), ProgramEnd::Reason::END_OF_INPUT);
    // The item holding the end byte is printed as well, byte 255 included.
    EXPECT_EQ(row(2), padded("THE CAVE AWAITS\xFF", 80));
    EXPECT_EQ(row(25), padded("    [Depress space bar to begin play.]", 80));
}

TEST_F(LoaderTest, PlainItemsLoseTheirBlanks) {
    DatabaseFixture fixture = smallAdventure();
    // The same words as in smallAdventure but without quotes, so the item reader strips the blanks
    // before each comma and the words run together.
    fixture.introduction = "THE ,CAVE ,AWAITS,\xFF\r\n";
    loadToPrompt(fixture);
    EXPECT_EQ(row(2), padded("THECAVEAWAITS\xFF", 80));
}

TEST_F(LoaderTest, AnItemOfTheScreenWidthStartsANewLineEvenAtColumnOne) {
    DatabaseFixture fixture = smallAdventure();
    const std::string full(80, 'A');
    const std::string next(80, 'B');
    // Row 2 is left empty by the strict test; the A's fill row 3, after which
    // the cursor reports column 1 and the B's line end only finishes that row.
    fixture.introduction = "\"" + full + "\",\"" + next + "\",\"D\xFF\"\r\n";
    loadToPrompt(fixture);
    EXPECT_EQ(row(2), std::string(80, ' '));
    EXPECT_EQ(row(3), full);
    EXPECT_EQ(row(4), next);
    // The last item is not tested for fit. It comes to row 5 only because the B's have filled row
    // 4.
    EXPECT_EQ(row(5), padded("D\xFF", 80));
}

TEST_F(LoaderTest, AnItemOneColumnTooLongStartsANewLine) {
    DatabaseFixture fixture = smallAdventure();
    // The test adds the cursor column to the item's length and starts a new line above 80. The B's
    // give 1 + 79 = 80 and stay on row 2. The first C gives 80 + 1 = 81 and moves to row 3,
    // although one column was still free.
    fixture.introduction = "\"" + std::string(79, 'B') + "\",\"C\",\"CC\",\"\xFF\"\r\n";
    loadToPrompt(fixture);
    EXPECT_EQ(row(2), padded(std::string(79, 'B'), 80));
    EXPECT_EQ(row(3), padded("CCC\xFF", 80));
}

TEST_F(LoaderTest, TheLastItemGetsNoWrapTestOfItsOwn) {
    DatabaseFixture fixture = smallAdventure();
    // A 70-character item leaves 10 columns; the last item of 10 needs 11 with
    // the test, yet it is printed straight after and fills the row exactly.
    fixture.introduction = "\"" + std::string(70, 'A') + "\",\"" + std::string(9, 'B') + "\xFF\"\r\n";
    loadToPrompt(fixture);
    EXPECT_EQ(row(2), std::string(70, 'A') + std::string(9, 'B') + "\xFF");
}

TEST_F(LoaderTest, CountMismatchesPrintOneLineAndEndTheProgram) {
    struct Case {
        const char* what;
        // Changes one header count and leaves the data alone. The lambdas capture nothing, so they
        // convert to a plain function pointer.
        void (*damage)(DatabaseFixture&);
        std::string line;
    };
    // The first number in a line is the end found in the data, the second the end declared in the
    // header. Each number is printed with a blank on both sides, hence the two blanks between
    // them.
    const Case cases[] = {
        {"objects declared fewer", [](DatabaseFixture& f) { f.objectEndOverride = 3; },
         "ERROR - Object number mismatch 4  3 "},
        {"objects declared more", [](DatabaseFixture& f) { f.objectEndOverride = 6; },
         "ERROR - Object number mismatch 4  6 "},
        {"rooms", [](DatabaseFixture& f) { f.roomEndOverride = 2; }, "ERROR - Room number mismatch 3  2 "},
        {"auto actions", [](DatabaseFixture& f) { f.autoActionEndOverride = 7; },
         "ERROR - Auto Action number mismatch 3  7 "},
    };
    for (const Case& c : cases) {
        // A terminal, console and World of its own for each case. Nothing has been printed on this
        // screen, so the introduction starts on row 1.
        MemoryTerminal caseTerminal{80};
        Console caseConsole{caseTerminal};
        caseConsole.setWidth(80);
        World caseWorld;
        DatabaseFixture fixture = smallAdventure();
        fixture.introduction = "\"Hi.\xFF\",";
        c.damage(fixture);
        const auto files = fixture.build();
        caseWorld.textFile = TextFile::open(dir.write("GAME.REF", files.ref));
        DataFile file = DataFile::open(dir.write("GAME.DAT", files.dat));
        caseTerminal.type(" ");
        std::optional<ProgramEnd::Reason> reason;
        try {
            Loader(caseWorld, caseConsole, file, 80).load();
        } catch (const ProgramEnd& end) {
            reason = end.reason();
        }
        EXPECT_EQ(reason, ProgramEnd::Reason::COUNT_MISMATCH) << c.what;
        // The message follows the introduction directly on the same row, with no line end between
        // them.
        EXPECT_EQ(caseConsole.screen().rowBytes(1), padded("Hi.\xFF" + c.line, 80)) << c.what;
        EXPECT_EQ(caseConsole.cursorRow(), 2) << c.what;
        EXPECT_EQ(caseTerminal.keysWaiting(), 1u) << c.what;  // no prompt was shown
    }
}

// Opening a missing text file creates it empty, and the header read from it is all zeros. The
// first comparison, of the objects, then fails with 4 found against 0 declared.
TEST_F(LoaderTest, MissingTextFileGivesAHeaderOfZeros) {
    DatabaseFixture fixture = smallAdventure();
    EXPECT_EQ(endReason([&] { loadFiles(fixture.build().dat, std::nullopt, " "); }),
              ProgramEnd::Reason::COUNT_MISMATCH);
    EXPECT_EQ(row(2), padded("THE CAVE AWAITS\xFF" "ERROR - Object number mismatch 4  0 ", 80));
    EXPECT_TRUE(std::filesystem::exists(dir.file("GAME.REF")));
    EXPECT_EQ(std::filesystem::file_size(dir.file("GAME.REF")), 0u);
}

TEST_F(LoaderTest, ObjectsWithoutEndMarkWithin255RecordsFindEndZero) {
    DatabaseFixture fixture = smallAdventure();
    // With 255 objects the end mark would be record 256, one beyond those searched. No end is
    // found, which is reported as 0.
    fixture.objects.assign(255, FixtureObject{1, 1, 1, 1, "pebble", ""});
    fixture.objectEndOverride = 255;
    EXPECT_EQ(endReason([&] { load(fixture); }), ProgramEnd::Reason::COUNT_MISMATCH);
    EXPECT_EQ(row(2), padded("THE CAVE AWAITS\xFF" "ERROR - Object number mismatch 0  255 ", 80));
}

TEST_F(LoaderTest, EntriesBeyondTheHeaderAreNotKeptNorLoaded) {
    DatabaseFixture fixture = smallAdventure();
    fixture.objects = {FixtureObject{1, 1, 5, 0, "stone", ""}, FixtureObject{255, 1, 40, 0, "sack", ""}};
    // The search for the end mark still goes past the declared end: it finds the mark at 3 and
    // reports 3 against 1, while the World keeps only entries 0 and 1.
    fixture.objectEndOverride = 1;  // the sack and the end mark lie beyond the table
    EXPECT_EQ(endReason([&] { load(fixture); }), ProgramEnd::Reason::COUNT_MISMATCH);
    EXPECT_EQ(world.objectEntries().size(), 2u);
    EXPECT_EQ(world.objectEntry(1), "\x01\x01\x05\0stone"s);
    // The sack is carried and weighs 40, but it lies beyond the kept entries and adds nothing.
    EXPECT_EQ(world.load, 0);
    EXPECT_EQ(row(2), padded("THE CAVE AWAITS\xFF" "ERROR - Object number mismatch 3  1 ", 80));
}

TEST_F(LoaderTest, BlankRemovalWorksOnTheWholeRecord) {
    DatabaseFixture fixture = smallAdventure();
    // An all-blank name and points 32: three bytes are left, and points fail.
    fixture.objects.push_back(FixtureObject{3, 3, 7, 32, "", ""});
    load(fixture);
    EXPECT_EQ(world.objectEntry(4), "\x03\x03\x07");
    EXPECT_EQ(world.name(4), "");
    // The points are the fourth byte. Their value 32 equals a blank, so it was removed with the
    // blank name, and the entry has no such byte to read.
    EXPECT_EQ(failureOf([&] { world.points(4); }), failure::ILLEGAL_FUNCTION_CALL);
}

TEST_F(LoaderTest, StartingLoadFailsOnACarriedObjectTooShortForItsWeight) {
    DatabaseFixture fixture = smallAdventure();
    // Carried, everything else blank: the record shrinks to the single byte 255.
    fixture.objects.push_back(FixtureObject{255, 32, 32, 32, "", ""});
    // The load sums the weights of the carried objects. The weight is the third byte, which a
    // one-byte entry lacks, so the loading itself fails.
    EXPECT_EQ(failureOf([&] { load(fixture); }), failure::ILLEGAL_FUNCTION_CALL);
}

TEST_F(LoaderTest, Byte26InARawSectionIsFailure62) {
    const auto damaged = [](void (*change)(DatabaseFixture&)) {
        DatabaseFixture fixture = smallAdventure();
        change(fixture);
        return fixture;
    };
    // Byte 26 ends the stream wherever it stands, even as an ordinary value. The cases put it in
    // an object's weight, a room's exit, the start of an auto action and the start room, so an
    // exit to room 26, for one, cannot be loaded.
    const DatabaseFixture cases[] = {
        damaged([](DatabaseFixture& f) { f.objects[1].weight = 26; }),
        damaged([](DatabaseFixture& f) { f.rooms[0].exits[2] = 26; }),
        damaged([](DatabaseFixture& f) { f.autoActions[1] = "\x1A\0"s; }),
        damaged([](DatabaseFixture& f) { f.startRoom = 26; }),
    };
    for (const DatabaseFixture& fixture : cases) {
        EXPECT_EQ(failureOf([&] { load(fixture); }), failure::INPUT_PAST_END);
    }
}

TEST_F(LoaderTest, ShortOrBadPointerSectionsFail) {
    const auto files = smallAdventure().build();
    const std::size_t pointers = pointerSectionStart(smallAdventure());
    // Cuts the file six bytes into the pointers, so the numbers run out before the tables are
    // full.
    EXPECT_EQ(failureOf([&] { loadFiles(files.dat.substr(0, pointers + 6), files.ref, " "); }),
              failure::INPUT_PAST_END);
    std::string outOfRange = files.dat;
    // Becomes the first pointer, and 40000 is above the 32767 an Int16 can hold.
    outOfRange.insert(pointers, "40000\r\n");
    EXPECT_EQ(failureOf([&] { loadFiles(outOfRange, files.ref, " "); }), failure::OVERFLOW);
}

TEST_F(LoaderTest, ALineEndAfterTheAutoActionEndMarkShiftsThePointers) {
    const DatabaseFixture fixture = smallAdventure();
    auto files = fixture.build();
    const std::size_t pointers = pointerSectionStart(fixture);
    // stoi stops at the first character that is not a digit, so this is the first pointer alone,
    // the one for object 1.
    const Int16 lampText = static_cast<Int16>(std::stoi(files.dat.substr(pointers)));
    // The CR ends an empty number item, which reads as 0. That 0 takes the first place and pushes
    // the real pointers one place on, so object 2 gets the lamp's text and no failure is raised.
    files.dat.insert(pointers, "\r\n");
    loadFiles(files.dat, files.ref, " ");
    EXPECT_EQ(world.objectText(1), 0);
    EXPECT_EQ(world.objectText(2), lampText);
}

TEST_F(LoaderTest, AnLFAfterTheAutoActionEndMarkDoesNoHarm) {
    const DatabaseFixture fixture = smallAdventure();
    auto files = fixture.build();
    const std::size_t pointers = pointerSectionStart(fixture);
    // Without a CR there is no empty item: the number reader skips the LF, and the pointers stay
    // in their places.
    files.dat.insert(pointers, "\n");
    loadFiles(files.dat, files.ref, " ");
    EXPECT_EQ(world.fetchText(world.objectText(1)), padded("A shiny lamp.", 32));
}

TEST_F(LoaderTest, AnAdventureWithNoObjectsAndNoAutoActions) {
    DatabaseFixture fixture = smallAdventure();
    fixture.objects.clear();
    fixture.autoActions.clear();
    // The map must go as well, since it would refer to an object that no longer exists.
    fixture.nounObjects.clear();
    load(fixture);
    // With no entries the end mark itself is entry 1.
    EXPECT_EQ(world.objectEnd(), 1);
    EXPECT_EQ(world.autoActionEnd(), 1);
    EXPECT_TRUE(World::isEndMark(world.objectEntry(1)));
    EXPECT_TRUE(World::isEndMark(world.autoAction(1)));
    EXPECT_EQ(world.objectText(1), 0);  // the end mark's pointer is still read
    // Finding the right text shows that the end mark's pointer was counted and the rooms' pointers
    // start one place later.
    EXPECT_EQ(world.fetchText(world.roomText(1)), padded("A long hall.", 32));
    EXPECT_EQ(world.load, 0);
}

TEST_F(LoaderTest, AutoActionsRunToTheirZeroByte) {
    DatabaseFixture fixture = smallAdventure();
    // A zero or a 255 inside an action does not end it; only a zero after the
    // first byte does, and only a leading 255 ends the section.
    fixture.autoActions = {"\0\xFF\x07\0"s, "\xFE\0"s};
    load(fixture);
    // All four bytes are kept, though the first is a zero and the second a 255.
    EXPECT_EQ(world.autoAction(1), "\0\xFF\x07\0"s);
    // 254 is one below the end mark, so it begins an ordinary action.
    EXPECT_EQ(world.autoAction(2), "\xFE\0"s);
    EXPECT_TRUE(World::isEndMark(world.autoAction(3)));
}

TEST_F(LoaderTest, NegativeActionEntryCountIsFailure5) {
    DatabaseFixture fixture = smallAdventure();
    // Only the header's count is changed. A negative one raises a failure instead of printing a
    // mismatch line and ending the program.
    fixture.actionEntryCountOverride = -2;
    EXPECT_EQ(failureOf([&] { load(fixture); }), failure::ILLEGAL_FUNCTION_CALL);
}

}  // namespace
}  // namespace quorvan
