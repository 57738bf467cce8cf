#pragma once
// qdb test: each KEYS file played against the adventure and judged, each
// failing test shown by its first finding, then "N passed, M failed". With
// update, each KEYS.expected is written anew from its play, all or nothing,
// where nothing else fails.

#include <filesystem>
#include <ostream>
#include <vector>

#include "image/DatabaseFiles.h"

namespace quorvan::qdb {

struct TestTally {
    int passed = 0;
    int failed = 0;
    int unreadable = 0;  // KEYS files, kept transcripts or plays that could not be read or written
};

// The findings go to out, the reasons a file cannot be read or written to err.
TestTally runWalkthroughTests(const DatabaseFiles& adventure, const std::vector<std::filesystem::path>& keysFiles,
                              bool update, std::ostream& out, std::ostream& err);

// The kept transcript of a KEYS file.
std::filesystem::path expectedFileOf(const std::filesystem::path& keys);

}  // namespace quorvan::qdb
