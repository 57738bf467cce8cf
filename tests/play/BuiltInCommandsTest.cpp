/*
 * Plays commands on the mill adventure and checks what the built-in take, drop, go, look and
 * inventory print and how they change load, score, location and move counter. The table tests
 * build a new game for each case, so no case sees another's state, while the other tests run their
 * commands on one game and let the state and the screen rows add up. A typed line takes row 1,
 * which puts the first answer on row 2. The last two tests cover failures: some come before the
 * world has changed, others after part of the change is made.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "PlayFixture.h"
#include "play/PlayLocations.h"
#include "support/RuntimeFailure.h"

namespace quorvan::testing {
namespace {

// The mill starts with the lamp (weight 10, 5 points), box and rock (255) in
// the Old Mill, the coin in the cellar, the pebble nowhere and the feather
// (weight 5, 2 points) carried: load 5, score 0.
struct TakeDropCase {
    std::string line;
    std::string answer;
    // Expected values after the command. lastWeight is set as soon as the object is weighed, so a
    // refused take can leave it nonzero while load and score stay put.
    int load, score, lastWeight;
    // Adjusts the fresh world before the line is typed; the default does nothing, so ordinary rows
    // leave it out.
    std::function<void(World&)> before = [](World&) {};
};

TEST(BuiltInCommands, TakeAndDropMessages) {
    // Taking the lamp adds its 10 to the feather's 5 for a load of 15. At 90 it makes exactly 100
    // and is allowed; at 91 it would make 101 and is refused. The score is a 16-bit number: 32767
    // + 5 wraps to -32764.
    const std::vector<TakeDropCase> cases = {
        {"take", "You can't do that.", 5, 0, 0},
        {"take door", "You can't do that.", 5, 0, 0},
        {"take feather", "You already have it!", 5, 0, 0},
        {"take Coin", "What Coin?", 5, 0, 0},
        {"take pebble", "What pebble?", 5, 0, 0},
        {"take rock", "You are quite incapable of moving the rock.", 5, 0, 255},
        {"take LAMP", "The LAMP taken.", 15, 5, 10},
        {"get the lamp", "The lamp taken.", 15, 5, 10},
        // The limit of 100 may be reached but not passed.
        {"take lamp", "The lamp taken.", 100, 5, 10, [](World& w) { w.load = 90; }},
        {"take lamp", "You can't carry that much more weight.", 91, 0, 10, [](World& w) { w.load = 91; }},
        {"take lamp", "The lamp taken.", 15, -32764, 10, [](World& w) { w.score = 32767; }},
        {"drop", "You can't do that.", 5, 0, 0},
        {"drop door", "You can't do that.", 5, 0, 0},
        {"drop lamp", "You aren't carrying any lamp", 5, 0, 0},
        {"drop the Feather", "The Feather released.", 0, -2, 5},
        // Dropping does not test the weight.
        {"drop rock", "The rock released.", -250, 0, 255,
         [](World& w) {
             w.restoreLocation(mill::ROCK, CARRIED);
             // The load is set without the rock's 255, so dropping it gives 5 - 255 = -250: the
             // load may go below zero.
             w.load = 5;
         }},
    };
    for (const TakeDropCase& c : cases) {
        SCOPED_TRACE("line \"" + c.line + "\"");
        PlayGame game;
        c.before(game.world);
        EXPECT_EQ(game.enter(c.line), CommandOutcome::TURN);
        EXPECT_EQ(game.text(2), c.answer);
        // A blank row 3 shows that the answer is one row long and that nothing else was printed.
        EXPECT_EQ(game.text(3), "");
        EXPECT_EQ(game.world.load, c.load);
        EXPECT_EQ(game.world.score, c.score);
        EXPECT_EQ(game.world.lastWeight, c.lastWeight);
        // Refused commands count as moves too, so the counter is 1 in every case.
        EXPECT_EQ(game.world.moveCounter(), 1);
    }
}

TEST(BuiltInCommands, TakeAndDropMoveTheObject) {
    PlayGame game;
    game.enter("take lamp");
    EXPECT_EQ(game.world.location(mill::LAMP), CARRIED);
    // The room is assigned directly, without a move, so the drop has to use the current room and
    // not the one where the lamp was taken.
    game.world.currentRoom = mill::CELLAR;
    game.world.lightOn = FALSE_VALUE;  // neither looks at the light
    game.enter("drop lamp");
    EXPECT_EQ(game.world.location(mill::LAMP), mill::CELLAR);
    EXPECT_EQ(game.text(4), "The lamp released.");
}

TEST(BuiltInCommands, MessagesKeepTheirItemsWhole) {
    PlayGame game(millAdventure(), 40);
    game.enter("take rock");
    // 38 characters leave two columns: the word starts the next row.
    EXPECT_EQ(game.text(2), "You are quite incapable of moving the");
    EXPECT_EQ(game.text(3), "rock.");
}

// State after one line. A move that succeeds sets lastDescribedRoom to -1, even when the exit
// leads back to the same room; a refused or ignored one leaves it alone.
struct GoCase {
    std::string line;
    int room, moves, lastDescribedRoom;
    std::string answer;
};

TEST(BuiltInCommands, GoTakesTheFirstLetterOfTheSecondWord) {
    const std::vector<GoCase> cases = {
        {"go north", mill::CELLAR, 1, -1, ""},
        {"GO N", mill::CELLAR, 1, -1, ""},
        {"go nowhere", mill::CELLAR, 1, -1, ""},
        {"go east", mill::GREAT_HALL, 1, -1, ""},
        {"go down", mill::OLD_MILL, 1, -1, ""},  // back into the same room
        {"go south", mill::OLD_MILL, 1, mill::OLD_MILL, "No passage that way."},
        {"go up", mill::OLD_MILL, 1, mill::OLD_MILL, "No passage that way."},
        // No direction letter: nothing at all, and no move counted.
        {"go", mill::OLD_MILL, 0, mill::OLD_MILL, ""},
        {"go xyzzy", mill::OLD_MILL, 0, mill::OLD_MILL, ""},
        {"north", mill::OLD_MILL, 0, mill::OLD_MILL, ""},
    };
    for (const GoCase& c : cases) {
        SCOPED_TRACE("line \"" + c.line + "\"");
        PlayGame game;
        // Starts from a known room number, so that the -1 of a successful move can be told from an
        // untouched field.
        game.world.lastDescribedRoom = mill::OLD_MILL;
        EXPECT_EQ(game.enter(c.line), CommandOutcome::TURN);
        EXPECT_EQ(game.world.currentRoom, c.room);
        EXPECT_EQ(game.world.moveCounter(), c.moves);
        EXPECT_EQ(game.world.lastDescribedRoom, c.lastDescribedRoom);
        // Row 2 stays blank after a successful move, because a command step does not describe the
        // new room.
        EXPECT_EQ(game.text(2), c.answer);
    }
}

// The feather was carried first, yet the lamp is listed before it, since object 1 comes before
// object 5. Two rows for the take and four for the inventory put the drops on rows 7 to 10, the
// second inventory on row 11 and its heading on row 12.
TEST(BuiltInCommands, InventoryListsCarriedObjectsInObjectOrder) {
    PlayGame game;
    game.enter("take lamp");
    game.enter("i");
    EXPECT_EQ(game.text(3), ">i");
    EXPECT_EQ(game.text(4), "You are carrying:");
    EXPECT_EQ(game.text(5), "  brass lamp");
    EXPECT_EQ(game.text(6), "  feather");
    game.enter("drop lamp");
    game.enter("drop feather");
    game.enter("I");
    EXPECT_EQ(game.text(12), "You are carrying:");
    EXPECT_EQ(game.text(13), "  Nothing.");
    EXPECT_EQ(game.world.moveCounter(), 5);
}

// The counter is a 16-bit number, so one move past 32767 gives -32768 and no failure.
TEST(BuiltInCommands, MoveCounterWraps) {
    PlayGame game;
    game.world.counters[MOVE_COUNTER] = 32767;
    game.enter("l");
    EXPECT_EQ(game.world.moveCounter(), -32768);
}

// Passes when the line raises an illegal function call at the given location. The location tells
// apart failures that share one number. ADD_FAILURE is reached when enter() returns normally; an
// exception of another type leaves the helper and fails the test.
void expectFailure(PlayGame& game, std::string_view line, std::int32_t location) {
    try {
        game.enter(line);
        ADD_FAILURE() << "no failure for " << line;
    } catch (const RuntimeFailure& failure) {
        EXPECT_EQ(failure.number(), failure::ILLEGAL_FUNCTION_CALL);
        EXPECT_EQ(failure.location(), location);
    }
}

TEST(BuiltInCommands, RoomsAndObjectsTheAdventureLacksFailBeforeAnythingChanges) {
    PlayGame game;
    game.world.currentRoom = mill::STAIR;  // its up exit names room 9
    expectFailure(game, "u", playLocation::GO_EXIT_NOT_A_ROOM);
    EXPECT_EQ(game.world.currentRoom, mill::STAIR);
    EXPECT_EQ(game.world.moveCounter(), 0);

    // The same game goes on after the failure. GHOST maps to object 12 while the mill has 6, so
    // both commands must stop before they touch the load or count a move.
    game.world.currentRoom = mill::OLD_MILL;
    expectFailure(game, "take ghost", playLocation::TAKE_NOT_AN_OBJECT);
    expectFailure(game, "drop ghost", playLocation::DROP_NOT_AN_OBJECT);
    EXPECT_EQ(game.world.moveCounter(), 0);
    EXPECT_EQ(game.world.load, 5);
}

TEST(BuiltInCommands, ObjectTooShortForItsPointsFailsWhenItsPointsAreRead) {
    // Points of 32 and an empty name are blanks, which the loader removes.
    // Take and drop read the points last, so the move and the load stay.
    PlayGame game;
    // The three bytes end with the weight, 5, leaving no byte for the points. The take therefore
    // moves the lamp and raises the load from 5 to 10 before it fails, with the score still 0.
    game.world.storeObject(mill::LAMP, std::string("\x01\x01\x05", 3));
    EXPECT_THROW(game.enter("take lamp"), RuntimeFailure);
    EXPECT_EQ(game.world.location(mill::LAMP), CARRIED);
    EXPECT_EQ(game.world.load, 10);
    EXPECT_EQ(game.world.score, 0);
    EXPECT_EQ(game.world.lastWeight, 5);

    // Cleared so that the 5 checked below must come from the drop and not from the earlier take.
    game.world.lastWeight = 0;
    EXPECT_THROW(game.enter("drop lamp"), RuntimeFailure);
    EXPECT_EQ(game.world.location(mill::LAMP), mill::OLD_MILL);
    EXPECT_EQ(game.world.load, 5);
    EXPECT_EQ(game.world.score, 0);
    EXPECT_EQ(game.world.lastWeight, 5);
}

}  // namespace
}  // namespace quorvan::testing
