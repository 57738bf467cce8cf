#include "displays/SignalWatch.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>

#include "support/Termination.h"

namespace quorvan::signalWatch {

namespace {

volatile std::sig_atomic_t resized = 0;
int wakePipe[2] = {-1, -1};

void wake() {
    const int saved = errno;
    if (wakePipe[1] >= 0) {
        const char byte = 0;
        [[maybe_unused]] const ssize_t written = write(wakePipe[1], &byte, 1);
    }
    errno = saved;
}

extern "C" void onTermination(int) {
    termination::request();
    wake();
}

extern "C" void onResize(int) {
    resized = 1;
    wake();
}

void openWakePipe() {
    if (wakePipe[0] >= 0) return;
    if (pipe(wakePipe) != 0) {
        wakePipe[0] = wakePipe[1] = -1;
        return;
    }
    for (int fd : wakePipe) {
        fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
        fcntl(fd, F_SETFD, FD_CLOEXEC);
    }
}

// No SA_RESTART: a blocked read returns at once with EINTR.
void install(int signal, void (*handler)(int)) {
    struct sigaction action {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    action.sa_flags = 0;
    sigaction(signal, &action, nullptr);
}

}  // namespace

void watchTermination() {
    static bool installed = false;
    if (installed) return;
    installed = true;
    openWakePipe();
    install(SIGTERM, onTermination);
    install(SIGHUP, onTermination);
    // Only another process sends it to a terminal in raw mode; in the plain
    // stream it is the keyboard's Ctrl+C. Either way the run ends as for
    // SIGTERM, not with the default death and a status other than 0.
    install(SIGINT, onTermination);
}

void watchResize() {
    static bool installed = false;
    if (installed) return;
    installed = true;
    openWakePipe();
    install(SIGWINCH, onResize);
}

int wakeDescriptor() { return wakePipe[0]; }

void drainWake() {
    if (wakePipe[0] < 0) return;
    char buffer[64];
    while (read(wakePipe[0], buffer, sizeof buffer) > 0) {
    }
}

bool terminationRequested() { return termination::requested(); }

bool takeResize() {
    if (resized == 0) return false;
    resized = 0;
    return true;
}

}  // namespace quorvan::signalWatch
