#include <gtest/gtest.h>

#include "PlayFixture.h"

namespace quorvan::testing {
namespace {

TEST(TurnCycle, FirstDescriptionShowsNameTextAndObjects) {
    PlayGame game;
    game.play("");
    EXPECT_EQ(game.text(1), "Old Mill");
    EXPECT_EQ(game.text(2), "You are in an old mill. Flour dust hangs in the air.");
    // The lamp's first record does not fit after the description: it starts
    // the next row, and its second record follows on that row.
    EXPECT_EQ(game.row(3).substr(0, 64), "A brass lamp lies on the floor. There is oil in it.             ");
    EXPECT_EQ(game.text(4), "A wooden box stands here.");
    EXPECT_EQ(game.text(5), "A huge rock blocks the way.");
    EXPECT_EQ(game.text(6), ">");
    EXPECT_EQ(game.world.lastDescribedRoom, mill::OLD_MILL);
    EXPECT_EQ(game.world.visitedOf(mill::OLD_MILL), 'Y');
}
}  // namespace
}  // namespace quorvan::testing
