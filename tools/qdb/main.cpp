// qdb: builds, checks and dumps adventure databases.
#include <csignal>
#include <iostream>

#include "commands/Commands.h"

int main(int argc, char** argv) {
    // A file-size limit makes a write fail with EFBIG, reported like any
    // other write failure, instead of ending qdb with the files half made.
    std::signal(SIGXFSZ, SIG_IGN);
    std::vector<std::string> args(argv + 1, argv + argc);
    return quorvan::qdb::runCommand(args, std::cout, std::cerr);
}
