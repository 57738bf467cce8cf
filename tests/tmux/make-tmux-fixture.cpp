// Writes the small adventure the real-terminal tests play: SYMBOLS.DAT and
// SYMBOLS.REF in the directory given. Its introduction holds bytes whose code
// page 437 symbols only a real terminal can show.

#include <exception>
#include <iostream>

#include "support/DatabaseFixture.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: make-tmux-fixture DIRECTORY\n";
        return 2;
    }
    quorvan::testing::DatabaseFixture fixture;
    // Smiling face, heart, note, light shade, full block, then the last item.
    fixture.introduction = "\"Symbols \x01\x03\x0e\xb0\xdb here.\xFF\"\r\n";
    fixture.rooms.push_back({{0, 0, 0, 0, 0, 0}, "Vault", "A quiet vault."});
    try {
        fixture.writeTo(argv[1], "SYMBOLS");
    } catch (const std::exception& error) {
        std::cerr << "make-tmux-fixture: " << error.what() << '\n';
        return 1;
    }
    return 0;
}
