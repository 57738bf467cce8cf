/*
 * Swaps the handlers of three signals for one that only notes the signal, for as long as a
 * SignalsDeferred lives, and lets the noted signal be raised afterwards.
 */
#include "files/Interruption.h"

#include <array>
#include <csignal>

#include "support/Termination.h"

namespace quorvan::qdb {
namespace {

constexpr std::array<int, 3> DEFERRED = {SIGTERM, SIGINT, SIGHUP};

volatile std::sig_atomic_t caught = 0;
// Shared by every SignalsDeferred, so only one may live at a time: a second would save record
// itself as the handler to restore.
std::array<struct sigaction, DEFERRED.size()> previous{};

void record(int signal) {
    caught = signal;
    termination::request();
}

}  // namespace

SignalsDeferred::SignalsDeferred() {
    struct sigaction action {};
    action.sa_handler = record;
    sigemptyset(&action.sa_mask);
    // All three are blocked while record runs, so none of them interrupts the handling of another.
    for (const int signal : DEFERRED) sigaddset(&action.sa_mask, signal);
    // No SA_RESTART: a wait for the pair's lock returns, and is given up.
    action.sa_flags = 0;
    for (std::size_t i = 0; i < DEFERRED.size(); ++i) {
        sigaction(DEFERRED[i], nullptr, &previous[i]);
        // A signal ignored already (nohup) stays ignored.
        if (previous[i].sa_handler != SIG_IGN) sigaction(DEFERRED[i], &action, nullptr);
    }
}

SignalsDeferred::~SignalsDeferred() {
    for (std::size_t i = 0; i < DEFERRED.size(); ++i) sigaction(DEFERRED[i], &previous[i], nullptr);
}

int deferredSignal() noexcept { return caught; }

void endIfInterrupted() {
    const int signal = caught;
    if (signal == 0) return;
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}

}  // namespace quorvan::qdb
