// The back end for this process: the real terminal when both standard input
// and standard output are terminals, the plain stream otherwise.

#include <unistd.h>

#include <csignal>

#include "console/CursesTerminal.h"
#include "console/SignalWatch.h"
#include "console/StreamTerminal.h"
#include "console/Terminal.h"

namespace quorvan {

std::unique_ptr<Terminal> openTerminal() {
    if (isatty(STDIN_FILENO) && isatty(STDOUT_FILENO)) {
        if (auto terminal = CursesTerminal::open()) return terminal;
    }
    // A reader that goes away must not kill the run; output is then dropped.
    std::signal(SIGPIPE, SIG_IGN);
    signalWatch::watchTermination();
    return std::make_unique<StreamTerminal>(STDIN_FILENO, STDOUT_FILENO);
}

}  // namespace quorvan
