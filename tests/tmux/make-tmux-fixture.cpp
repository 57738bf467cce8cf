// The small adventure the real-terminal tests play, and the screens they
// expect of it.
//
//   make-tmux-fixture DIRECTORY
//       writes SYMBOLS.DAT and SYMBOLS.REF there. Its introduction holds
//       bytes whose code page 437 symbols only a real terminal can show; ZAP
//       fails (object 0) and END ends the game.
//   make-tmux-fixture --screen COLUMNS ROWS KEYS [KEYS_AFTER_DISCARD]
//       plays KEYS (bytes, "\r" for Enter) on the in-memory terminal and
//       prints what a terminal of that size should show when the keys have
//       run out or the program has ended: one line per terminal row (at most
//       25), then "CURSOR row,column" counted from 0 as tmux counts.

#include <exception>
#include <iostream>
#include <string>

#include "displays/CodePage437.h"
#include "displays/ScreenWindow.h"
#include "support/DatabaseFixture.h"
#include "support/GameHarness.h"
#include "support/TokenPrograms.h"

namespace {

using quorvan::testing::DatabaseFixture;
using quorvan::testing::program;

DatabaseFixture symbolsAdventure() {
    DatabaseFixture fixture;
    // Smiling face, heart, note, light shade, full block, then the last item.
    fixture.introduction = "\"Symbols \x01\x03\x0e\xb0\xdb here.\xFF\"\r\n";
    fixture.rooms.push_back({{0, 0, 0, 0, 0, 0}, "Vault", "A quiet vault."});
    fixture.verbs = {"", "", "", "ZAP", "END"};
    fixture.nounsPerVerb = 2;
    fixture.programs[{4, 1}] = program({"carried", 0});  // object 0: failure 5
    fixture.programs[{5, 1}] = program({"game-over", 0});
    return fixture;
}

int printScreen(int columns, int rows, const std::string& keys, const std::string& later) {
    quorvan::testing::GameHarness game(columns >= 80 ? 80 : 40);
    game.addDatabase(symbolsAdventure(), "SYMBOLS");
    game.type(keys);
    if (!later.empty()) game.typeAfterDiscard(later);
    const quorvan::testing::GameRun run = game.run();
    const quorvan::ScreenWindow window = quorvan::ScreenWindow::of(run.screen, rows, columns);
    for (int line = 0; line < std::min(rows, quorvan::Screen::ROWS); ++line) {
        const int row = window.modelRow(line);
        std::string text;
        for (int column = 1; row != 0 && column <= run.screen.width; ++column) {
            text += quorvan::codePage437Utf8(run.screen.at(row, column).byte);
        }
        text.erase(text.find_last_not_of(' ') + 1);
        std::cout << text << '\n';
    }
    std::cout << "CURSOR " << window.cursorRow(run.screen) << ',' << quorvan::ScreenWindow::cursorColumn(run.screen)
              << '\n';
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    try {
        if (argc >= 5 && std::string(argv[1]) == "--screen") {
            return printScreen(std::stoi(argv[2]), std::stoi(argv[3]), argv[4], argc > 5 ? argv[5] : "");
        }
        if (argc != 2) {
            std::cerr << "usage: make-tmux-fixture DIRECTORY | --screen COLUMNS ROWS KEYS [KEYS_AFTER_DISCARD]\n";
            return 2;
        }
        symbolsAdventure().writeTo(argv[1], "SYMBOLS");
    } catch (const std::exception& error) {
        std::cerr << "make-tmux-fixture: " << error.what() << '\n';
        return 1;
    }
    return 0;
}
