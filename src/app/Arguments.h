#pragma once
// The command line: how the screen is shown, and the two questions a
// program answers without starting. Nothing here changes the game; any other
// argument is ignored.

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "support/Version.h"

namespace quorvan {

struct Arguments {
    bool help = false;     // --help: print HELP_TEXT and exit
    bool version = false;  // --version: print VERSION_TEXT and exit
    bool plain = false;    // --plain: the plain stream on a terminal too
    bool json = false;     // --json: the JSON display for programs that play
    // --transcript FILE (or --transcript=FILE): the running text also goes to
    // FILE; empty when the name is missing.
    std::optional<std::string> transcript;

    static Arguments parse(std::span<const char* const> arguments);
};

inline constexpr std::string_view VERSION_TEXT = "quorvan " QUORVAN_VERSION "\n";

inline constexpr std::string_view HELP_TEXT =
    "Usage: quorvan [--plain | --json] [--transcript FILE] | --help | --version\n"
    "Plays a text adventure from the current directory: type its name (the\n"
    "NAME of NAME.DAT and NAME.REF) at the \"Adventure name\" prompt.\n"
    "\n"
    "  --plain    write the game as a plain stream of lines, also on a\n"
    "             terminal (for screen readers and Braille displays)\n"
    "  --json     play through JSON lines on standard input and output, for\n"
    "             programs that play (see quorvan(6))\n"
    "  --transcript FILE\n"
    "             append the game's running text to FILE as it plays, as\n"
    "             the plain stream writes it\n"
    "  --help     print this text and exit\n"
    "  --version  print the version and exit\n"
    "\n"
    "On a terminal of at least 80 (or 40) columns and 25 rows the game's\n"
    "screen is shown as it is; from 10 to 24 rows, the status line stays on\n"
    "the last row and the rows above follow the text. With standard input or\n"
    "output not a terminal, the game is a plain stream (see quorvan(6)).\n";

}  // namespace quorvan
