#pragma once
// The command line of qdb: build, check, dump. Kept out of main so that tests
// can run a command and see its output and exit status.

#include <ostream>
#include <string>
#include <vector>

namespace quorvan::qdb {

inline constexpr int EXIT_OK = 0;
inline constexpr int EXIT_FAULTS = 1;
inline constexpr int EXIT_UNREADABLE = 2;

int runCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace quorvan::qdb
