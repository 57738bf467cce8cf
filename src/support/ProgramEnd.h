#pragma once
// Thrown to end the program normally (exit status 0) from deep inside play:
// game over, a count mismatch, the Break key, the end of input, a terminating
// signal, or the end of the fatal report. Caught only by the program entry,
// which restores the terminal; open files close through RAII on the way out.

#include <exception>

namespace quorvan {

class ProgramEnd : public std::exception {
public:
    enum class Reason {
        GAME_OVER,       // token 47
        COUNT_MISMATCH,  // the loader found the data file disagreeing with the header
        BREAK,           // Ctrl+C or Ctrl+Break in the line editor; "*Break*" is printed
        FATAL_REPORT,    // the fatal report has been shown and its key pressed
        END_OF_INPUT,    // the keyboard (standard input) has ended
        SIGNAL,          // SIGTERM, SIGHUP or SIGINT (support/Termination.h)
    };

    explicit ProgramEnd(Reason reason) noexcept : reason_(reason) {}
    Reason reason() const noexcept { return reason_; }
    const char* what() const noexcept override { return "quorvan program end"; }

private:
    Reason reason_;
};

}  // namespace quorvan
