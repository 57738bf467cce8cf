#pragma once
// "did you mean ...?" for a name that is not found: the one name of the
// right kind within a small edit distance of it.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quorvan::qdb {

// The edits (a letter inserted, removed, changed, or two neighbours
// swapped) that turn one word into the other.
int editDistance(std::string_view a, std::string_view b);

// The name closest to word, within about a third of its length (one edit at
// least); nothing when none is so close or two are equally close.
std::optional<std::string> closestName(std::string_view word, const std::vector<std::string>& names);

// " (did you mean 'NAME'?)" for the closest name, or nothing.
std::string didYouMean(std::string_view word, const std::vector<std::string>& names);

}  // namespace quorvan::qdb
