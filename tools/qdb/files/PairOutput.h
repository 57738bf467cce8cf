#pragma once
// BASE.DAT and BASE.REF written as one pair (database/PairReplacement.h):
// a build holds the pair's lock from before its first temporary file to
// after its last rename, so builds of one name wait for each other and
// remove only what a killed one left; a signal before the new files are
// complete undoes the replacement, one after finishes it first.

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "database/PairReplacement.h"
#include "support/Bytes.h"

namespace quorvan::qdb {

// Where notes go that are no failure: that the build waits for another, or
// that it found an interrupted one and made the pair whole.
using Say = std::function<void(const std::string&)>;

// Replaces both files, or neither; the reason when nothing was replaced.
std::optional<std::string> replacePair(const std::filesystem::path& base, const Bytes& data, const Bytes& text,
                                       const Say& say);

// What a command says when it found an interrupted replacement of base:
// empty for NONE.
std::string pairNote(const std::filesystem::path& base, const PairResult& result);

}  // namespace quorvan::qdb
