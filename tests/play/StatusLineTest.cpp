/*
 * Checks the status line on row 25 at widths 80 and 40, character for character, and that drawing
 * it leaves the text area and the cursor as they were. Most tests set up the world, call
 * showStatusLine() directly and compare the row; the last one plays through the real prompt. The
 * expected rows rest on one rule: a number too wide for its field grows with a leading percent
 * sign, and the room name gives up the columns that the row cannot spare.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "PlayFixture.h"
#include "play/StatusLine.h"
#include "support/RuntimeFailure.h"

namespace quorvan::testing {
namespace {

std::string blanks(std::size_t n) {
    return std::string(n, ' ');
}

// Replaces the first six bytes of the room record, the exits, and keeps the rest, including the
// name. The string must hold at least six bytes, zero bytes included.
void setExits(World& world, int room, const std::string& exits) {
    Bytes record = world.roomEntry(room);
    for (std::size_t d = 0; d < 6; ++d) record[d] = exits[d];
    world.storeRoom(room, record);
}

struct StatusCase {
    std::string name;
    std::function<void(World&)> state;
    std::string row;  // row 25
};

// Draws the line once per case in a new game. The sample text ends on row 2 after 11 characters,
// hence the cursor at column 12.
void expectStatusLines(int width, const std::vector<StatusCase>& cases) {
    for (const StatusCase& c : cases) {
        SCOPED_TRACE(c.name);
        PlayGame game(millAdventure(), width);
        game.console.printText("Some text", true);
        game.console.printText("on two rows");
        // Taken before the state changes and the line is drawn, to compare with afterwards.
        const std::string row1 = game.row(1);
        c.state(game.world);
        game.turnCycle.showStatusLine();
        // Compares the untrimmed row, so the blanks at the end and the full width count as well.
        EXPECT_EQ(game.row(25), c.row);
        // Nothing of the text area moved, and the cursor is back where it was.
        EXPECT_EQ(game.row(1), row1);
        EXPECT_EQ(game.console.cursorRow(), 2);
        EXPECT_EQ(game.console.cursorColumn(), 12);
        EXPECT_TRUE(game.console.screen().cursorVisible);
    }
}

TEST(StatusLine, EightyColumns) {
    // The name field is 26 columns wide: 8 for the name and 18 blanks. With its label, the exits,
    // load, moves and score, the row uses 78 columns and leaves 2 spare.
    const std::string mill = "Location:Old Mill" + blanks(18);
    const std::vector<StatusCase> cases = {
        {"start", [](World&) {}, mill + " Exits: NED   Load: 5% Moves:   0 Score:  0" + blanks(2)},
        {"the whole name field", [](World& w) { w.currentRoom = mill::GREAT_HALL; },
         "Location:Hall of the Mountain Kingz Exits: W     Load: 5% Moves:   0 Score:  0  "},
        {"all exits", [](World& w) { setExits(w, 1, "\1\1\1\1\1\1"); },
         mill + " Exits: NSEWUDLoad: 5% Moves:   0 Score:  0  "},
        {"no exits", [](World& w) { setExits(w, 1, std::string(6, '\0')); },
         mill + " Exits:       Load: 5% Moves:   0 Score:  0  "},
        {"numbers that fit",
         [](World& w) {
             w.load = 0;
             // The largest value that fits four columns; -99 likewise fills the score's three,
             // sign included.
             w.counters[0] = 9999;
             w.score = -99;
         },
         mill + " Exits: NED   Load: 0% Moves:9999 Score:-99  "},
        // A load of 100 overflows its field and fills the row exactly.
        {"load 100", [](World& w) { w.load = 100; }, mill + " Exits: NED   Load:%100% Moves:   0 Score:  0"},
        // Overflows beyond the row's end take their room from the name.
        {"three overflows",
         [](World& w) {
             // Each number needs 2 columns more than its field, 6 in all. The 2 spare columns
             // cover part of that and the name gives up the other 4, going from 26 to 22.
             w.load = 100;
             w.counters[0] = 10000;
             w.score = 1000;
         },
         "Location:Old Mill" + blanks(14) + " Exits: NED   Load:%100% Moves:%10000 Score:%1000"},
        {"widest numbers",
         [](World& w) {
             // Each number prints as 7 characters in fields of 2, 4 and 3, which is 12 too many.
             // Less the 2 spare columns, the name loses 10 and keeps 16.
             w.load = -32768;
             w.counters[0] = -32768;
             w.score = -32768;
         },
         "Location:Old Mill" + blanks(8) + " Exits: NED   Load:%-32768% Moves:%-32768 Score:%-32768"},
    };
    expectStatusLines(80, cases);
}

// The narrow row has no load or moves: 16 columns of name, 14 of exits and 10 of score fill all
// 40. With nothing spare, any overflow shortens the name at once.
TEST(StatusLine, FortyColumns) {
    const std::vector<StatusCase> cases = {
        {"start", [](World&) {},
         "Old Mill        "
         " Exits: NED   "
         " Score:  0"},
        {"long name", [](World& w) { w.currentRoom = mill::GREAT_HALL; },
         "Hall of the Moun"
         " Exits: W     "
         " Score:  0"},
        {"score overflow",
         [](World& w) {
             w.currentRoom = mill::GREAT_HALL;
             // "%1000" takes 5 columns instead of 3, so the name is cut from 16 to 14.
             w.score = 1000;
         },
         "Hall of the Mo"
         " Exits: W     "
         " Score:%1000"},
        {"widest score", [](World& w) { w.score = -32768; },
         "Old Mill    "
         " Exits: NED   "
         " Score:%-32768"},
    };
    expectStatusLines(40, cases);
}

TEST(StatusLine, CursorAfterAFullRowComesBackAtTheNextRow) {
    PlayGame game;
    // Exactly fills row 1, leaving the cursor past its last column; restoring it must give row 2,
    // column 1.
    game.console.printText(std::string(80, 'x'));
    game.turnCycle.showStatusLine();
    EXPECT_EQ(game.console.cursorRow(), 2);
    EXPECT_EQ(game.console.cursorColumn(), 1);
}

TEST(StatusLine, RoomTheAdventureLacksFailsWithTheCursorInPlace) {
    PlayGame game;
    game.console.printText("text");
    // The mill has 4 rooms, so reading room 9 fails. The cursor must still be visible and just
    // after the four letters.
    game.world.currentRoom = 9;
    EXPECT_THROW(game.turnCycle.showStatusLine(), RuntimeFailure);
    EXPECT_EQ(game.console.cursorRow(), 1);
    EXPECT_EQ(game.console.cursorColumn(), 5);
    EXPECT_TRUE(game.console.screen().cursorVisible);
}

// A value that fits takes the width of its field; otherwise the length is that of its digits and
// sign plus one for the percent sign. So 100 in two columns gives 4, and -10 does too, since its
// sign counts.
TEST(StatusLine, FormattedLengths) {
    EXPECT_EQ(StatusLine::formattedLength(5, 2), 2);
    EXPECT_EQ(StatusLine::formattedLength(99, 2), 2);
    EXPECT_EQ(StatusLine::formattedLength(-9, 2), 2);
    EXPECT_EQ(StatusLine::formattedLength(100, 2), 4);
    EXPECT_EQ(StatusLine::formattedLength(-10, 2), 4);
    EXPECT_EQ(StatusLine::formattedLength(-32768, 3), 7);
}

TEST(StatusLine, EveryPromptShowsTheStateOfItsMoment) {
    PlayGame game;
    // The second Enter sends an empty line, which is answered with "Hello?" and counts no move.
    // The keys run out at the prompt after it.
    game.play("take lamp\r\r");
    // Also redrawn for the prompt after "Hello?".
    EXPECT_EQ(game.text(9), "Hello?");
    // Column 43 is where the exit letters start: 9 for "Location:", 26 for the name and 8 for "
    // Exits: ".
    EXPECT_EQ(game.row(25).substr(43), "NED   Load:15% Moves:   1 Score:  5  ");
}

}  // namespace
}  // namespace quorvan::testing
