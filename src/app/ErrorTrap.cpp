/*
 * Turns a RuntimeFailure into a report on the console, then either returns, so that play resumes,
 * or throws ProgramEnd. handle() reports and waits for a key: Enter returns to the caller, while
 * Esc goes through fatalReport(), as does a second failure raised on the way.
 */
#include "app/ErrorTrap.h"

#include <string>

#include "console/Key.h"
#include "support/ProgramEnd.h"

namespace quorvan {

void ErrorTrap::handle(const RuntimeFailure& failure) {
    // fatalReport() throws, so the steps below run only when armed and idle.
    if (!armed_ || handling_) fatalReport(failure);
    handling_ = true;
    try {
        report(failure);
        awaitDecision(failure);
    } catch (const RuntimeFailure& inner) {
        // A failure inside the trap's own steps cannot be trapped again.
        armed_ = false;
        fatalReport(inner);
    } catch (...) {
        // The ProgramEnd of the Esc path passes through here and goes on to the caller.
        handling_ = false;
        throw;
    }
    handling_ = false;
}

// Each piece is one item, so the console's fit rule may move any of them to
// the next row on a narrow screen.
void ErrorTrap::report(const RuntimeFailure& failure) {
    console_.printText("", true);
    console_.printText("<*** ERROR");
    console_.printNumber(failure.number());
    console_.printText("has occured in line");
    console_.printNumber(failure.location());
    console_.printText("***>", true);
    console_.printText("", true);
    console_.printText("Press ENTER to attempt recovery or ESC to stop run ");
}

void ErrorTrap::awaitDecision(const RuntimeFailure& failure) {
    const std::string enter(1, static_cast<char>(keys::ENTER));
    const std::string escape(1, static_cast<char>(keys::ESC));
    for (;;) {
        const std::string key = console_.waitKey();
        if (key == enter) return;
        if (key == escape) {
            armed_ = false;
            fatalReport(failure);
        }
        console_.beep();
    }
}

void ErrorTrap::fatalReport(const RuntimeFailure& failure) {
    console_.printText("", true);
    const std::string place = " in " + std::to_string(failure.location());
    console_.printText(std::string(failureMessage(failure.number())) + place, true);
    closingPrompt();
    throw ProgramEnd(ProgramEnd::Reason::FATAL_REPORT);
}

void ErrorTrap::closingPrompt() {
    // In column 1 the row is still free, and a line end would leave it blank.
    if (console_.screen().column != 1) console_.printText("", true);
    console_.printText("Hit any key to return to system");
    // Without this, a key typed ahead would answer the prompt before it could be read.
    console_.discardTypedKeys();
    console_.waitKey();
    console_.printText("", true);
}

}  // namespace quorvan
