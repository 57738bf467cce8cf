// The whole program under the error trap: a missing data file and what Enter
// and Esc do then, a failing command recovered from twice, Break at the line
// editor and game over. Every way ends with the terminal finished.

#include <gtest/gtest.h>

#include <string>

#include "support/DatabaseFixture.h"
#include "support/GameHarness.h"
#include "support/TokenPrograms.h"

namespace quorvan::testing {
namespace {

const std::string PROMPT = "Press ENTER to attempt recovery or ESC to stop run";

TEST(MissingDataFile, IsReportedWithFileNotFound) {
    GameHarness game;
    game.type("CASTLE\r");
    const GameRun run = game.run();
    EXPECT_EQ(run.row(15), "Adventure name CASTLE");
    EXPECT_EQ(run.row(16), "");
    EXPECT_EQ(run.row(17), "<*** ERROR 53 has occured in line 250 ***>");
    EXPECT_EQ(run.row(18), "");
    EXPECT_EQ(run.row(19), PROMPT);
    EXPECT_EQ(run.cursorRow(), 19);
    EXPECT_EQ(run.cursorColumn(), 52);
    EXPECT_FALSE(game.fileExists("CASTLE.REF"));
}

TEST(MissingDataFile, EscEndsWithTheFatalReportAfterOneKey) {
    GameHarness game;
    game.type("CASTLE\r\x1b");
    game.typeAfterDiscard("k");
    const GameRun run = game.run();
    EXPECT_EQ(run.row(19), PROMPT);
    EXPECT_EQ(run.row(20), "File not found in 250");
    EXPECT_EQ(run.row(21), "Hit any key to return to system");
    EXPECT_EQ(run.cursorRow(), 22);
    EXPECT_EQ(run.cursorColumn(), 1);
    EXPECT_EQ(run.endReason, ProgramEnd::Reason::FATAL_REPORT);
    EXPECT_TRUE(run.finished);
}

TEST(MissingDataFile, EnterResumesIntoAnEmptyWorldAndFailsAgain) {
    GameHarness game;
    game.type("CASTLE\r\r\r");
    const GameRun run = game.run();
    // Each resume meets the unloaded room at once; the report continues the
    // row of the previous prompt, so the text area scrolls as they pile up.
    const int first = run.findRow("<*** ERROR 53 ");
    ASSERT_GT(first, 0) << run.text();
    EXPECT_EQ(run.row(first + 2), PROMPT);
    EXPECT_EQ(run.row(first + 3).rfind("<*** ERROR 5 has occured in line ", 0), 0U) << run.text();
    EXPECT_EQ(run.row(first + 5), PROMPT);
    EXPECT_EQ(run.row(first + 6), run.row(first + 3));
    EXPECT_EQ(run.row(first + 8), PROMPT);
    EXPECT_EQ(run.endReason, ProgramEnd::Reason::END_OF_INPUT);
}

TEST(MissingDataFile, EscAfterAResumeReportsTheLaterFailure) {
    GameHarness game;
    game.type("CASTLE\r\r\x1b");
    game.typeAfterDiscard(" ");
    const GameRun run = game.run();
    const int fatal = run.findRow("Illegal function call in ");
    ASSERT_GT(fatal, 0) << run.text();
    EXPECT_EQ(run.row(fatal - 1), PROMPT);
    EXPECT_EQ(run.row(fatal + 1), "Hit any key to return to system");
    EXPECT_EQ(run.endReason, ProgramEnd::Reason::FATAL_REPORT);
}

TEST(Break, AtTheNamePromptEndsAfterTheClosingPrompt) {
    GameHarness game;
    game.type("CAS\x03" "DROPPED");  // keys after Break are typed ahead and dropped
    game.typeAfterDiscard("x");
    const GameRun run = game.run();
    EXPECT_EQ(run.row(15), "Adventure name CAS*Break*");
    EXPECT_EQ(run.row(16), "Hit any key to return to system");
    EXPECT_EQ(run.cursorRow(), 17);
    EXPECT_EQ(run.cursorColumn(), 1);
    EXPECT_EQ(run.endReason, ProgramEnd::Reason::BREAK);
    EXPECT_TRUE(run.finished);
}

TEST(Break, WithNoKeyToFollowStillFinishesTheTerminal) {
    GameHarness game;
    game.type("\x03");
    const GameRun run = game.run();
    EXPECT_EQ(run.row(15), "Adventure name *Break*");
    EXPECT_EQ(run.row(16), "Hit any key to return to system");
    EXPECT_EQ(run.endReason, ProgramEnd::Reason::BREAK);
    EXPECT_TRUE(run.finished);
}

// One room; ZAP runs a program that asks whether object 0 is carried (an
// illegal function call), END ends the game.
DatabaseFixture failingAdventure() {
    DatabaseFixture fixture;
    fixture.rooms.push_back({{0, 0, 0, 0, 0, 0}, "Cellar", "A damp cellar."});
    fixture.verbs = {"", "", "", "ZAP", "END"};
    fixture.nounsPerVerb = 2;
    fixture.programs[{4, 1}] = program({"carried", 0});
    fixture.programs[{5, 1}] = program({"game-over", 0});
    return fixture;
}

TEST(Play, TrapStaysArmedAcrossRecoveries) {
    GameHarness game;
    game.typeAfterDiscard("x");
    const GameRun run = game.playAdventure(failingAdventure(), "ZAP\r\rZAP\r\x1b");
    int reports = 0;
    for (int r = 1; r <= 25; ++r) reports += run.row(r).rfind("<*** ERROR 5 has occured in line ", 0) == 0 ? 1 : 0;
    EXPECT_EQ(reports, 2) << run.text();
    EXPECT_GT(run.findRow("Illegal function call in "), 0) << run.text();
    EXPECT_EQ(run.endReason, ProgramEnd::Reason::FATAL_REPORT);
}

TEST(Play, GameOverEndsAtOnceWithTheScreenLeftAsItIs) {
    const GameRun run = playAdventure(failingAdventure(), "END\rNOT READ\r");
    const int last = run.findRow("The game is over.  Your final score is 0.");
    ASSERT_GT(last, 0) << run.text();
    EXPECT_EQ(run.cursorRow(), last + 1);
    EXPECT_EQ(run.cursorColumn(), 1);
    EXPECT_EQ(run.findRow("NOT READ"), 0);
    EXPECT_EQ(run.endReason, ProgramEnd::Reason::GAME_OVER);
    EXPECT_TRUE(run.finished);
}

}  // namespace
}  // namespace quorvan::testing
