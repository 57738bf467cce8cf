// The demo's words NORTH ... DOWN, LOOK and INVENTORY are programs that
// repeat what the one-letter commands do. At every prompt of the walkthrough
// and of each short script, the letter and its word must leave the same
// screen, but for the command typed: the programs copy the exits, the room
// display and the inventory list, and a copy that drifts from the rooms and
// objects it copies shows here.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>
#include <string>
#include <vector>

#include "support/CaseNames.h"
#include "support/GameHarness.h"

namespace quorvan::testing {
namespace {

const std::string EXAMPLES = QUORVAN_SOURCE_DIR "/examples/";
const std::string SPOTS = QUORVAN_SOURCE_DIR "/tests/walkthrough/spots/";
const std::string DEMO = QUORVAN_BINARY_DIR "/examples/DEMO";

Bytes fileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    EXPECT_TRUE(in) << "cannot read " << path;
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::vector<std::string> scriptLines(const std::string& path) {
    std::ifstream in(path);
    EXPECT_TRUE(in) << "cannot read " << path;
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

struct Pair {
    std::string letter;
    std::string word;
    bool bothWidths;  // the room display and the list also at 40 columns
};

const std::vector<Pair> PAIRS = {
    {"l", "look", true},   {"i", "inventory", true}, {"n", "north", false}, {"s", "south", false},
    {"e", "east", false},  {"w", "west", false},      {"u", "up", false},    {"d", "down", false},
};

// The screen after the first `commands` lines of the script and then `last`,
// with the row of the last command shown as `shownAs`.
std::string screenAfter(GameHarness& game, const std::vector<std::string>& lines, std::size_t commands,
                        const std::string& last, const std::string& shownAs) {
    std::string keys;
    for (std::size_t i = 0; i < commands; ++i) keys += lines[i] + "\r";
    game.type(keys + last + "\r");
    const GameRun run = game.run();
    std::string text;
    bool replaced = false;
    for (int r = Screen::ROWS; r >= 1; --r) {
        std::string row = run.row(r);
        if (!replaced && row == ">" + last) {
            row = ">" + shownAs;
            replaced = true;
        }
        text.insert(0, row + "\n");
    }
    return text + "cursor " + std::to_string(run.cursorRow()) + "," + std::to_string(run.cursorColumn());
}

struct Script {
    std::string what;
    std::string path;
    friend void PrintTo(const Script& script, std::ostream* out) { *out << script.what; }
};

class LettersAndWords : public ::testing::TestWithParam<Script> {};

TEST_P(LettersAndWords, EachWordLeavesTheScreenItsLetterLeaves) {
    const std::vector<std::string> lines = scriptLines(GetParam().path);
    ASSERT_GE(lines.size(), 2u);
    const Bytes data = fileBytes(DEMO + ".DAT");
    const Bytes text = fileBytes(DEMO + ".REF");
    for (const int width : {80, 40}) {
        GameHarness game(width);
        game.writeFile("DEMO.DAT", data);
        game.writeFile("DEMO.REF", text);
        // From the first prompt (after the name and the space bar) on.
        for (std::size_t commands = 2; commands <= lines.size(); ++commands) {
            for (const Pair& pair : PAIRS) {
                if (width == 40 && !pair.bothWidths) continue;
                const std::string byLetter = screenAfter(game, lines, commands, pair.letter, pair.letter);
                const std::string byWord = screenAfter(game, lines, commands, pair.word, pair.letter);
                ASSERT_EQ(byWord, byLetter) << pair.word << " after line " << commands << " at " << width
                                            << " columns";
            }
        }
    }
}

// The walkthrough and every short script beside it.
std::vector<Script> demoScripts() {
    std::vector<Script> scripts = {{"walkthrough", EXAMPLES + "demo-walkthrough.txt"}};
    std::vector<std::filesystem::path> spots;
    for (const auto& entry : std::filesystem::directory_iterator(SPOTS)) {
        if (entry.path().extension() == ".keys") spots.push_back(entry.path());
    }
    std::sort(spots.begin(), spots.end());
    for (const auto& spot : spots) scripts.push_back({spot.stem().string(), spot.string()});
    return scripts;
}

INSTANTIATE_TEST_SUITE_P(DemoScripts, LettersAndWords, ::testing::ValuesIn(demoScripts()), NameByWhat{});

}  // namespace
}  // namespace quorvan::testing
