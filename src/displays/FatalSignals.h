#pragma once
// A terminal left raw by a program that died is unusable until the player
// types a blind `reset`. While a back end has the terminal in a mode of its
// own, the fatal signals (SIGQUIT, SIGABRT, SIGSEGV, SIGBUS, SIGFPE, SIGILL)
// first give it back: the reset bytes prepared beforehand are written with
// write(2) and the saved terminal modes set again with tcsetattr, both safe
// inside a signal handler; then the signal takes its default action (the
// process ends as it would have, core and exit status included).

#include <string_view>
#include <termios.h>

namespace quorvan::fatalSignals {

// Arms the handlers. resetBytes go to output (at most 255 bytes are kept);
// saved is restored on terminal. Replaces what an earlier call armed.
void restoreTerminalOn(int output, std::string_view resetBytes, int terminal, const termios& saved);

// The terminal is the player's again: the signals need nothing more.
void release();

}  // namespace quorvan::fatalSignals
