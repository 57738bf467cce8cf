#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PlayFixture.h"
#include "play/CommandDispatcher.h"
#include "support/TokenPrograms.h"

namespace quorvan::testing {
namespace {

struct OneLetterCase {
    std::string line;
    CommandOutcome outcome;
    int moves;  // move counter afterwards
    int room;   // currentRoom afterwards
    std::string firstRow;
};

TEST(CommandDispatcher, OneLetterCommands) {
    const std::vector<OneLetterCase> cases = {
        {"i", CommandOutcome::TURN, 1, mill::OLD_MILL, ">i"},
        {"I", CommandOutcome::TURN, 1, mill::OLD_MILL, ">I"},
        {"l", CommandOutcome::TURN, 1, mill::OLD_MILL, ">l"},
        {"n", CommandOutcome::TURN, 1, mill::CELLAR, ">n"},
        {"N", CommandOutcome::TURN, 1, mill::CELLAR, ">N"},
        {"e", CommandOutcome::TURN, 1, mill::GREAT_HALL, ">e"},
        {"D", CommandOutcome::TURN, 1, mill::OLD_MILL, ">D"},
        {"s", CommandOutcome::TURN, 1, mill::OLD_MILL, ">s"},  // no exit south
        {"u", CommandOutcome::TURN, 1, mill::OLD_MILL, ">u"},
        {"x", CommandOutcome::NO_TURN, 0, mill::OLD_MILL, ">x"},
        {" ", CommandOutcome::NO_TURN, 0, mill::OLD_MILL, ">"},
        {"5", CommandOutcome::NO_TURN, 0, mill::OLD_MILL, ">5"},
        // A one-letter line never reaches the vocabulary, nor a program.
        {"a", CommandOutcome::NO_TURN, 0, mill::OLD_MILL, ">a"},
    };
    for (const OneLetterCase& c : cases) {
        SCOPED_TRACE("line \"" + c.line + "\"");
        PlayGame game;
        EXPECT_EQ(game.enter(c.line), c.outcome);
        EXPECT_EQ(game.world.moveCounter(), c.moves);
        EXPECT_EQ(game.world.currentRoom, c.room);
        EXPECT_EQ(game.text(1), c.firstRow);
        if (c.outcome == CommandOutcome::NO_TURN) {
            EXPECT_EQ(game.text(2), "Huh?");
        }
    }
}

TEST(CommandDispatcher, OneLetterInventoryAndLook) {
    PlayGame game;
    game.world.lastDescribedRoom = mill::OLD_MILL;
    game.world.setVisited(mill::OLD_MILL, 'Y');
    game.enter("i");
    EXPECT_EQ(game.text(2), "You are carrying:");
    EXPECT_EQ(game.text(3), "  feather");
    game.enter("L");
    EXPECT_EQ(game.world.lastDescribedRoom, 0);
    EXPECT_EQ(game.world.visitedOf(mill::OLD_MILL), 'N');
    EXPECT_EQ(game.world.moveCounter(), 2);
}

struct DispatchCase {
    std::string line;
    CommandOutcome outcome;
    std::string answer;  // row 2
    int moves;
};

TEST(CommandDispatcher, ProgramsBeforeBuiltInCommands) {
    const std::vector<DispatchCase> cases = {
        // The noun's own column wins over column 1.
        {"examine lamp", CommandOutcome::TURN, "The lamp is dented.", 1},
        // A noun without a program of its own, or none in the table, falls back to column 1.
        {"examine box", CommandOutcome::TURN, "You see nothing special.", 1},
        {"examine wombat", CommandOutcome::TURN, "You see nothing special.", 1},
        {"examine", CommandOutcome::TURN, "You see nothing special.", 1},
        // A program takes over the built-in take for its noun only.
        {"take box", CommandOutcome::TURN, "The box is nailed down.", 1},
        {"get the box", CommandOutcome::TURN, "The box is nailed down.", 1},
        {"take lamp", CommandOutcome::TURN, "The lamp taken.", 1},
        {"go nowhere", CommandOutcome::TURN, "", 1},
        {"open door", CommandOutcome::TURN, "The door creaks open.", 1},
        // The empty program: nothing takes effect, the move still counts.
        {"wait", CommandOutcome::TURN, "That isn't possible under the circumstances.", 1},
        // Verb 4 or higher without a program: the whole line as typed.
        {"open the  Lid", CommandOutcome::NO_TURN, "I don't know how to open the  Lid.", 0},
        {"pray", CommandOutcome::NO_TURN, "I don't know how to pray.", 0},
    };
    for (const DispatchCase& c : cases) {
        SCOPED_TRACE("line \"" + c.line + "\"");
        PlayGame game;
        EXPECT_EQ(game.enter(c.line), c.outcome);
        EXPECT_EQ(game.text(2), c.answer);
        EXPECT_EQ(game.world.moveCounter(), c.moves);
    }
}

TEST(CommandDispatcher, FallbackSetsNounNumberToOne) {
    PlayGame game;
    game.enter("examine box");
    EXPECT_EQ(game.command.nounNumber, 1);
    EXPECT_EQ(game.command.nounObject, mill::BOX);
}

TEST(CommandDispatcher, EntriesWithoutAProgram) {
    PlayGame game;
    const auto entry = [&](int verb, int noun) -> Int16& {
        return game.world.textPointers()[
            static_cast<std::size_t>(game.world.actionTableBase() + verb * game.world.nounsPerVerb() + noun)];
    };
    // A pointer whose first record is 0, or a negative one, names no program.
    entry(13, 1) = 5;
    EXPECT_EQ(game.enter("pray"), CommandOutcome::NO_TURN);
    EXPECT_EQ(game.text(2), "I don't know how to pray.");
    entry(13, 1) = -16;
    EXPECT_EQ(game.enter("pray"), CommandOutcome::NO_TURN);
    EXPECT_EQ(game.world.moveCounter(), 0);
    // A verb row beyond the action table reads as entries without programs:
    // a header that declares only the first 98 entries leaves JUMP's row out.
    DatabaseFixture cut = millAdventure();
    cut.actionEntryCountOverride = 98;
    PlayGame shortTable(cut);
    ASSERT_EQ(shortTable.world.textPointers().size(), static_cast<std::size_t>(shortTable.world.actionTableBase()) + 100);
    EXPECT_EQ(shortTable.enter("jump"), CommandOutcome::NO_TURN);
    EXPECT_EQ(shortTable.text(2), "I don't know how to jump.");
    EXPECT_EQ(shortTable.world.moveCounter(), 0);
}

TEST(CommandDispatcher, FetchProgramCutsAfterTheFirstZeroByte) {
    PlayGame game;
    BuiltInCommands builtIns(game.world, game.console, game.command);
    CommandDispatcher dispatcher(game.world, game.console, builtIns);
    const Int16 examineLamp = game.world.actionEntry(4, 2);
    EXPECT_EQ(dispatcher.fetchProgram(examineLamp), program({"print", 5, 0}));
    // Texts of blanks hold no zero byte: the empty program.
    EXPECT_EQ(dispatcher.fetchProgram(game.world.objectText(mill::LAMP)), "");
    // The zero byte ends the program even where it was meant as an argument.
    EXPECT_EQ(dispatcher.fetchProgram(game.world.actionEntry(8, 1)), program({"print", 0}));
}

}  // namespace
}  // namespace quorvan::testing
