#pragma once
// The watch of an observed run; the runner follows clauses with one.

#include <cstddef>

#include "tokens/TokenTable.h"

namespace quorvan {

// Follows an observed run: told where the run has read to (where it would
// fail), of each token before it runs, of each result fold, and of the run's
// end.
class StepWatch {
public:
    // The run has read up to end (one past the last byte) with the clause
    // truth as it stands.
    virtual void reached(std::size_t end, bool truth) noexcept = 0;
    // Before the token runs; end is one past its token byte.
    virtual void token(const TokenRow& row, bool skipped, std::size_t end) noexcept = 0;
    // After a result fold (a condition's, or an action's that folds), with
    // the clause truth it left.
    virtual void folded(bool truth) noexcept = 0;
    // end: one past the last byte the run read.
    virtual void runEnds(std::size_t end, bool truth) noexcept = 0;

protected:
    ~StepWatch() = default;
};

}  // namespace quorvan
