#pragma once
// qdb words NAME [--source SOURCE]: the vocabulary of NAME.DAT and NAME.REF
// on standard output (see words/WordsReport.h).

#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace quorvan::qdb {

// The whole command line, "words" first; nothing is written on a wrong one
// and the usage is the caller's to print (then the result is empty).
std::optional<int> runWords(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace quorvan::qdb
