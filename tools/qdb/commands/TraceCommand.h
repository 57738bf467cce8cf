#pragma once
// qdb trace NAME [--source FILE.qdb] [-o FILE] [--quiet] < keys: plays NAME.DAT and
// NAME.REF through the interpreter's own start-up, turn cycle and plain
// stream, with the keys of a walkthrough, and writes the trace among the
// transcript (or to FILE). qdb answers the "Adventure name " prompt with NAME
// itself; the keys are those of a walkthrough for quorvan (a name line
// before the space bar is passed over by the wait for it).

#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace quorvan::qdb {

struct TraceRequest {
    std::filesystem::path base;                  // NAME, possibly with a folder
    std::optional<std::filesystem::path> source;  // --source FILE.qdb
    std::optional<std::filesystem::path> output;  // -o FILE
    bool quiet = false;                           // --quiet: no failed clauses, no places
};

// The request of the arguments after "trace", or nothing when they are wrong.
std::optional<TraceRequest> parseTraceArguments(const std::vector<std::string>& args);

// Reads the keys from the descriptor keys; the transcript goes to out.
int runTrace(const TraceRequest& request, int keys, std::ostream& out, std::ostream& err);

}  // namespace quorvan::qdb
