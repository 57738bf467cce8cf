#pragma once
// Token 56, end of clause, and the handler of every undefined token number:
// the rows the runner's clauses are built on.

#include "tokens/TokenRun.h"

namespace quorvan::tokens {

// Ignores its mark and sets no doneFlag: a clause still true ends the run, a
// false one gives way to the next clause, the last result kept.
inline Step endOfClause(TokenRun& run, TokenStep) {
    if (run.clauseTruth) return Step::END;
    run.clauseTruth = true;
    return Step::NEXT;
}

// Takes no argument bytes, so the byte after it is read as a token; changes
// neither the clause, the last result nor doneFlag.
inline Step undefinedToken(TokenRun& run, TokenStep step) {
    run.console.printText("Undefined token encountered:");
    run.console.printNumber(step.token(), true);
    return Step::NEXT;
}

}  // namespace quorvan::tokens
