#pragma once
// qdb as a program: a command whose output goes to a descriptor (standard
// output) through a stream that notices every failed write, and the close
// of that descriptor checked too, so that a full disk or a broken pipe is
// never taken for success.

#include <ostream>
#include <string>
#include <vector>

namespace quorvan::qdb {

// Runs the command with its output written to out, which it closes at the
// end. A write or the close that fails is a message on err naming the
// reason, and status 2 (EXIT_UNREADABLE), whatever the command's own was.
int runProgram(const std::vector<std::string>& args, int out, std::ostream& err);

}  // namespace quorvan::qdb
