// A run resumed from the state an autosave keeps begins at that command
// prompt with that screen and goes on as the game went on from it; a state
// that cannot be used is refused with a reason, and the run starts anew.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "JsonRun.h"
#include "UndoRun.h"
#include "support/CaseNames.h"
#include "support/DatabaseFixture.h"

namespace quorvan::testing {
namespace {

// Plays the demo up to a command prompt, builds a resumption from the stop kept there and starts
// another run from it. One test compares that run's first prompt and final screen with those of
// runs played from the name prompt; the parameterized test first spoils the resumption or the
// folder and expects a refusal and a new start. Screens are compared as one flat text of their row
// bytes and cursor position. The kept run has to come before the damage, since it needs the demo's
// files intact.
std::string text(const Screen& screen) {
    std::string all;
    for (int r = 1; r <= Screen::ROWS; ++r) all += screen.rowBytes(r) + "\n";
    return all + "cursor " + std::to_string(screen.row) + "," + std::to_string(screen.column);
}

struct Walk {
    std::vector<std::string> before;  // the name, then the commands up to the prompt
    std::vector<std::string> after;   // the rest of the game
};

// The walkthrough split at the prompt before its command k.
Walk walkSplitAt(std::size_t k) {
    std::vector<std::string> walk = demoWalkthrough();
    walk.erase(walk.begin() + 1);  // the space bar, handed over on its own
    // Once the space bar is erased, command n stands at index n behind the name. With k = 3,
    // before gets the name and three commands, and after begins with the fourth. The iterator is
    // taken after the erase, which would invalidate it, and k may not exceed the number of
    // commands.
    const auto at = walk.begin() + static_cast<std::ptrdiff_t>(k + 1);
    return {{walk.begin(), at}, {at, walk.end()}};
}

// Without whole, the keys run out at the prompt where the walk is split, which is the stop the
// tests resume from; with it, the rest of the game follows as one more batch.
Batches keysOf(const Walk& walk, bool whole) {
    Batches keys = {lineOf(walk.before.front()), {Key::character(' ')}};
    keys.push_back(linesOf({walk.before.begin() + 1, walk.before.end()}));
    if (whole) keys.push_back(linesOf(walk.after));
    return keys;
}

TEST(Resume, BeginsAtTheKeptPromptAndGoesOnToTheSameEnd) {
    const DemoFolder folder;
    const Walk walk = walkSplitAt(14);  // in the tower, the lamp filled and things carried
    const UndoRun kept = playWithUndo(folder.path(), keysOf(walk, false));
    ASSERT_GE(kept.stops.size(), 2u);
    // The stop before the last is the one taken as the kept prompt; the last stop holds the run's
    // final screen, as the score check at the end of this test relies on.
    const Stop& prompt = kept.stops[kept.stops.size() - 2];
    ASSERT_TRUE(prompt.atPrompt);
    EXPECT_EQ(kept.adventure, "DEMO");

    // Neither name nor space bar is among these keys: a resumed run waits at a command prompt from
    // the start, and either would be read as a command.
    const UndoRun resumed =
        playWithUndo(folder.path(), {linesOf(walk.after)}, resumptionAt(prompt, kept.adventure));
    EXPECT_EQ(resumed.refusal, "");
    ASSERT_GE(resumed.stops.size(), 2u);
    const Stop& first = resumed.stops.front();
    ASSERT_TRUE(first.atPrompt);
    EXPECT_EQ(text(first.screen), text(prompt.screen));
    // Both halves of the state are compared, so a resumption that loses something is noticed even
    // where the screen looks the same.
    EXPECT_EQ(first.game, prompt.game);
    EXPECT_EQ(first.rest, prompt.rest);
    EXPECT_EQ(first.steps, 0u);  // nothing to undo at the first prompt of a run
    EXPECT_EQ(resumed.adventure, "DEMO");

    // The control run plays the same commands without a break, so the final screens may differ
    // only through the resumption.
    const UndoRun whole = playWithUndo(folder.path(), keysOf(walk, true));
    EXPECT_EQ(text(resumed.stops.back().screen), text(whole.stops.back().screen));
    EXPECT_NE(whole.stops.back().screen.rowBytes(23).find("Your final score is 100."), std::string::npos);
}

// A damage gets the folder as well as the resumption, because a state can also become unusable
// when the adventure's files change under it.
struct Damage {
    std::string what;
    std::function<void(Resumption&, const std::filesystem::path& folder)> make;
};

class RefusedResumption : public ::testing::TestWithParam<Damage> {};

// Changes the first match only. The assertion leaves just this helper, not the test that called
// it, but it marks the test as failed when the text to spoil is no longer there.
void replaceIn(Bytes& text, std::string_view from, std::string_view to) {
    const std::size_t at = text.find(from);
    ASSERT_NE(at, Bytes::npos) << from;
    text.replace(at, from.size(), to);
}

TEST_P(RefusedResumption, SaysWhyAndStartsAnew) {
    const DemoFolder folder;
    const Walk walk = walkSplitAt(3);
    const UndoRun kept = playWithUndo(folder.path(), keysOf(walk, false));
    ASSERT_GE(kept.stops.size(), 2u);
    Resumption resumption = resumptionAt(kept.stops[kept.stops.size() - 2], kept.adventure);
    GetParam().make(resumption, folder.path());

    // No keys are given, so the first stop shows where the run began: at the name prompt on row 15
    // instead of a command prompt.
    const UndoRun run = playWithUndo(folder.path(), {}, resumption);
    EXPECT_NE(run.refusal, "");
    ASSERT_FALSE(run.stops.empty());
    EXPECT_FALSE(run.stops.front().atPrompt);
    EXPECT_EQ(run.stops.front().screen.rowBytes(15).substr(0, 15), "Adventure name ");
}

INSTANTIATE_TEST_SUITE_P(
    Damages, RefusedResumption,
    ::testing::Values(
        Damage{"the adventure gone",
               [](Resumption&, const std::filesystem::path& folder) { std::filesystem::remove(folder / "DEMO.REF"); }},
        Damage{"another adventure by its name",
               [](Resumption&, const std::filesystem::path& folder) {
                   // The files are replaced under the same name, so looking only at the name or at
                   // whether the files exist would not tell the two adventures apart.
                   DatabaseFixture other;
                   other.rooms = {{{0, 0, 0, 0, 0, 0}, "Room", "A room."}};
                   std::filesystem::remove(folder / "DEMO.DAT");
                   std::filesystem::remove(folder / "DEMO.REF");
                   other.writeTo(folder, "DEMO");
               }},
        Damage{"a name with a dot", [](Resumption& r, const std::filesystem::path&) { r.adventure = "DEMO.DAT"; }},
        Damage{"no name", [](Resumption& r, const std::filesystem::path&) { r.adventure.clear(); }},
        Damage{"the save cut short", [](Resumption& r, const std::filesystem::path&) { r.game.resize(600); }},
        Damage{"a save number out of range",
               [](Resumption& r, const std::filesystem::path&) { replaceIn(r.game, "\r\n0\r\n", "\r\n99999\r\n"); }},
        Damage{"another form of the rest",
               [](Resumption& r, const std::filesystem::path&) { replaceIn(r.rest, "state 1\n", "state 2\n"); }},
        Damage{"the rest cut short",
               [](Resumption& r, const std::filesystem::path&) { r.rest.resize(r.rest.size() - 7); }},
        Damage{"more after the rest", [](Resumption& r, const std::filesystem::path&) { r.rest += "x\n"; }},
        Damage{"a health beyond 16 bits",
               [](Resumption& r, const std::filesystem::path&) { replaceIn(r.rest, "health 100\n", "health 32768\n"); }},
        Damage{"a cursor off the screen",
               [](Resumption& r, const std::filesystem::path&) { replaceIn(r.rest, "screen 80 ", "screen 81 "); }},
        Damage{"a colour out of range",
               [](Resumption& r, const std::filesystem::path&) {
                   // The search starts at "colours" so that an earlier line beginning with 20 is
                   // not hit. Adding 3 skips the line feed and the digits 20: a cell 200700
                   // becomes 202000.
                   const std::size_t row = r.rest.find("\n20", r.rest.find("colours"));
                   ASSERT_NE(row, Bytes::npos);
                   r.rest.replace(row + 3, 2, "20");  // the first cell's foreground: 32
               }},
        Damage{"a cell that is no hex", [](Resumption& r, const std::filesystem::path&) {
                   // The cell keeps its six characters, so its length gives nothing away and only
                   // the digit G is wrong.
                   replaceIn(r.rest, "200700", "2G0700");
               }}),
    NameByWhat{});

}  // namespace
}  // namespace quorvan::testing
