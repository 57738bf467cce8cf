#pragma once
// What map and words read: NAME.DAT and NAME.REF, and the names of the
// source they were built from when --source gives it (a source that does not
// build into them as they stand is reported, since its names could then be
// wrong); and the shape of their command lines.

#include <filesystem>
#include <map>
#include <optional>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "image/ImageReader.h"
#include "trace/TraceNames.h"

namespace quorvan::qdb {

// "COMMAND NAME" and options that each take a value, each given once.
struct CommandLine {
    std::string name;
    std::map<std::string, std::string> options;
};
std::optional<CommandLine> parseCommandLine(const std::vector<std::string>& args, const std::set<std::string>& known);

struct AdventureInput {
    std::filesystem::path base;
    std::optional<std::filesystem::path> source;  // as found (with .qdb added where that exists)
    ReadReport report;
    std::optional<TraceNames> names;                  // with a source
    std::vector<std::vector<std::string>> nounLines;  // the source's, in capitals
};

// Reads NAME (and --source); nothing after reporting why, with status the
// exit status to give then.
std::optional<AdventureInput> readAdventure(const CommandLine& line, std::ostream& err, int& status);

}  // namespace quorvan::qdb
