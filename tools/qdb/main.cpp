// qdb: builds, checks, dumps and traces adventure databases.
#include <unistd.h>

#include <csignal>
#include <iostream>

#include "commands/Program.h"
#include "files/Interruption.h"

int main(int argc, char** argv) {
    // A file-size limit makes a write fail with EFBIG, reported like any
    // other write failure, instead of ending qdb with the files half made.
    std::signal(SIGXFSZ, SIG_IGN);
    const std::vector<std::string> args(argv + 1, argv + argc);
    const int status = quorvan::qdb::runProgram(args, STDOUT_FILENO, std::cerr);
    // A signal that came while files were replaced ends qdb now that they are whole.
    quorvan::qdb::endIfInterrupted();
    return status;
}
