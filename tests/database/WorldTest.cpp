/*
 * Checks the in-memory game tables of a World and the play state kept beside them. Three helpers
 * build small worlds: one for reading object and room bytes, one for moving objects while the
 * carried load is kept, and one for the shared list of text pointers and action entries. In each,
 * sizeTables comes first, because the header sets how many entries can be stored. The tests then
 * separate reads that fail with ILLEGAL_FUNCTION_CALL from those that quietly give an empty string
 * or zero, a difference callers depend on.
 */
#include "database/World.h"

#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "DatabaseTestSupport.h"
#include "support/CaseNames.h"

namespace quorvan {
namespace {

using testing::failureOf;
using namespace std::string_literals;

// The byte reads give 0 to 255, with 255 staying positive, so -1 cannot be mistaken for a value
// read.
constexpr int FAILS = -1;  // marks a read that must be failure 5

// Objects: 0 empty, 1 a full record, 2 shortened by blank removal to three
// bytes, 3 a real carried object shortened to the single byte 255, 4 the end mark.
// Rooms: 0 empty, 1 a full record, 2 the end mark.
World sampleWorld() {
    World world;
    DatabaseHeader header;
    header.objectEnd = 4;
    header.roomEnd = 2;
    world.sizeTables(header);
    // Bytes 1 to 4 are location, home, weight and points, and the name starts at byte 5. The entry
    // is 32 bytes long, so the final CD stands past the 26 bytes of the name.
    world.storeObject(1, "\x05\x06\x0A\x07" "LAMP" + std::string(20, ' ') + "ABCD");
    world.storeObject(2, "\x03\x01\x09"s);
    world.storeObject(3, "\xFF"s);
    world.storeObject(4, "\xFF"s);
    // The first six bytes are the exits, the other 26 the name. The s suffix matters: without it
    // the literal would end at its first zero byte.
    world.storeRoom(1, "\x02\x00\x03\x00\x00\x04"s + "GREAT HALL" + std::string(15, ' ') + "Z");
    world.storeRoom(2, "\xFF"s);
    return world;
}

struct ByteCase {
    const char* what;
    std::function<int(const World&)> read;
    int expected;  // FAILS for failure 5
};

// Shown by the description rather than as a dump of the case's bytes.
void PrintTo(const ByteCase& c, std::ostream* os) { *os << c.what; }

class WorldBytes : public ::testing::TestWithParam<ByteCase> {};

TEST_P(WorldBytes, ReadOrFailWith5) {
    const ByteCase& c = GetParam();
    const World world = sampleWorld();
    if (c.expected == FAILS) {
        EXPECT_EQ(failureOf([&] { c.read(world); }), failure::ILLEGAL_FUNCTION_CALL) << c.what;
    } else {
        EXPECT_EQ(c.read(world), c.expected) << c.what;
    }
}

// A read fails when the entry is too short for the byte wanted: entry 2 has three bytes, so its
// weight (byte 3) is read but its points (byte 4) fail. The exit number has its own limits as
// well, since exit 7 of room 1 fails although that entry does have a seventh byte.
INSTANTIATE_TEST_SUITE_P(
    World, WorldBytes,
    ::testing::Values(
        ByteCase{"location 1", [](const World& w) { return w.location(1); }, 5},
        ByteCase{"home 1", [](const World& w) { return w.home(1); }, 6},
        ByteCase{"weight 1", [](const World& w) { return w.weight(1); }, 10},
        ByteCase{"points 1", [](const World& w) { return w.points(1); }, 7},
        ByteCase{"weight of a shortened entry", [](const World& w) { return w.weight(2); }, 9},
        ByteCase{"points of a shortened entry", [](const World& w) { return w.points(2); }, FAILS},
        ByteCase{"location of a one-byte object", [](const World& w) { return w.location(3); }, 255},
        ByteCase{"home of a one-byte object", [](const World& w) { return w.home(3); }, FAILS},
        ByteCase{"location of the end mark", [](const World& w) { return w.location(4); }, 255},
        ByteCase{"weight of the end mark", [](const World& w) { return w.weight(4); }, FAILS},
        ByteCase{"location of entry 0", [](const World& w) { return w.location(0); }, FAILS},
        ByteCase{"location beyond the table", [](const World& w) { return w.location(5); }, FAILS},
        ByteCase{"location of -1", [](const World& w) { return w.location(-1); }, FAILS},
        ByteCase{"exit N of room 1", [](const World& w) { return w.exit(1, 1); }, 2},
        ByteCase{"exit D of room 1", [](const World& w) { return w.exit(1, 6); }, 4},
        ByteCase{"exit 0 of room 1", [](const World& w) { return w.exit(1, 0); }, FAILS},
        ByteCase{"exit 7 of room 1", [](const World& w) { return w.exit(1, 7); }, FAILS},
        ByteCase{"exit N of the end mark", [](const World& w) { return w.exit(2, 1); }, 255},
        ByteCase{"exit S of the end mark", [](const World& w) { return w.exit(2, 2); }, FAILS},
        ByteCase{"exit of room 0", [](const World& w) { return w.exit(0, 1); }, FAILS},
        ByteCase{"exit beyond the rooms", [](const World& w) { return w.exit(3, 1); }, FAILS}),
    quorvan::testing::NameByWhat());

// Unlike the byte reads, names tolerate short entries: entry 2 ends before byte 5 and gives an
// empty name, as does the empty entry 0. Only a number outside the table fails. The two room names
// differ in length alone, so the Z in the 26th place shows in statusName but not in headingName.
TEST(World, NamesReturnTheBytesPresent) {
    World world = sampleWorld();
    EXPECT_EQ(world.name(1), "LAMP" + std::string(20, ' ') + "AB");  // bytes 5..30
    EXPECT_EQ(world.name(2), "");
    EXPECT_EQ(world.name(4), "");
    EXPECT_EQ(world.name(0), "");
    EXPECT_EQ(world.headingName(1), "GREAT HALL" + std::string(15, ' '));       // 25 bytes
    EXPECT_EQ(world.statusName(1), "GREAT HALL" + std::string(15, ' ') + "Z");  // 26 bytes
    EXPECT_EQ(world.headingName(2), "");
    EXPECT_EQ(world.statusName(0), "");

    world.storeObject(2, "\x01\x02\x03\x04" "KEY");
    EXPECT_EQ(world.name(2), "KEY");

    for (int n : {-1, 5}) EXPECT_EQ(failureOf([&] { world.name(n); }), failure::ILLEGAL_FUNCTION_CALL);
    for (int r : {-1, 3}) {
        EXPECT_EQ(failureOf([&] { world.headingName(r); }), failure::ILLEGAL_FUNCTION_CALL);
        EXPECT_EQ(failureOf([&] { world.statusName(r); }), failure::ILLEGAL_FUNCTION_CALL);
    }
}

TEST(World, RestoreLocationChangesByteOneOnly) {
    World world = sampleWorld();
    const std::string before = world.objectEntry(1);
    world.restoreLocation(1, 255);
    EXPECT_EQ(world.location(1), 255);
    EXPECT_EQ(world.objectEntry(1).substr(1), before.substr(1));
    EXPECT_EQ(world.load, 0);  // a restore brings its own load
    world.restoreLocation(3, 0);
    EXPECT_EQ(world.objectEntry(3), "\0"s);
    // Entry 0 lies inside the table but is empty, so it has no first byte to replace and fails
    // like the numbers outside.
    for (int n : {-1, 0, 5}) {
        EXPECT_EQ(failureOf([&] { world.restoreLocation(n, 1); }), failure::ILLEGAL_FUNCTION_CALL) << n;
    }
}

// Objects: 1 in room 1 (weight 10, home 2), 2 carried (weight 20, home
// CARRIED), 3 in room 3 (weight 200, home CARRIED), 4 carried with a record
// cut after its home, 5 the end mark. The load is the carried weight, 20.
World movingWorld() {
    World world;
    DatabaseHeader header;
    header.objectEnd = 5;
    header.roomEnd = 4;
    world.sizeTables(header);
    world.storeObject(1, "\x01\x02\x0A\x00" "LAMP"s);
    world.storeObject(2, "\xFF\xFF\x14\x00" "ROPE"s);
    world.storeObject(3, "\x03\xFF\xC8\x00" "ANVIL"s);
    world.storeObject(4, "\xFF\x01"s);
    world.storeObject(5, "\xFF"s);
    world.load = 20;
    return world;
}

// Lists the locations of objects 1 to 4, each followed by a space. Entry 5 is left out because it
// is the end mark.
std::string locationsOf(const World& world) {
    std::string text;
    for (int n = 1; n <= 4; ++n) text += std::to_string(world.location(n)) + " ";
    return text;
}

TEST(World, EveryMoveKeepsTheLoadByTheLoadRule) {
    struct Case {
        const char* name;
        std::function<void(World&)> move;
        Int16 load;
        std::string locations;
    };
    // Each case starts from load 20 and locations "1 255 3 255 ". Weight counts only when an
    // object crosses into or out of the hands, so swapping 1 and 2 gives 20 + 10 - 20 = 10. Two
    // moves break the balance on purpose: moveOutOfHands to 255 takes the weight off though the
    // object stays carried, and sendHome into the hands adds none.
    const std::vector<Case> cases = {
        {"into the hands", [](World& w) { w.moveObject(1, CARRIED); }, 30, "255 255 3 255 "},
        {"from hand to hand", [](World& w) { w.moveObject(2, CARRIED); }, 20, "1 255 3 255 "},
        {"out of the hands", [](World& w) { w.moveObject(2, 3); }, 0, "1 3 3 255 "},
        {"between rooms", [](World& w) { w.moveObject(1, 0); }, 20, "0 255 3 255 "},
        {"out of the hands, to the room", [](World& w) { w.moveOutOfHands(2, 1); }, 0, "1 1 3 255 "},
        // Drop into a room byte of 255 keeps the object but takes its weight.
        {"out of the hands, to 255", [](World& w) { w.moveOutOfHands(2, CARRIED); }, 0, "1 255 3 255 "},
        {"out of a room, to 255", [](World& w) { w.moveOutOfHands(1, CARRIED); }, 20, "255 255 3 255 "},
        {"home from a room", [](World& w) { w.sendHome(1); }, 20, "2 255 3 255 "},
        {"home to the hands, weightless", [](World& w) { w.sendHome(3); }, 20, "1 255 255 255 "},
        {"home in the hands, kept", [](World& w) { w.sendHome(2); }, 20, "1 255 3 255 "},
        {"exchanged into and out of the hands", [](World& w) { w.swapLocations(1, 2); }, 10, "255 1 3 255 "},
        {"exchanged out of and into the hands", [](World& w) { w.swapLocations(2, 3); }, 200, "1 3 255 255 "},
        {"exchanged between rooms", [](World& w) { w.swapLocations(1, 3); }, 20, "3 255 1 255 "},
        {"wraps at 16 bits",
         [](World& w) {
             // 32760 + 200 = 32960, which is past 32767 and becomes 32960 - 65536 = -32576.
             w.load = 32760;
             w.moveObject(3, CARRIED);
         },
         -32576, "1 255 255 255 "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        World world = movingWorld();
        c.move(world);
        EXPECT_EQ(world.load, c.load);
        EXPECT_EQ(locationsOf(world), c.locations);
    }
}

// A record too short to hold its weight fails before anything moves.
TEST(World, AMoveThatCannotReadAWeightChangesNothing) {
    // Object 4 is carried but has only two bytes, so its weight cannot be read. In dropCarried,
    // object 2 comes first and has a readable weight, yet it must stay carried too: the weights
    // have to be read before the first object is moved.
    const std::vector<std::pair<const char*, std::function<void(World&)>>> cases = {
        {"out of the hands", [](World& w) { w.moveObject(4, 1); }},
        {"out of the hands, to the room", [](World& w) { w.moveOutOfHands(4, 1); }},
        {"home", [](World& w) { w.sendHome(4); }},
        {"exchanged", [](World& w) { w.swapLocations(1, 4); }},
        {"everything dropped", [](World& w) { w.dropCarried(1); }},
    };
    for (const auto& [name, move] : cases) {
        SCOPED_TRACE(name);
        World world = movingWorld();
        // clang 14 cannot capture a structured binding in a lambda.
        const std::function<void(World&)>& moveIt = move;
        EXPECT_EQ(failureOf([&] { moveIt(world); }), failure::ILLEGAL_FUNCTION_CALL);
        EXPECT_EQ(world.load, 20);
        EXPECT_EQ(locationsOf(world), "1 255 3 255 ");
    }
}

// The bytes alone decide, so a carried object shortened to the single byte 255, like object 3 of
// sampleWorld, cannot be told from the mark here.
TEST(World, EndMarkIsExactlyTheSingleByte255) {
    EXPECT_TRUE(World::isEndMark("\xFF"s));
    EXPECT_FALSE(World::isEndMark(""s));
    EXPECT_FALSE(World::isEndMark("\xFF\xFF"s));
    EXPECT_FALSE(World::isEndMark("\xFE"s));
}

// Pointer list of objectEnd 2, roomEnd 2, 2 messages, nounsPerVerb 3 and 6
// action entries: each position up to the last entry holds 100 + its number;
// the one spare position after it, as the loader sizes the list, holds 0.
World pointerWorld() {
    World world;
    DatabaseHeader header;
    header.objectEnd = 2;
    header.roomEnd = 2;
    header.messageCount = 2;
    header.nounsPerVerb = 3;
    header.actionEntryCount = 6;
    world.sizeTables(header);
    // The blocks share one list, each base being the position just before its block: rooms start
    // after 2 objects, messages after 2 + 2, actions after 2 + 2 + 2. The last action entry is at
    // 6 + 6 = 12, and with position 0 and the spare one that makes 14.
    EXPECT_EQ(world.roomTextBase(), 2);
    EXPECT_EQ(world.messageTextBase(), 4);
    EXPECT_EQ(world.actionTableBase(), 6);
    EXPECT_EQ(world.textPointers().size(), 14u);
    for (int p = 0; p <= 12; ++p) world.textPointers()[static_cast<std::size_t>(p)] = static_cast<Int16>(100 + p);
    return world;
}

TEST(World, TextPointersKeepToTheirBlocks) {
    const World world = pointerWorld();
    EXPECT_EQ(world.objectText(1), 101);
    EXPECT_EQ(world.objectText(2), 102);
    EXPECT_EQ(world.roomText(1), 103);
    EXPECT_EQ(world.roomText(2), 104);
    EXPECT_EQ(world.message(1), 105);
    EXPECT_EQ(world.message(2), 106);
    // Number 3 would fall into the next block: roomText(3) would be position 5, which belongs to
    // message 1.
    for (int n : {0, 3, -1}) {
        EXPECT_EQ(failureOf([&] { world.objectText(n); }), failure::ILLEGAL_FUNCTION_CALL) << n;
        EXPECT_EQ(failureOf([&] { world.roomText(n); }), failure::ILLEGAL_FUNCTION_CALL) << n;
    }
}

// A message is only held to the whole list, not to its block: message m is position 4 + m, so -4
// reaches position 0 and 9 the spare position 13. INT_MAX + 4 does not fit an int, so the limit
// cannot be checked on that int sum.
TEST(World, MessagesOutsideTheirCountReadWhatStandsThere) {
    const World world = pointerWorld();
    EXPECT_EQ(world.message(0), 104);
    EXPECT_EQ(world.message(3), 107);
    EXPECT_EQ(world.message(-4), 100);
    EXPECT_EQ(world.message(8), 112);
    EXPECT_EQ(world.message(9), 0);  // the spare position
    for (int m : {-5, 10, 300, INT_MAX, INT_MIN}) {
        EXPECT_EQ(failureOf([&] { world.message(m); }), failure::ILLEGAL_FUNCTION_CALL) << m;
    }
}

// The position is 6 + 3 * first argument + second, so (1, 1) is 6 + 3 + 1 = 10. Positions outside
// the list give 0 instead of failing, and so does position 0, although it holds 100.
TEST(World, ActionEntriesBeyondTheTableReadNoProgram) {
    const World world = pointerWorld();
    EXPECT_EQ(world.actionEntry(1, 1), 110);  // entry 4 of the block
    EXPECT_EQ(world.actionEntry(2, 0), 112);  // entry 6
    EXPECT_EQ(world.actionEntry(0, 4), 110);  // a noun past the row lands in the next one
    EXPECT_EQ(world.actionEntry(2, 1), 0);
    EXPECT_EQ(world.actionEntry(200, 255), 0);
    EXPECT_EQ(world.actionEntry(0, -6), 0);  // position 0
    EXPECT_EQ(world.actionEntry(-5, 0), 0);
    EXPECT_EQ(World{}.actionEntry(1, 1), 0);
}

TEST(World, StartsWithTheInitialPlayState) {
    const World world;
    EXPECT_EQ(world.visited, std::string(255, 'N'));
    EXPECT_EQ(world.lightOn, TRUE_VALUE);
    EXPECT_EQ(world.health, 100);
    EXPECT_EQ(world.load, 0);
    EXPECT_EQ(world.score, 0);
    EXPECT_EQ(world.currentRoom, 0);
    EXPECT_EQ(world.lastDescribedRoom, 0);
    EXPECT_EQ(world.moveCounter(), 0);
    EXPECT_EQ(world.flagWords[32], 0);
    EXPECT_TRUE(world.objectEntries().empty());
    EXPECT_TRUE(world.textPointers().empty());
}

// Rooms count from 1. Reading past the end of the string gives a zero byte, but writing to room
// 256 fails.
TEST(World, VisitedNeverReadsOrWritesOutsideItsBytes) {
    World world;
    world.setVisited(1, 'Y');
    world.setVisited(255, 'Y');
    EXPECT_EQ(world.visitedOf(1), 'Y');
    EXPECT_EQ(world.visitedOf(2), 'N');
    EXPECT_EQ(world.visitedOf(255), 'Y');
    EXPECT_EQ(world.visitedOf(256), '\0');
    for (int r : {0, -1}) EXPECT_EQ(failureOf([&] { world.visitedOf(r); }), failure::ILLEGAL_FUNCTION_CALL);
    for (int r : {0, 256}) {
        EXPECT_EQ(failureOf([&] { world.setVisited(r, 'Y'); }), failure::ILLEGAL_FUNCTION_CALL);
    }

    world.visited = "NN";  // as a restored game may leave it
    // Room 5 is within 1 to 255, so this does not fail, but the shortened string is neither
    // changed nor lengthened.
    world.setVisited(5, 'Y');
    EXPECT_EQ(world.visited, "NN");
    EXPECT_EQ(world.visitedOf(5), '\0');
}

// Flag n is bit n % 8 of word n / 8: flag 15 is bit 7 of word 1, hence 128. Only the low eight
// bits of each 16-bit word hold flags.
TEST(World, FlagsAreSingleBitsOfTheirWords) {
    World world;
    world.setFlag(0, true);
    world.setFlag(15, true);
    world.setFlag(255, true);
    EXPECT_EQ(world.flagWords[0], 1);
    EXPECT_EQ(world.flagWords[1], 128);
    EXPECT_EQ(world.flagWords[31], 128);
    EXPECT_TRUE(world.flag(15));
    EXPECT_FALSE(world.flag(14));
    EXPECT_FALSE(world.flag(8));

    world.flagWords[2] = -1;  // every bit of word 2
    world.setFlag(17, false);
    // Flag 17 is bit 1 of word 2, so clearing it takes 2 from -1 and gives -3, with the upper
    // eight bits left set.
    EXPECT_EQ(world.flagWords[2], static_cast<Int16>(~2));
    EXPECT_TRUE(world.flag(16));
    EXPECT_FALSE(world.flag(17));

    for (int n : {-1, 256}) {
        EXPECT_EQ(failureOf([&] { world.flag(n); }), failure::ILLEGAL_FUNCTION_CALL) << n;
        EXPECT_EQ(failureOf([&] { world.setFlag(n, true); }), failure::ILLEGAL_FUNCTION_CALL) << n;
    }
}

}  // namespace
}  // namespace quorvan
