/*
 * Keeps the reset bytes, descriptors and terminal modes in variables of this file, so that a
 * signal handler can give the terminal back without preparing anything. restoreTerminalOn fills
 * them and installs the handler, which uses them at most once per arming; release puts the earlier
 * signal actions back. The armed flag decides whether the handler touches the terminal.
 */
#include "displays/FatalSignals.h"

#include <unistd.h>

#include <algorithm>
#include <array>
#include <csignal>
#include <cstring>

namespace quorvan::fatalSignals {

namespace {

constexpr std::array<int, 6> FATAL = {SIGQUIT, SIGABRT, SIGSEGV, SIGBUS, SIGFPE, SIGILL};

// Written before the handlers are armed and only read inside them.
std::array<char, 255> resetBuffer{};
std::size_t resetLength = 0;
int outputDescriptor = -1;
int terminalDescriptor = -1;
termios savedModes{};
volatile std::sig_atomic_t armed = 0;
// What the signals did before (a sanitizer's handlers, say), for release.
std::array<struct sigaction, FATAL.size()> previous{};
bool installed = false;

extern "C" void onFatalSignal(int signal) {
    if (armed != 0) {
        // Cleared first, so that another fatal signal during the write or tcsetattr goes straight
        // to raise.
        armed = 0;
        std::size_t done = 0;
        while (done < resetLength) {
            const ssize_t n = write(outputDescriptor, resetBuffer.data() + done, resetLength - done);
            if (n <= 0) break;
            done += static_cast<std::size_t>(n);
        }
        tcsetattr(terminalDescriptor, TCSANOW, &savedModes);
    }
    // The handler was reset on entry (SA_RESETHAND): this is the default action.
    raise(signal);
}

}  // namespace

void restoreTerminalOn(int output, std::string_view resetBytes, int terminal, const termios& saved) {
    armed = 0;
    resetLength = std::min(resetBytes.size(), resetBuffer.size());
    std::memcpy(resetBuffer.data(), resetBytes.data(), resetLength);
    outputDescriptor = output;
    terminalDescriptor = terminal;
    savedModes = saved;
    struct sigaction action {};
    action.sa_handler = onFatalSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = static_cast<int>(SA_RESETHAND | SA_NODEFER);
    for (std::size_t i = 0; i < FATAL.size(); ++i) {
        // On a second call without release the current action is already onFatalSignal, so
        // previous must keep what the first call saved.
        sigaction(FATAL[i], &action, installed ? nullptr : &previous[i]);
    }
    installed = true;
    armed = 1;
}

void release() {
    armed = 0;
    if (!installed) return;
    for (std::size_t i = 0; i < FATAL.size(); ++i) sigaction(FATAL[i], &previous[i], nullptr);
    installed = false;
}

}  // namespace quorvan::fatalSignals
