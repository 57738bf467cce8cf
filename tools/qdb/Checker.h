#pragma once
// qdb check: every fault of a database that the interpreter would meet in
// play, one sentence each.

#include <string>
#include <vector>

#include "ImageIO.h"

namespace quorvan::qdb {

std::vector<std::string> checkDatabase(const ReadReport& report);

}  // namespace quorvan::qdb
