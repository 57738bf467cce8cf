#include <gtest/gtest.h>

#include "PlayFixture.h"
#include "support/GameHarness.h"

namespace quorvan::testing {
namespace {

TEST(WholeGame, ExitToARoomTheAdventureLacksGoesToTheTrapAndPlayResumes) {
    DatabaseFixture stairStart = millAdventure();
    stairStart.startRoom = mill::STAIR;
    // Up names room 9; after Enter the stair is still where the player is.
    const GameRun run = playAdventure(stairStart, "u\r\rs\r");
    const int report = run.findRow("<*** ERROR");
    ASSERT_GT(report, 0) << run.text();
    EXPECT_EQ(run.row(report), "<*** ERROR 5 has occured in line 400 ***>");
    // The stair was described already: the prompt follows the trap's own.
    EXPECT_EQ(run.row(report + 2), "Press ENTER to attempt recovery or ESC to stop run >s");
    EXPECT_EQ(run.row(report + 3), "No passage that way.");
    EXPECT_EQ(run.row(25).substr(0, 21), "Location:Broken Stair");
}

TEST(WholeGame, FortyColumnGame) {
    const GameRun run = playAdventure(millAdventure(), "take lamp\re\r", 40);
    const int taken = run.findRow("The lamp taken.");
    ASSERT_GT(taken, 0) << run.text();
    EXPECT_EQ(run.row(taken + 1), ">e");
    EXPECT_EQ(run.row(taken + 2), "Hall of the Mountain King");
    EXPECT_EQ(run.row(taken + 3), "A vast hall.>");
    EXPECT_EQ(run.rowBytes(25), "Hall of the Moun Exits: W      Score:  5");
}

}  // namespace
}  // namespace quorvan::testing
