// The error trap on its own, over a console on the memory terminal: the
// report's items and their fit, the keys of the recovery prompt, the fatal
// report and the states in which a failure is not trapped.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "app/ErrorTrap.h"
#include "console/Console.h"
#include "displays/MemoryTerminal.h"
#include "support/ProgramEnd.h"
#include "support/RuntimeFailure.h"

namespace quorvan::testing {
namespace {

struct TrapBench {
    explicit TrapBench(int width = 80) : terminal(width), console(terminal), trap(console) {
        console.setWidth(width);
        console.clearScreen();
    }

    std::string row(int r) const {
        std::string text = console.screen().rowBytes(r);
        text.erase(text.find_last_not_of(' ') + 1);
        return text;
    }
    std::vector<std::string> rows(int from, int to) const {
        std::vector<std::string> result;
        for (int r = from; r <= to; ++r) result.push_back(row(r));
        return result;
    }

    // Guards a failure (5 at 120 unless told otherwise); returns how the
    // program would end, or nothing when the trap resumed.
    std::optional<ProgramEnd::Reason> fail(int number = 5, std::int32_t location = 120) {
        try {
            trap.guard([&] { raiseFailure(number, location); });
        } catch (const ProgramEnd& end) {
            return end.reason();
        }
        return std::nullopt;
    }

