#pragma once
// A watcher of token programs as they run: it sees each run begin, the token
// that turns a clause false, and each clause close, with the World as it
// stands then. qdb's trace is one. A watched run has an entry of its own
// (ProgramRunner::run with an observer), so a run without a watcher does
// exactly the work it did before.

#include <cstddef>

#include "database/World.h"
#include "support/Bytes.h"
#include "tokens/ParsedCommand.h"

namespace quorvan {

// One clause of a run: its bytes and how it closed.
struct ClauseEnd {
    std::size_t first = 0;  // 0-based offset of its first byte in the program
    std::size_t end = 0;    // one past its last byte read (its token 56 included)
    bool held = false;      // the clause was still true when it closed
    bool acted = false;     // an action in it took effect
    bool cutOff = false;    // the run stopped inside it: game over or a failure
};

// The token whose result made its clause false: the first condition of the
// clause that did not hold, or an action whose result fold did it.
struct FailedTest {
    std::size_t offset = 0;  // 0-based offset of its token byte
};

class RunObserver {
public:
    virtual ~RunObserver() = default;
    virtual void runStarts(const Bytes& program, const World& world) = 0;
    // Right after the token ran, with the World and the command it tested.
    virtual void clauseFails(const FailedTest& test, const World& world, const ParsedCommand& command) noexcept = 0;
    // Also called while a game over or a failure unwinds the run (cutOff), so
    // it must not throw.
    virtual void clauseEnds(const ClauseEnd& clause, const World& world) noexcept = 0;
};

}  // namespace quorvan
