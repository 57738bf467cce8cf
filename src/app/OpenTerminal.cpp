#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <utility>

#include "app/OpenTerminal.h"
#include "displays/CursesTerminal.h"
#include "displays/SignalWatch.h"
#include "displays/StreamTerminal.h"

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

Display openDisplay(bool plain) {
    fillClosedStandardDescriptors();
    if (!plain && isatty(STDIN_FILENO) && isatty(STDOUT_FILENO)) {
        if (auto terminal = CursesTerminal::open()) return Display{std::move(terminal), nullptr};
    }
    // A reader that goes away must not kill the run; output is then dropped.
    std::signal(SIGPIPE, SIG_IGN);
    signalWatch::watchTermination();
    auto stream = std::make_unique<StreamTerminal>(STDIN_FILENO, STDOUT_FILENO);
    TranscriptReader* reader = stream.get();
    return Display{std::move(stream), reader};
}

std::unique_ptr<JsonTerminal> openJsonDisplay() {
    fillClosedStandardDescriptors();
    std::signal(SIGPIPE, SIG_IGN);
    signalWatch::watchTermination();
    return std::make_unique<JsonTerminal>(descriptorInput(STDIN_FILENO), STDOUT_FILENO);
}

}  // namespace quorvan
