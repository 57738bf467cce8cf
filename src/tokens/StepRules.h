#pragma once
// The evaluation rules of the action language, applied to one token: its
// argument bytes all present, the action gate, the result fold and token 56
// (a clause still true ends the run). For every token byte the compiler makes
// one step function out of the byte's row, with the row's handler inlined
// (TokenRows.cpp makes them from the table); the runner only calls the step
// function of each byte it meets. An observed run goes through one step
// function for all bytes, the same rules with the row looked up as it runs.

#include <array>
#include <cstddef>
#include <cstdint>
#include <limits>

#include "tokens/StepDecoder.h"
#include "tokens/StepWatch.h"
#include "tokens/TokenRun.h"
#include "tokens/TokenTable.h"

namespace quorvan {

// Runs the token at offset of run.current and gives the offset of the next
// one, or RUN_ENDS. The runner calls it only for an offset below the
// program's limit.
using StepFunction = std::size_t (*)(TokenRun& run, std::size_t offset);
inline constexpr std::size_t RUN_ENDS = std::numeric_limits<std::size_t>::max();

// For each token byte; bytes of the same row share one.
extern const std::array<StepFunction, 256> STEP_FUNCTIONS;
// The step of an observed run, for every byte: it tells run.watch as it goes.
std::size_t runWatchedStep(TokenRun& run, std::size_t offset);

// The rules for the token at offset, of the given row. Inlined into each step
// function with its row known to the compiler, so that the row's handler is
// inlined too and every test of the row is settled at compile time.
template <bool WATCHED>
[[gnu::always_inline]] inline std::size_t applyRules(TokenRun& run, const TokenRow& row, std::size_t offset) {
    const ProgramView& program = run.current;
    if (row.argCount > 0 && !program.holdsArguments(offset, row.argCount)) [[unlikely]] {
        run.argumentPastEnd(program.limit());
    }
    const std::size_t next = offset + 1 + row.argCount;
    if (row.kind == RowKind::STOP) {
        if constexpr (WATCHED) run.watch->runEnds(offset, run.clauseTruth);
        return RUN_ENDS;
    }
    // TRUE exactly when the mark's state equals the clause truth.
    const bool skip = row.marked == run.clauseTruth;
    if constexpr (WATCHED) {
        run.watch->reached(next, run.clauseTruth);
        run.watch->token(row, skip, offset + 1);
    }
    const TokenStep step = program.stepAt(offset);
    switch (row.kind) {
        // The result fold: the condition's result, inverted when skip is
        // TRUE, is the last result and joins the clause.
        case RowKind::CONDITION:
            run.lastResult = (row.handler(run, step) == Step::HOLDS) != skip;
            run.clauseTruth = run.clauseTruth && run.lastResult;
            if constexpr (WATCHED) run.watch->folded(run.clauseTruth);
            break;
        // The action gate: a skipped action has read its arguments and does
        // nothing more; one that takes effect sets doneFlag before its work.
        // Its fold (skip being FALSE) keeps the last result.
        case RowKind::ACTION:
            if (skip) break;
            run.doneFlag = true;
            if (row.handler(run, step) == Step::FOLD) {
                run.clauseTruth = run.clauseTruth && run.lastResult;
                if constexpr (WATCHED) run.watch->folded(run.clauseTruth);
            }
            break;
        // Token 56 ignores its mark: a clause still true ends the run, a false
        // one gives way to the next, the last result kept.
        case RowKind::CLAUSE_END:
            if (run.clauseTruth) {
                if constexpr (WATCHED) run.watch->runEnds(next, true);
                return RUN_ENDS;
            }
            run.clauseTruth = true;
            break;
        case RowKind::UNDEFINED:
            row.handler(run, step);  // the report
            break;
        case RowKind::STOP:
            break;
    }
    return next;
}

// The step function of the rows of token byte BYTE, made where TOKEN_ROWS is
// known to the compiler (TokenRows.cpp).
template <std::size_t BYTE>
std::size_t runStep(TokenRun& run, std::size_t offset) {
    return applyRules<false>(run, TOKEN_ROWS[BYTE], offset);
}

}  // namespace quorvan
