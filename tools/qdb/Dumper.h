#pragma once
// qdb dump: the source of a database. Built again it gives the same files
// for every database qdb built, and files that play the same for any other
// that loads. Names are made from the names the database shows; what no
// name can express is written raw.

#include <optional>
#include <string>

#include "ImageIO.h"

namespace quorvan::qdb {

// The source, or nothing with the reason in error (a database that does not
// load cannot be dumped).
std::optional<std::string> dumpSource(const ReadReport& report, const std::string& title, std::string& error);

}  // namespace quorvan::qdb
