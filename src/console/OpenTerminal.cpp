// The back end for this process: the real terminal when both standard input
// and standard output are terminals, the plain stream otherwise.

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>

#include "console/CursesTerminal.h"
#include "console/SignalWatch.h"
#include "console/StreamTerminal.h"
#include "console/Terminal.h"

namespace quorvan {

namespace {

// A standard descriptor the parent closed would be handed to the next file
// opened (the signal watch's pipe, the data file) and read as the keyboard;
// /dev/null in its place makes a closed input an ended one.
void fillClosedStandardDescriptors() {
    for (int fd = STDIN_FILENO; fd <= STDERR_FILENO; ++fd) {
        if (fcntl(fd, F_GETFD) >= 0 || errno != EBADF) continue;
        const int opened = open("/dev/null", fd == STDIN_FILENO ? O_RDONLY : O_WRONLY);
        if (opened >= 0 && opened != fd) {
            dup2(opened, fd);
            close(opened);
        }
    }
}

}  // namespace

std::unique_ptr<Terminal> openTerminal() {
    fillClosedStandardDescriptors();
    if (isatty(STDIN_FILENO) && isatty(STDOUT_FILENO)) {
        if (auto terminal = CursesTerminal::open()) return terminal;
    }
    // A reader that goes away must not kill the run; output is then dropped.
    std::signal(SIGPIPE, SIG_IGN);
    signalWatch::watchTermination();
    return std::make_unique<StreamTerminal>(STDIN_FILENO, STDOUT_FILENO);
}

}  // namespace quorvan
