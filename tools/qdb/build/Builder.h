#pragma once
// Turns a parsed Adventure into the bytes of its database: numbers every
// room, object, message, counter, flag and word, lays the texts out in
// records, and refuses whatever the interpreter could not load or would
// misread.

#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "common/Diagnostics.h"
#include "image/Image.h"
#include "source/Adventure.h"

namespace quorvan::qdb {

// Record 1 of every text file qdb builds.
inline constexpr const char* SIGNATURE = "qdb adventure database 1";

// The numbers a build gave the names of its source, by name.
struct BuiltNumbers {
    std::map<std::string, int> rooms, objects, messages, counters, flags;
};

// With the source the adventure was parsed from, a database that builds gets
// its warnings too; numbers, when given, receives the numbers of the names.
std::optional<Image> buildImage(const Adventure& adventure, Diagnostics& diagnostics, std::string_view source = {},
                                BuiltNumbers* numbers = nullptr);
// Parses and builds in one step, with the warnings.
std::optional<Image> buildSource(const std::string& source, Diagnostics& diagnostics);

}  // namespace quorvan::qdb
