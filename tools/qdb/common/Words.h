#pragma once
// The spelling of words in sources and on the command line: the letters a-z
// and A-Z folded, and whole integers.

#include <optional>
#include <string>

namespace quorvan::qdb {

std::string lowerCase(std::string text);
std::string upperCase(std::string text);
// A decimal integer with an optional sign and nothing else; nothing otherwise.
std::optional<int> parseInteger(const std::string& text);

}  // namespace quorvan::qdb
