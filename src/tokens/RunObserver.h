#pragma once
// A watcher of token programs as they run: it sees each run begin and each
// clause close, with the World as the clause left it. qdb's trace is one. A
// watched run has an entry of its own (ProgramRunner::run with an observer),
// so a run without a watcher does exactly the work it did before.

#include <cstddef>

#include "database/World.h"
#include "support/Bytes.h"

namespace quorvan {

// One clause of a run: its bytes and how it closed.
struct ClauseEnd {
    std::size_t first = 0;  // 0-based offset of its first byte in the program
    std::size_t end = 0;    // one past its last byte read (its token 56 included)
    bool held = false;      // the clause was still true when it closed
    bool acted = false;     // an action in it took effect
    bool cutOff = false;    // the run stopped inside it: game over or a failure
};

class RunObserver {
public:
    virtual ~RunObserver() = default;
    virtual void runStarts(const Bytes& program, const World& world) = 0;
    // Also called while a game over or a failure unwinds the run (cutOff), so
    // it must not throw.
    virtual void clauseEnds(const ClauseEnd& clause, const World& world) noexcept = 0;
};

}  // namespace quorvan
