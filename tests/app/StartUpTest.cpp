// Start-up as the player sees it: the title screen, the name prompt, the
// cutting of the typed name and the opening of the two database files.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/StartUp.h"
#include "support/DatabaseFixture.h"
#include "support/GameHarness.h"

namespace quorvan::testing {
namespace {

// Runs the whole program on typed keys and compares the screen it leaves with the expected rows,
// while the width choice, the cutting of names and the credit layout are checked by direct calls.
// A harness gets its files and keys before run, and the run stops where the keys give out. One
// small adventure serves the loading tests, which share a check of the screen at the start prompt.
// The title rows are the same for both widths, because none is longer than 40 characters.
const std::vector<std::string> TITLE_ROWS = {
    "QUORVAN DATABASE INTERPRETER 2.1",
    "",
    "Written by the quorvan developers",
    "           console and start-up",
    "           adventure database",
    "           turn cycle, parser, tokens",
    "",
    "Reach the authors through the quorvan",
    "project repository and its issue list:",
    "           report the adventure name,",
    "           the error number and line",
    "           and the keys you typed.",
    "           Thank you for playing!",
    "",
    "Adventure name",
};

DatabaseFixture smallAdventure() {
    DatabaseFixture fixture;
    // The quotation marks belong to the file's format and do not reach the screen, while the byte
    // FF inside them does: expectLoaded looks for the text on row 2 without the quotes but with
    // that byte.
    fixture.introduction = "\"Welcome to the castle.\xFF\"\r\n";
    fixture.rooms.push_back({{0, 0, 0, 0, 0, 0}, "Great hall", "You stand in the great hall."});
    return fixture;
}

class TitleScreen : public ::testing::TestWithParam<int> {};

TEST_P(TitleScreen, RowsOneToFifteenHoldTheTitleCreditsAndPrompt) {
    const int width = GetParam();
    GameHarness game(width);
    const GameRun run = game.run();  // no keys: the run ends at the name prompt

    EXPECT_EQ(run.screen.width, width);
    EXPECT_EQ(run.rows(1, 15), TITLE_ROWS);
    // Whole rows are compared at full width here, blanks included, so a row that is too short or
    // holds a stray character fails.
    for (int r = 16; r <= 25; ++r) EXPECT_EQ(run.rowBytes(r), std::string(static_cast<std::size_t>(width), ' '));
    // The prompt ends in one blank and the cursor waits after it.
    EXPECT_EQ(run.rowBytes(15).substr(0, 16), "Adventure name  ");
    // "Adventure name" fills columns 1 to 14 and the blank column 15, which leaves the cursor at
    // 16.
    EXPECT_EQ(run.cursorRow(), 15);
    EXPECT_EQ(run.cursorColumn(), 16);
    EXPECT_EQ(run.endReason, ProgramEnd::Reason::END_OF_INPUT);
    EXPECT_TRUE(run.finished);
}

INSTANTIATE_TEST_SUITE_P(Widths, TitleScreen, ::testing::Values(80, 40));

// There are just two results: 80 from 80 columns up, and 40 below that. So 79 already drops to 40,
// and a terminal of 20 still gets 40, more than it has.
TEST(TitleScreen, NarrowTerminalsGetTheFortyColumnScreen) {
    EXPECT_EQ(StartUp::screenWidthFor(132), 80);
    EXPECT_EQ(StartUp::screenWidthFor(80), 80);
    EXPECT_EQ(StartUp::screenWidthFor(79), 40);
    EXPECT_EQ(StartUp::screenWidthFor(40), 40);
    EXPECT_EQ(StartUp::screenWidthFor(20), 40);
}

TEST(TitleScreen, CreditLinesKeepTheirLayoutOnFortyColumns) {
    for (const CreditLine& line : StartUp::CREDITS) {
        // Columns count from 1, so the last one used is start plus length minus 1: 29 characters
        // from column 12 end exactly at 40.
        EXPECT_LE(static_cast<int>(line.text.size()) + line.column - 1, 40) << line.text;
    }
}

TEST(AdventureName, IsCutAtTheFirstDot) {
    struct Case {
        std::string typed;
        std::string base;
    };
    // The first dot counts wherever it stands, even in a folder part, so "../games/CASTLE" leaves
    // nothing. Blanks, commas and letter case pass through unchanged.
    const std::vector<Case> cases = {
        {"CASTLE", "CASTLE"},         {"CASTLE.DAT", "CASTLE"}, {"CASTLE.OLD.TXT", "CASTLE"},
        {"castle", "castle"},         {"", ""},                 {".DAT", ""},
        {"../games/CASTLE", ""},      {" my game ,x", " my game ,x"},
    };
    for (const Case& c : cases) EXPECT_EQ(StartUp::baseName(c.typed), c.base) << c.typed;
}

// Loading got as far as the start prompt: both files were found by the name.
void expectLoaded(const GameRun& run, const std::string& typed) {
    EXPECT_EQ(run.row(1), "              One moment please...") << typed;
    EXPECT_EQ(run.row(2), "Welcome to the castle.\xFF") << typed;
    EXPECT_EQ(run.row(25), "    [Depress space bar to begin play.]") << typed << "\n" << run.text();
}

TEST(AdventureName, EveryFormOfTheNameOpensTheSameFiles) {
    for (const std::string typed : {"CASTLE", "CASTLE.DAT", "CASTLE.OLD.TXT"}) {
        // Each form gets a harness of its own, so files or screen contents from one pass cannot
        // make the next succeed.
        GameHarness game;
        game.addDatabase(smallAdventure(), "CASTLE");
        game.type(typed + "\r");
        expectLoaded(game.run(), typed);
    }
}

TEST(AdventureName, KeepsItsLetterCase) {
    GameHarness lower;
    lower.addDatabase(smallAdventure(), "castle");
    lower.type("castle\r");
    expectLoaded(lower.run(), "castle");

    GameHarness upper;
    upper.addDatabase(smallAdventure(), "CASTLE");
    // The typed name is not folded to upper case: the run looks for castle.DAT, and CASTLE.DAT
    // does not answer to it.
    upper.type("castle\r");
    const GameRun run = upper.run();
    EXPECT_EQ(run.row(17), "<*** ERROR 53 has occured in line 250 ***>") << run.text();
    EXPECT_FALSE(upper.fileExists("castle.REF"));  // the text file is not opened after a failed data file
}

TEST(AdventureName, LoadingFollowsOnTheFortyColumnScreen) {
    GameHarness game(40);
    game.addDatabase(smallAdventure(), "CASTLE");
    game.type("CASTLE\r");
    const GameRun run = game.run();
    EXPECT_EQ(run.screen.width, 40);
    expectLoaded(run, "CASTLE");
}

// With an empty base name only the extension is left to open. The first half shows that this fails
// like any other missing file, the second that such files load when they exist.
TEST(AdventureName, EmptyNameLooksForDotDat) {
    GameHarness game;
    game.type("\r");
    GameRun run = game.run();
    EXPECT_EQ(run.row(15), "Adventure name");
    EXPECT_EQ(run.row(17), "<*** ERROR 53 has occured in line 250 ***>") << run.text();

    GameHarness found;
    found.addDatabase(smallAdventure(), "");  // the files .DAT and .REF
    found.type("\r");
    expectLoaded(found.run(), "(empty)");
}

TEST(AdventureName, MissingDirectoryIsPathNotFound) {
    GameHarness game;
    game.type("nowhere/CASTLE\r");
    const GameRun run = game.run();
    // A missing folder gives 76 where a missing file in an existing folder gives 53. The slash
    // survives the cutting of the name because no dot precedes it.
    EXPECT_EQ(run.row(17), "<*** ERROR 76 has occured in line 250 ***>") << run.text();
}

TEST(AdventureName, MissingTextFileIsCreatedEmptyAndTheCountCheckEndsTheRun) {
    GameHarness game;
    const DatabaseFixture fixture = smallAdventure();
    // Only the data half of the built adventure is written, so the data file opens and the text
    // file is the one missing.
    game.writeFile("CASTLE.DAT", fixture.build().dat);
    game.type("CASTLE\r ");
    const GameRun run = game.run();

    // No objects: the object end mark is entry 1; the empty header says 0.
    const int row = run.findRow("ERROR - Object number mismatch 1  0");
    // findRow gives 0 for text that is not on the screen, so this also fails when the message is
    // absent.
    EXPECT_GT(row, 1) << run.text();
    EXPECT_EQ(run.cursorRow(), row + 1);
    EXPECT_EQ(run.cursorColumn(), 1);
    EXPECT_EQ(run.endReason, ProgramEnd::Reason::COUNT_MISMATCH);
    EXPECT_TRUE(run.finished);
    // Existence is asserted before the file is read. The empty text file created on opening stays
    // behind after the run has ended.
    ASSERT_TRUE(game.fileExists("CASTLE.REF"));
    EXPECT_EQ(game.readFile("CASTLE.REF"), "");
}

}  // namespace
}  // namespace quorvan::testing
