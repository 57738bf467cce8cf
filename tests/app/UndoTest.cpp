// The undo history, played whole: an undo gives back the game and the screen
// of the prompt before the last turn, exactly (a save written then is the
// save written at that prompt, and play goes on as it went on from there);
// only turns are steps; nothing is undone at the first prompt, after a
// restore, or past the bound.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "JsonRun.h"
#include "UndoRun.h"
#include "support/DatabaseFixture.h"
#include "support/GameHarness.h"
#include <fstream>
#include <iterator>

namespace quorvan::testing {
namespace {

// The demo's walkthrough from its first command on.
std::vector<std::string> commands() {
    std::vector<std::string> walk = demoWalkthrough();
    walk.erase(walk.begin(), walk.begin() + 2);  // the name and the space bar
    return walk;
}

std::vector<std::string> slice(const std::vector<std::string>& lines, std::size_t from, std::size_t to) {
    return {lines.begin() + static_cast<std::ptrdiff_t>(from), lines.begin() + static_cast<std::ptrdiff_t>(to)};
}

Bytes readBytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
}

Batches start() { return {lineOf("DEMO"), {Key::character(' ')}}; }

std::string text(const Screen& screen) {
    std::string all;
    for (int r = 1; r <= Screen::ROWS; ++r) all += screen.rowBytes(r) + "\n";
    return all + "cursor " + std::to_string(screen.row) + "," + std::to_string(screen.column);
}

void expectSameStop(const Stop& actual, const Stop& expected, const std::string& where) {
    EXPECT_EQ(text(actual.screen), text(expected.screen)) << where;
    EXPECT_EQ(actual.game, expected.game) << where;
    EXPECT_EQ(actual.rest, expected.rest) << where;
}

// The walkthrough up to "take can", then "take can", "fill lamp" and "go
// east" (the load, the lamp's oil, another room) taken back one by one.
TEST(Undo, ThreeUndosGiveTheSavesAndScreensOfTheThreePromptsBefore) {
    const DemoFolder folder;
    const std::vector<std::string> walk = commands();
    const std::size_t k = 8;
    ASSERT_EQ(walk[k], "take can");

    Batches straight = start();
    straight.push_back(linesOf(slice(walk, 0, k)));
    for (std::size_t i = k; i < k + 3; ++i) straight.push_back(lineOf(walk[i]));
    const UndoRun forward = playWithUndo(folder.path(), straight);
    ASSERT_EQ(forward.stops.size(), 8u);
    const std::vector<Stop> prompts(forward.stops.begin() + 3, forward.stops.begin() + 7);  // before k, k+1, k+2, after k+2

    Batches undone = straight;
    for (int i = 0; i < 3; ++i) undone.push_back(undoKey());
    const UndoRun back = playWithUndo(folder.path(), undone);
    ASSERT_EQ(back.stops.size(), 11u);
    for (int i = 1; i <= 3; ++i) {
        const Stop& after = back.stops[6 + static_cast<std::size_t>(i)];
        expectSameStop(after, prompts[3 - static_cast<std::size_t>(i)], "undo " + std::to_string(i));
        EXPECT_EQ(after.bells, 0);
        EXPECT_EQ(after.steps, prompts[3 - static_cast<std::size_t>(i)].steps);
    }

    // A save there and the rest of the game, against the same without the
    // three commands and their undos.
    const std::vector<std::string> rest = slice(walk, k, walk.size());
    Batches direct = start();
    direct.push_back(linesOf(slice(walk, 0, k)));
    for (Batches* run : {&direct, &undone}) {
        run->push_back(linesOf({"save", "GAME"}));
        run->push_back(linesOf(rest));
    }
    const UndoRun directRun = playWithUndo(folder.path(), direct);
    const Bytes directSave = readBytes(folder.path() / "GAME.SAV");
    const UndoRun undoneRun = playWithUndo(folder.path(), undone);
    ASSERT_GT(directSave.size(), 290u);
    EXPECT_EQ(readBytes(folder.path() / "GAME.SAV"), directSave);
    EXPECT_EQ(text(undoneRun.stops.back().screen), text(directRun.stops.back().screen));
    EXPECT_NE(undoneRun.stops.back().screen.rowBytes(23).find("Your final score is 100."), std::string::npos)
        << text(undoneRun.stops.back().screen);
}

TEST(Undo, OnlyTurnsAreStepsAndAnUndoDropsTheLineBeingTyped) {
    const DemoFolder folder;
    Batches keys = start();
    keys.push_back(lineOf("north"));  // a turn
    keys.push_back(lineOf("xyzzy"));  // a word the demo lacks: no turn
    keys.push_back(lineOf(""));       // an empty line: no turn
    keys.push_back(lineOf("w"));
    keys.push_back(lineOf("look"));
    keys.push_back({Key::character('t'), Key::character('a')});
    for (int i = 0; i < 4; ++i) keys.push_back(undoKey());
    const UndoRun run = playWithUndo(folder.path(), keys);
    ASSERT_EQ(run.stops.size(), 14u);
    const std::vector<std::size_t> steps = {0, 1, 1, 1, 2, 3, 3, 2, 1, 0, 0};
    for (std::size_t i = 0; i < steps.size(); ++i) {
        EXPECT_TRUE(run.stops[2 + i].atPrompt) << i;
        EXPECT_EQ(run.stops[2 + i].steps, steps[i]) << "stop " << 2 + i;
    }
    // Back over "look" (with "ta" typed), then over "w" to the prompt after
    // the two lines that passed no turn, then over "north".
    expectSameStop(run.stops[9], run.stops[6], "undo over look");
    expectSameStop(run.stops[10], run.stops[5], "undo over w");
    expectSameStop(run.stops[11], run.stops[2], "undo over north");
    // Nothing before the first prompt: the request beeps and changes nothing.
    EXPECT_EQ(run.stops[12].bells, 1);
    expectSameStop(run.stops[12], run.stops[2], "nothing to undo");
}

// Two rooms; FLIP prints "Heads." or "Tails." by a chance of 50, HURT takes
// 10 from the health, HEALTH reports it, SAVE and RESTORE; ZAP fails (object 0).
DatabaseFixture coinAdventure() {
    DatabaseFixture f;
    f.verbs = {"TAKE", "DROP", "GO", "FLIP", "HURT", "HEALTH", "SAVE", "RESTORE", "ZAP"};
    f.rooms = {{{2, 0, 0, 0, 0, 0}, "Hall", "A hall."}, {{0, 1, 0, 0, 0, 0}, "Yard", "A yard."}};
    f.messages = {"Heads.\r", "Tails.\r"};
    f.programs = {
        {{4, 1}, std::string("\x0f\x32\x2e\x01\x38\x2e\x02\x00", 8)},
        {{5, 1}, std::string("\x29\x8a\x00", 3)},
        {{6, 1}, std::string("\x32\x00", 2)},
        {{7, 1}, std::string("\x39\x00", 2)},
        {{8, 1}, std::string("\x3a\x00", 2)},
        {{9, 1}, std::string("\x01\x00", 2)},
    };
    return f;
}

class CoinGame : public ::testing::Test {
protected:
    CoinGame() { coinAdventure().writeTo(folder_.directory(), "COIN"); }

