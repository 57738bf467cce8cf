#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PlayFixture.h"

namespace quorvan::testing {
namespace {

using Rows = std::vector<std::string>;

std::string joined(const Rows& rows) {
    std::string all;
    for (const std::string& row : rows) all += (all.empty() ? "" : "\n") + row;
    return all;
}

const Rows MILL_FIRST_SCREEN = {
    "Old Mill",
    "You are in an old mill. Flour dust hangs in the air.",
    "A brass lamp lies on the floor. There is oil in it.",
    "A wooden box stands here.",
    "A huge rock blocks the way.",
};

// The first description of the Old Mill, then the given rows.
std::string afterFirstScreen(const Rows& more) {
    Rows rows = MILL_FIRST_SCREEN;
    rows.insert(rows.end(), more.begin(), more.end());
    return joined(rows);
}

TEST(TurnCycle, FirstDescriptionShowsNameTextAndObjects) {
    PlayGame game;
    game.play("");
    EXPECT_EQ(game.transcript(), afterFirstScreen({">"}));
    // Each of the lamp's records is one item: the first does not fit after
    // the description and starts the next row, the second follows it there,
    // blanks and all.
    EXPECT_EQ(game.row(3).substr(32, 32), "There is oil in it.             ");
    EXPECT_EQ(game.world.lastDescribedRoom, mill::OLD_MILL);
    EXPECT_EQ(game.world.visitedOf(mill::OLD_MILL), 'Y');
}

TEST(TurnCycle, FirstDescriptionOnFortyColumns) {
    PlayGame game(millAdventure(), 40);
    game.play("");
    const Rows expected = {
        "Old Mill",
        "You are in an old mill. Flour dust hangs",
        " in the air.",
        "A brass lamp lies on the floor.",
        "There is oil in it.",
        "A wooden box stands here.",
        "A huge rock blocks the way.",
        ">",
    };
    EXPECT_EQ(game.transcript(), joined(expected));
}

TEST(TurnCycle, RoomWithoutObjectsLeavesThePromptAfterItsText) {
    PlayGame game;
    game.play("e\r");
    // The heading is 25 characters: the name field's last letter is left out.
    const Rows more = {
        ">e",
        "Hall of the Mountain King",
        "A vast hall.>",
    };
    EXPECT_EQ(game.transcript(), afterFirstScreen(more));
    EXPECT_EQ(game.console.cursorRow(), 8);
    EXPECT_EQ(game.console.cursorColumn(), 14);
}

TEST(TurnCycle, LaterVisitsShowTheNameAndObjectsOnly) {
    PlayGame game;
    game.play("d\re\rw\r");  // the down exit leads back into the Old Mill
    const Rows more = {
        ">d",
        "Old Mill",
        "A brass lamp lies on the floor. There is oil in it.",
        "A wooden box stands here.",
        "A huge rock blocks the way.",
        ">e",
        "Hall of the Mountain King",
        "A vast hall.>w",
        "Old Mill",
        "A brass lamp lies on the floor. There is oil in it.",
        "A wooden box stands here.",
        "A huge rock blocks the way.",
        ">",
    };
    EXPECT_EQ(game.transcript(), afterFirstScreen(more));
}

TEST(TurnCycle, DarkRooms) {
    PlayGame game;
    // Light off in a described room prints nothing; the dark cellar keeps its
    // message on every turn, inventory and look included; the auto action
    // runs there in the dark too. When the light comes on the cellar is shown
    // in full, its long description too, since its first visit was dark.
    game.play("snuff\rn\ri\rl\rlight\r");
    const Rows more = {
        ">snuff",
        ">n",
        "It's too dark to see anything.",
        "A cold wind blows.",
        ">i",
        "You are carrying:",
        "  feather",
        "It's too dark to see anything.",
        "A cold wind blows.",
        ">l",
        "It's too dark to see anything.",
        "A cold wind blows.",
        ">light",
        "Dark Cellar",
        "A damp cellar.A gold coin glints.",
        "A cold wind blows.",
        ">",
    };
    EXPECT_EQ(game.transcript(), afterFirstScreen(more));
    EXPECT_EQ(game.world.moveCounter(), 5);
}

TEST(TurnCycle, DarkRoomStaysUnvisitedUntilSeen) {
    PlayGame game;
    game.play("snuff\rn\r");
    EXPECT_EQ(game.world.visitedOf(mill::CELLAR), 'N');
    EXPECT_EQ(game.world.lastDescribedRoom, -1);
}

TEST(TurnCycle, DarkRoomAlreadyDescribedShowsOnlyAnUnvisitedText) {
    // As after restoring a game in the room that was described last.
    PlayGame game;
    game.world.lightOn = FALSE_VALUE;
    game.world.lastDescribedRoom = mill::OLD_MILL;
    game.turnCycle.describeRoom();
    EXPECT_EQ(game.transcript(), "You are in an old mill. Flour dust hangs in the air.");
    EXPECT_EQ(game.world.visitedOf(mill::OLD_MILL), 'Y');
}

TEST(TurnCycle, CommandsThatPassNoTurnRunNoAutoActions) {
    DatabaseFixture cellarStart = millAdventure();
    cellarStart.startRoom = mill::CELLAR;
    PlayGame game(cellarStart);
    // GO without a direction passes a turn: the auto action runs, though
    // nothing is described.
    game.play("\rx\rpray\rplugh now\rgo\r");
    const Rows expected = {
        "Dark Cellar",
        "A damp cellar.A gold coin glints.",
        "A cold wind blows.",
        ">",
        "Hello?",
        ">x",
        "Huh?",
        ">pray",
        "I don't know how to pray.",
        ">plugh now",
        "I don't know how to plugh.",
        ">go",
        "A cold wind blows.",
        ">",
    };
    EXPECT_EQ(game.transcript(), joined(expected));
    EXPECT_EQ(game.world.moveCounter(), 0);
}

TEST(TurnCycle, ActionProgramsCountAMoveAndDescribeAMove) {
    PlayGame game;
    game.play("wait\rxyzzy\r");
    const Rows more = {
        ">wait",
        "That isn't possible under the circumstances.",
        ">xyzzy",
        "Hall of the Mountain King",
        "A vast hall.>",
    };
    EXPECT_EQ(game.transcript(), afterFirstScreen(more));
    EXPECT_EQ(game.world.moveCounter(), 2);
}

TEST(TurnCycle, GoNowhereGoesNorth) {
    PlayGame game;
    game.play("GO NOWHERE\rgo east\r");
    const Rows more = {
        ">GO NOWHERE",
        "Dark Cellar",
        "A damp cellar.A gold coin glints.",
        "A cold wind blows.",
        ">go east",
        "No passage that way.",
        "A cold wind blows.",
        ">",
    };
    EXPECT_EQ(game.transcript(), afterFirstScreen(more));
    EXPECT_EQ(game.world.moveCounter(), 2);
}

TEST(TurnCycle, DroppedObjectIsListedAfterALook) {
    PlayGame game;
    game.play("drop feather\rl\r");
    const Rows more = {
        ">drop feather",
        "The feather released.",
        ">l",
        "Old Mill",
        "You are in an old mill. Flour dust hangs in the air.",
        "A brass lamp lies on the floor. There is oil in it.",
        "A wooden box stands here.",
        "A huge rock blocks the way.",
        "A feather.",
        ">",
    };
    EXPECT_EQ(game.transcript(), afterFirstScreen(more));
}

TEST(TurnCycle, PlayStartsAgainAtTheDescriptionStep) {
    // The error trap resumes play by calling it again.
    PlayGame game;
    game.play("");
    game.world.lastDescribedRoom = 0;
    game.play("");
    EXPECT_EQ(game.text(6), ">Old Mill");
    EXPECT_EQ(game.text(7), "A brass lamp lies on the floor. There is oil in it.");
}

}  // namespace
}  // namespace quorvan::testing
