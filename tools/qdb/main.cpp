// qdb: builds, checks and dumps adventure databases.
#include <iostream>

#include "Commands.h"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    return quorvan::qdb::runCommand(args, std::cout, std::cerr);
}