    UndoRun play(const std::vector<std::vector<Key>>& batches) {
        Batches all = {lineOf("COIN"), {Key::character(' ')}};
        all.insert(all.end(), batches.begin(), batches.end());
        return playWithUndo(folder_.directory(), all);
    }

    static std::vector<Key> times(std::vector<Key> keys, int count) {
        std::vector<Key> all;
        for (int i = 0; i < count; ++i) all.insert(all.end(), keys.begin(), keys.end());
        return all;
    }

private:
    GameHarness folder_;
};

// The first row that starts with start, or "".
std::string row(const Screen& screen, std::string_view start) {
    for (int r = 1; r <= Screen::TEXT_ROWS; ++r) {
        if (screen.rowBytes(r).starts_with(start)) return screen.rowBytes(r);
    }
    return "";
}

// Which way each flip on the screen fell, in order.
std::string flips(const Screen& screen) {
    std::string falls;
    for (int r = 1; r <= Screen::TEXT_ROWS; ++r) {
        const std::string row = screen.rowBytes(r);
        if (row.starts_with("Heads.")) falls += 'H';
        if (row.starts_with("Tails.")) falls += 'T';
    }
    return falls;
}

TEST_F(CoinGame, TheChancesAndTheHealthAreTakenBackToo) {
    const UndoRun straight = play({linesOf({"flip", "hurt", "flip", "flip", "health"})});
    const UndoRun undone =
        play({linesOf({"flip", "hurt", "flip", "flip"}), times(undoKey(), 3), linesOf({"hurt", "flip", "flip", "health"})});
    EXPECT_EQ(text(undone.stops.back().screen), text(straight.stops.back().screen));
    // Health taken twice would read otherwise.
    const UndoRun twice = play({linesOf({"hurt", "hurt", "health"})});
    EXPECT_NE(row(twice.stops.back().screen, "You feel"), row(straight.stops.back().screen, "You feel"));
    // Flips that went on from where the generator stood would have fallen otherwise.
    const std::string five = flips(play({linesOf({"flip", "flip", "flip", "flip", "flip"})}).stops.back().screen);
    ASSERT_EQ(five.size(), 5u);
    EXPECT_NE(five.substr(1, 2), five.substr(3, 2));
}

TEST_F(CoinGame, NothingToUndoRightAfterARestore) {
    const UndoRun run = play({linesOf({"save", "A", "flip", "n", "restore", "A"}), undoKey(), lineOf("flip"), undoKey()});
    ASSERT_EQ(run.stops.size(), 8u);
    const Stop& restored = run.stops[3];
    EXPECT_EQ(restored.steps, 0u);
    EXPECT_EQ(run.stops[4].bells, 1);
    expectSameStop(run.stops[4], restored, "nothing to undo");
    EXPECT_EQ(run.stops[5].steps, 1u);
    expectSameStop(run.stops[6], restored, "undo to the restored game");
}

TEST_F(CoinGame, ACommandThatFailedIsTakenBackWithTheErrorReport) {
    const UndoRun run = play({lineOf("flip"), lineOf("zap"), {Key::character(keys::ENTER)}, undoKey()});
    ASSERT_EQ(run.stops.size(), 8u);
    EXPECT_FALSE(run.stops[4].atPrompt);  // the report waits for Enter
    EXPECT_NE(text(run.stops[4].screen).find("<*** ERROR 5 has occured"), std::string::npos);
    EXPECT_EQ(run.stops[5].steps, 2u);
    expectSameStop(run.stops[6], run.stops[3], "undo over the failed command");
}

TEST_F(CoinGame, AHundredStepsAreKeptAndNoMore) {
    const UndoRun run = play({times(lineOf("flip"), 5), times(lineOf("flip"), 100), times(undoKey(), 100), undoKey()});
    ASSERT_EQ(run.stops.size(), 8u);
    const Stop& fifth = run.stops[3];
    EXPECT_EQ(run.stops[4].steps, 100u);
    EXPECT_EQ(run.stops[5].bells, 0);
    EXPECT_EQ(run.stops[5].steps, 0u);
    expectSameStop(run.stops[5], fifth, "a hundred undos");
    EXPECT_EQ(run.stops[6].bells, 1);
    expectSameStop(run.stops[6], fifth, "the hundred and first");
}

}  // namespace
}  // namespace quorvan::testing
