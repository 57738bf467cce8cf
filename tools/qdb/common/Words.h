#pragma once
// The spelling of words in sources and on the command line: the letters a-z
// and A-Z folded, and whole integers.

#include <optional>
#include <string>
#include <string_view>

namespace quorvan::qdb {

std::string lowerCase(std::string text);
// text as a message quotes it: whole up to 60 bytes, else its first 60 and "...".
std::string shortened(std::string_view text);
// Whether text is lower, a word in lower case, in any letter case (with no copy made).
bool isWordInAnyCase(std::string_view text, std::string_view lower) noexcept;
std::string upperCase(std::string text);
// A decimal integer with an optional sign and nothing else; nothing otherwise.
std::optional<int> parseInteger(const std::string& text);

}  // namespace quorvan::qdb
