#pragma once
// Where each program of a database stands in its source: for every auto
// action and action entry the steps as the source writes them, each with the
// offset of its first byte in the built program and its line. The trace
// gives a clause's line and spells its tokens from them.

#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "common/Diagnostics.h"
#include "source/Adventure.h"
#include "tokens/ParsedCommand.h"

namespace quorvan::qdb {

struct SourceStep {
    std::size_t offset = 0;  // of its first byte in the program
    ProgramStep step;        // its line, and its arguments as written
};
using SourceSteps = std::vector<SourceStep>;

// The step whose bytes begin at offset, or nullptr.
const SourceStep* stepAt(const SourceSteps& steps, std::size_t offset);

class SourcePrograms {
public:
    // The programs of a source that builds (as TraceNames::fromSource has
    // found); nothing, with the reasons in diagnostics, otherwise.
    static std::optional<SourcePrograms> of(const std::string& source, Diagnostics& diagnostics);

    const std::string& file() const noexcept { return file_; }
    // nullptr where the source has no program there.
    const SourceSteps* autoAction(int k) const;
    const SourceSteps* actionEntry(const ParsedCommand& command) const;

private:
    std::string file_;
    std::vector<SourceSteps> autos_;     // auto k at k - 1
    std::map<long, SourceSteps> entries_;  // by action entry, 1-based
    long nounsPerVerb_ = 1;
};

}  // namespace quorvan::qdb
