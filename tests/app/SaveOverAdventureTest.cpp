// A save may not replace the adventure it is played from: naming the data file
// at the "Save file" prompt is refused through the error trap, and the game
// goes on from the unchanged files.

#include <gtest/gtest.h>

#include "support/DatabaseFixture.h"
#include "support/GameHarness.h"
#include "support/TokenPrograms.h"

namespace quorvan::testing {
namespace {

DatabaseFixture adventureWithSave() {
    DatabaseFixture fixture;
    fixture.verbs = {"TAKE", "DROP", "GO", "SAVE"};
    fixture.rooms = {{{}, "Study", "A quiet study.\r"}};
    fixture.programs[{4, 1}] = program({"save-game", 0});
    return fixture;
}

TEST(SaveOverAdventure, TheDataFileIsRefusedAndKept) {
    GameHarness game;
    const DatabaseFixture fixture = adventureWithSave();
    game.addDatabase(fixture, "GAME");
    const Bytes data = game.readFile("GAME.DAT");
    game.type("GAME\r SAVE\rGAME.DAT\r\rSAVE\rGAME\r");
    const GameRun run = game.run();
    EXPECT_NE(run.findRow("<*** ERROR 64 has occured in line 806 ***>"), 0) << run.text();
    EXPECT_EQ(game.readFile("GAME.DAT"), data);
    EXPECT_TRUE(game.fileExists("GAME.SAV"));  // saving under another name still works
}

}  // namespace
}  // namespace quorvan::testing
