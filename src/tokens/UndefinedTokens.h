#pragma once
// The handler of every undefined token number, 59 to 127.

#include "tokens/TokenRun.h"

namespace quorvan::tokens {

// Takes no argument bytes, so the byte after it is read as a token; changes
// neither the clause, the last result nor doneFlag.
inline Step undefinedToken(TokenRun& run, TokenStep step) {
    run.console.printText("Undefined token encountered:");
    run.console.printNumber(step.token(), true);
    return Step::NEXT;
}

}  // namespace quorvan::tokens
