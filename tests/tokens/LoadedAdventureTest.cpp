// Token programs against a World filled by the loader from database files, as
// in play: message numbers through the loaded pointer list, objects by the
// loaded records, and game over at the end.

#include <gtest/gtest.h>

#include "TokenTestbed.h"
#include "database/DataFile.h"
#include "database/Loader.h"
#include "support/DatabaseFixture.h"
#include "support/ProgramEnd.h"

namespace quorvan::testing {
namespace {

TEST(LoadedAdventure, MessagesObjectsAndGameOver) {
    DatabaseFixture fixture;
    fixture.objects = {{1, 1, 10, 0, "a lamp", ""}, {0, 2, 5, 0, "a key", ""}};
    fixture.rooms = {{{}, "Hall", "A hall."}, {{}, "Cellar", "A cellar."}};
    fixture.messages = {"The lamp glows.", "The key appears."};
    TemporaryDirectory directory;
    fixture.writeTo(directory.path(), "TEST");

    MemoryTerminal terminal(80);
    terminal.type(" ");
    Console console(terminal);
    console.setWidth(80);
    World world;
    world.textFile = TextFile::open(directory.path() / "TEST.REF");
    DataFile data = DataFile::open(directory.path() / "TEST.DAT");
    Loader(world, console, data, 80).load();

    ParsedCommand command;
    command.nounObject = 1;
    ProgramRunner runner(world, console, command, directory.path());
    // Take the lamp, say so, bring the key, score, report health.
    runner.run(program({"not noun-carried", "move-noun", 255, "print", 1, "not here", 2, "bring", 2, "print", 2,
                        "add-score", 10, "report-health", 0}));
    EXPECT_EQ(world.location(1), CARRIED);
    EXPECT_EQ(world.location(2), 1);
    EXPECT_EQ(world.load, 10);
    EXPECT_TRUE(runner.doneFlag);
    try {
        runner.run(program({"game-over"}));
        ADD_FAILURE() << "the game did not end";
    } catch (const ProgramEnd& end) {
        EXPECT_EQ(end.reason(), ProgramEnd::Reason::GAME_OVER);
    }
    auto row = [&](int r) {
        std::string bytes = console.screen().rowBytes(r);
        return bytes.erase(bytes.find_last_not_of(' ') + 1);
    };
    EXPECT_EQ(row(1), "The lamp glows.The key appears.You feel just fine.");
    EXPECT_EQ(row(2), "The game is over.  Your final score is 10.");
}

}  // namespace
}  // namespace quorvan::testing
