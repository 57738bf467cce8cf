#pragma once
// Reads the source language into an Adventure. Each declaration starts at the
// beginning of a line with its keyword; the indented lines below it belong to
// it. Faults go to the Diagnostics; the parse goes on where it can.

#include <string>

#include "common/Diagnostics.h"
#include "source/Adventure.h"

namespace quorvan::qdb {

// The Adventure's programs are views into source, which must outlive it.
Adventure parseSource(const std::string& source, Diagnostics& diagnostics);

}  // namespace quorvan::qdb
