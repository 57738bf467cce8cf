#pragma once
// Whole-program test helper: runs the real App on an in-memory terminal in a
// fresh working directory of its own, with scripted keys, and hands back the
// 25 screen rows, the cursor, how the run ended and the files left behind.
//
//     GameHarness game;                       // 80 columns
//     game.addDatabase(fixture, "CASTLE");
//     game.type("CASTLE\r ");                 // name, then the space bar
//     game.type("TAKE LAMP\r");
//     GameRun run = game.run();
//     EXPECT_EQ(run.row(3), "You are in the hall.");
//
// A run ends when the program ends or when it waits for a key and none is
// left (END_OF_INPUT). run() may be called again: the next run starts the
// program afresh in the same directory (save files stay) with the keys
// queued since.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "console/Key.h"
#include "console/Screen.h"
#include "support/Bytes.h"
#include "support/DatabaseFixture.h"
#include "support/ProgramEnd.h"

namespace quorvan::testing {

struct GameRun {
    Screen screen;  // the model as the program left it
    bool finished = false;  // Terminal::finish was called
    std::optional<ProgramEnd::Reason> endReason;
    int beeps = 0;

    // Row r (1..25): exactly width bytes, blanks included.
    std::string rowBytes(int r) const { return screen.rowBytes(r); }
    // Row r with the blanks at its end removed.
    std::string row(int r) const;
    // Rows from..to (trimmed), one per element.
    std::vector<std::string> rows(int from = 1, int to = Screen::ROWS) const;
    // Every row, trimmed, joined with "\n", without the empty rows at the end:
    // readable in a failure message.
    std::string text() const;
    // The first row holding needle, or 0.
    int findRow(std::string_view needle) const;

    int cursorRow() const { return screen.row; }
    int cursorColumn() const { return screen.column; }
};

class GameHarness {
public:
    explicit GameHarness(int width = 80);  // the terminal's columns: 80 or 40
    ~GameHarness();
    GameHarness(const GameHarness&) = delete;
    GameHarness& operator=(const GameHarness&) = delete;

    // Keys, in the order the player presses them: each byte one character key
    // ("\r" is Enter, "\x1b" Esc, "\x03" Ctrl+C).
    GameHarness& type(std::string_view characters);
    GameHarness& press(Key key);
    // Keys pressed only after the program has dropped the keys typed ahead
    // (the fatal report's "Hit any key to return to system" does so): each
    // call makes one batch, released by one discard.
    GameHarness& typeAfterDiscard(std::string_view characters);

    // Files in the working directory.
    void writeFile(const std::string& name, const Bytes& bytes) const;
    void addDatabase(const DatabaseFixture& fixture, const std::string& name) const;
    bool fileExists(const std::string& name) const;
    Bytes readFile(const std::string& name) const;  // the test fails when it is missing
    const std::filesystem::path& directory() const { return directory_; }

    GameRun run();

    // Writes fixture as GAME, types "GAME", Enter, the space bar and keys, runs.
    GameRun playAdventure(const DatabaseFixture& fixture, std::string_view keys);

private:
    struct Batch {
        std::vector<Key> keys;
    };

    int width_;
    std::filesystem::path directory_;
    std::vector<Key> keys_;
    std::vector<Batch> later_;
};

// playAdventure in a harness of its own, for tests that need only the screen.
GameRun playAdventure(const DatabaseFixture& fixture, std::string_view keys, int width = 80);

}  // namespace quorvan::testing
