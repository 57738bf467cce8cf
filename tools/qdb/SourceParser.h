#pragma once
// Reads the source language into an Adventure. Each declaration starts at the
// beginning of a line with its keyword; the indented lines below it belong to
// it. Faults go to the Diagnostics; the parse goes on where it can.

#include <optional>
#include <string>

#include "Adventure.h"
#include "Diagnostics.h"

namespace quorvan::qdb {

Adventure parseSource(const std::string& source, Diagnostics& diagnostics);

std::optional<int> parseInteger(const std::string& text);
std::string lowerCase(std::string text);
std::string upperCase(std::string text);

}  // namespace quorvan::qdb
