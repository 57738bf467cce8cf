#pragma once
// Graphviz's dot, found on PATH, drawing a DOT graph as SVG. Graphviz is
// optional: where it is not installed the caller keeps the DOT graph alone.

#include <optional>
#include <string>

namespace quorvan::qdb {

struct Drawing {
    std::optional<std::string> svg;  // nothing when dot is missing or failed
    bool notInstalled = false;       // no dot on PATH
    std::string error;               // why it failed otherwise
};

Drawing drawSvg(const std::string& dot);

}  // namespace quorvan::qdb
