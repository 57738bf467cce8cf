#pragma once
// qdb map NAME [--source SOURCE] [-o FILE.dot] [--svg FILE.svg]: the rooms
// and exits of NAME.DAT and NAME.REF as a Graphviz graph, NAME.dot beside
// them (or FILE.dot; "-o -" for standard output), and drawn as NAME.svg (or
// the -o file's name with .svg, or FILE.svg) where Graphviz's dot is
// installed. No output may be one of the inputs; the files are written all
// or nothing.

#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace quorvan::qdb {

// The whole command line, "map" first; nothing on a wrong one (the usage is
// the caller's to print).
std::optional<int> runMap(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace quorvan::qdb
