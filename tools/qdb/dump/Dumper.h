#pragma once
// qdb dump: the source of a database. Built again it gives the same files
// for every database qdb built, and files that play the same for any other
// that loads. Names are made from the names the database shows; what no
// name can express is written raw.

#include <optional>
#include <ostream>
#include <string>

#include "image/ImageReader.h"

namespace quorvan::qdb {

// The source, or nothing with the reason in error (a database that does not
// load cannot be dumped).
std::optional<std::string> dumpSource(const ReadReport& report, const std::string& title, std::string& error);
// The same written to out as it is made, so that a long source is never held
// whole; false, with nothing written, when it cannot be dumped.
bool dumpSource(const ReadReport& report, const std::string& title, std::ostream& out, std::string& error);

}  // namespace quorvan::qdb