    MemoryTerminal terminal;
    Console console;
    ErrorTrap trap;
};

TEST(ErrorTrap, ReportOnEightyColumns) {
    TrapBench bench;
    bench.trap.arm();
    bench.terminal.type("\r");
    EXPECT_EQ(bench.fail(), std::nullopt);
    const std::vector<std::string> expected = {
        "",
        "<*** ERROR 5 has occured in line 120 ***>",
        "",
        "Press ENTER to attempt recovery or ESC to stop run",
        "",
    };
    EXPECT_EQ(bench.rows(1, 5), expected);
    EXPECT_EQ(bench.console.screen().rowBytes(4).substr(47, 4), "run ");
    EXPECT_EQ(bench.console.cursorRow(), 4);
    EXPECT_EQ(bench.console.cursorColumn(), 52);
    EXPECT_EQ(bench.terminal.beeps(), 0);
}

TEST(ErrorTrap, ReportItemsMoveToTheNextRowOnFortyColumns) {
    TrapBench bench(40);
    bench.console.printText("Some text");  // step 1 only ends this row
    bench.trap.arm();
    bench.terminal.type("\r");
    EXPECT_EQ(bench.fail(), std::nullopt);
    const std::vector<std::string> expected = {
        "Some text",
        "<*** ERROR 5 has occured in line 120",
        "***>",
        "",
        "Press ENTER to attempt recovery or ESC t",  // longer than a row: broken at the edge
        "o stop run",
    };
    EXPECT_EQ(bench.rows(1, 6), expected);
    EXPECT_EQ(bench.console.cursorRow(), 6);
    EXPECT_EQ(bench.console.cursorColumn(), 12);
}

TEST(ErrorTrap, NegativeLocationUsesThePrintedNumberForm) {
    TrapBench bench;
    bench.trap.arm();
    bench.terminal.type("\r");
    bench.fail(63, -7);
    EXPECT_EQ(bench.row(2), "<*** ERROR 63 has occured in line-7 ***>");
}

TEST(ErrorTrap, OtherKeysBeepUntilEnter) {
    TrapBench bench;
    bench.trap.arm();
    bench.terminal.type("q ");
    bench.terminal.press(Key::extended(keys::SCAN_UP));
    bench.terminal.type("\r");
    EXPECT_EQ(bench.fail(), std::nullopt);
    EXPECT_EQ(bench.terminal.beeps(), 3);
    EXPECT_EQ(bench.row(4), "Press ENTER to attempt recovery or ESC to stop run");
    EXPECT_EQ(bench.row(5), "");
    EXPECT_EQ(bench.console.cursorColumn(), 52);
}

TEST(ErrorTrap, KeysTypedBeforeTheFailureAreReadFirst) {
    TrapBench bench;
    bench.trap.arm();
    bench.terminal.type("\r\x1b");  // Enter was waiting; Esc stays for later
    EXPECT_EQ(bench.fail(), std::nullopt);
    EXPECT_EQ(bench.terminal.keysWaiting(), 1U);
}

TEST(ErrorTrap, StaysArmedAfterARecovery) {
    TrapBench bench;
    bench.trap.arm();
    bench.terminal.type("\r\r");
    EXPECT_EQ(bench.fail(5, 120), std::nullopt);
    EXPECT_EQ(bench.fail(62, 251), std::nullopt);
    EXPECT_TRUE(bench.trap.armed());
    // The second report follows the first prompt's row.
    EXPECT_EQ(bench.row(4), "Press ENTER to attempt recovery or ESC to stop run");
    EXPECT_EQ(bench.row(5), "<*** ERROR 62 has occured in line 251 ***>");
    EXPECT_EQ(bench.row(7), "Press ENTER to attempt recovery or ESC to stop run");
}

TEST(ErrorTrap, EscGivesTheFatalReportOfTheSameFailure) {
    TrapBench bench;
    bench.trap.arm();
    bench.terminal.type("\x1b");
    // No key after the discard: the wait for one ends the input.
    EXPECT_EQ(bench.fail(53, 250), ProgramEnd::Reason::END_OF_INPUT);
    EXPECT_FALSE(bench.trap.armed());
    EXPECT_EQ(bench.row(5), "File not found in 250");
    EXPECT_EQ(bench.row(6), "Hit any key to return to system");
    EXPECT_EQ(bench.console.cursorRow(), 6);
    EXPECT_EQ(bench.console.cursorColumn(), 32);
}

TEST(ErrorTrap, FatalReportDropsTypedKeysAndEndsAfterOneKey) {
    TrapBench bench;
    bench.terminal.type("abc");  // typed ahead: dropped, so the wait finds no key
    EXPECT_EQ(bench.fail(), ProgramEnd::Reason::END_OF_INPUT);
    EXPECT_EQ(bench.terminal.keysWaiting(), 0U);
}

TEST(ErrorTrap, UnarmedFailureGoesStraightToTheFatalReport) {
    struct Case {
        int number;
        std::string message;
    };
    const std::vector<Case> cases = {
        {5, "Illegal function call"},   {6, "Overflow"},          {53, "File not found"},
        {55, "File already open"},      {61, "Disk full"},        {62, "Input past end of file"},
        {63, "Bad record number"},      {64, "Bad file name"},    {76, "Path not found"},
    };
    for (const Case& c : cases) {
        TrapBench bench;
        EXPECT_EQ(bench.fail(c.number, 300), ProgramEnd::Reason::END_OF_INPUT);
        // Step 1's line end at column 1 leaves row 1 empty.
        EXPECT_EQ(bench.rows(1, 3), (std::vector<std::string>{"", c.message + " in 300",
                                                              "Hit any key to return to system"}))
            << c.number;
    }
}

TEST(ErrorTrap, DisarmedTrapNoLongerRecovers) {
    TrapBench bench;
    bench.trap.arm();
    bench.trap.disarm();
    bench.terminal.type("\r");
    EXPECT_EQ(bench.fail(), ProgramEnd::Reason::END_OF_INPUT);
    EXPECT_EQ(bench.row(2), "Illegal function call in 120");
}

TEST(ErrorTrap, ClosingPromptStartsOnALaterRow) {
    TrapBench bench;
    bench.console.printText("Adventure name CAS*Break*");
    bench.terminal.type("x");
    EXPECT_THROW(bench.trap.closingPrompt(), ProgramEnd);  // "x" was typed ahead and dropped
    EXPECT_EQ(bench.row(1), "Adventure name CAS*Break*");
    EXPECT_EQ(bench.row(2), "Hit any key to return to system");
}

}  // namespace
}  // namespace quorvan::testing
