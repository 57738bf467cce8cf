#pragma once
// A console on the in-memory terminal, with helpers to read what it shows.

#include <gtest/gtest.h>

#include <string>

#include "console/Console.h"
#include "displays/MemoryTerminal.h"
#include "support/RuntimeFailure.h"

namespace quorvan::testing {

struct ConsoleBench {
    explicit ConsoleBench(int width = 80) : terminal(width), console(terminal) { console.setWidth(width); }

    // Row r without its trailing blanks.
    std::string row(int r) const {
        std::string text = console.screen().rowBytes(r);
        text.erase(text.find_last_not_of(' ') + 1);
        return text;
    }
    // The model cursor, column width + 1 included.
    std::pair<int, int> cursor() const { return {console.screen().row, console.screen().column}; }

    MemoryTerminal terminal;
    Console console;
};

// Fills rows 1..24 with "row N" and row 25 with "bottom".
inline void fillScreen(ConsoleBench& bench) {
    for (int r = 1; r <= 24; ++r) {
        bench.console.locate(r, 1);
        bench.console.printText("row " + std::to_string(r));
    }
    bench.console.locate(25, 1);
    bench.console.printText("bottom");
}

// Runs action and expects a RuntimeFailure with this number and location.
template <typename Action>
void expectFailure(Action action, int number, std::int32_t location) {
    try {
        action();
        ADD_FAILURE() << "no failure raised";
    } catch (const RuntimeFailure& failure) {
        EXPECT_EQ(failure.number(), number);
        EXPECT_EQ(failure.location(), location);
    }
}

}  // namespace quorvan::testing
