#pragma once
// The command line of qdb: build, check, dump. Kept out of main so that tests
// can run a command and see its output and exit status.

#include <ostream>
#include <string>
#include <vector>

#include "commands/ExitCodes.h"

namespace quorvan::qdb {

// The exit status is one of ExitCodes.h.
int runCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace quorvan::qdb
