#pragma once
// qdb check: every fault of a database that the interpreter would meet in
// play, one sentence each.

#include <string>
#include <vector>

#include "image/ImageReader.h"

namespace quorvan::qdb {

std::vector<std::string> checkDatabase(const ReadReport& report);

// One line on what was checked: the rooms, objects, messages, action programs
// and auto actions, the text records in use of those a pointer can reach,
// and how many faults were found.
std::string checkSummary(const ReadReport& report, std::size_t faults);

}  // namespace quorvan::qdb
