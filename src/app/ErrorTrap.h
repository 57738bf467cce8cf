#pragma once
// The one place that catches run-time failures. While armed and idle it
// reports a failure, then lets the player resume play (Enter) or stop (Esc);
// otherwise a failure ends the program with the fatal report.

#include <optional>
#include <utility>

#include "console/Console.h"
#include "support/RuntimeFailure.h"

namespace quorvan {

class ErrorTrap {
public:
    explicit ErrorTrap(Console& console) : console_(console) {}

    void arm() noexcept { armed_ = true; }
    void disarm() noexcept { armed_ = false; }
    bool armed() const noexcept { return armed_; }

    // Runs work. A failure raised inside it is handled here: the call returns
    // when the player chose to resume (the caller then goes on to the
    // description step) and throws ProgramEnd when the program is to end.
    template <typename Work>
    void guard(Work&& work) {
        try {
            std::forward<Work>(work)();
        } catch (const RuntimeFailure& failure) {
            handle(failure);
        }
    }

    // Runs work that is refused whole when it fails, such as a game handed in
    // by a program that plays: the failure comes back instead of being
    // reported, and play goes on where it stood.
    template <typename Work>
    static std::optional<RuntimeFailure> attempt(Work&& work) {
        try {
            std::forward<Work>(work)();
        } catch (const RuntimeFailure& failure) {
            return failure;
        }
        return std::nullopt;
    }

    // The report and the recovery prompt for one failure; returns on Enter.
    // Unarmed, or already handling one, it gives the fatal report instead.
    void handle(const RuntimeFailure& failure);

    // The program's last output after a failure: the message and its place,
    // then the closing prompt; throws ProgramEnd(FATAL_REPORT).
    [[noreturn]] void fatalReport(const RuntimeFailure& failure);

    // "Hit any key to return to system" on a later row, one key, a line end.
    // Also what follows "*Break*".
    void closingPrompt();

private:
    void report(const RuntimeFailure& failure);
    void awaitDecision(const RuntimeFailure& failure);

    Console& console_;
    bool armed_ = false;
    bool handling_ = false;
};

}  // namespace quorvan
