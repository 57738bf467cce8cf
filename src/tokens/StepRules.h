#pragma once
// The evaluation rules of the action language, applied to one token: its
// argument bytes all present, the action gate, the result fold and token 56
// (a clause still true ends the run). For every token byte the compiler makes
// one step function out of the byte's row, with the row's handler inlined
// (TokenTable.cpp makes them from the table); the runner only calls the step
// function of each byte it meets.

#include <array>
#include <cstddef>
#include <cstdint>
#include <limits>

#include "tokens/StepDecoder.h"
#include "tokens/TokenRun.h"
#include "tokens/TokenTable.h"

namespace quorvan {

// Follows an observed run: told where the run has read to (where it would
// fail), of each token before it runs, and of the run's end.
class StepWatch {
public:
    // The run has read up to end (one past the last byte) with the clause
    // truth as it stands.
    virtual void reached(std::size_t end, bool truth) noexcept = 0;
    // Before the token runs; end is one past its token byte.
    virtual void token(const TokenRow& row, bool skipped, std::size_t end) noexcept = 0;
    // end: one past the last byte the run read.
    virtual void runEnds(std::size_t end, bool truth) noexcept = 0;

protected:
    ~StepWatch() = default;
};

// Runs the token at offset of run.current and gives the offset of the next
// one, or RUN_ENDS.
using StepFunction = std::size_t (*)(TokenRun& run, std::size_t offset);
inline constexpr std::size_t RUN_ENDS = std::numeric_limits<std::size_t>::max();

// For each token byte; the watched ones also tell run.watch.
extern const std::array<StepFunction, 256> STEP_FUNCTIONS;
extern const std::array<StepFunction, 256> WATCHED_STEP_FUNCTIONS;

// The step function of a token byte, made where the table is (TOKEN_ROWS
// known to the compiler). The runner calls it only for an offset below the
// program's limit.
template <std::size_t BYTE, bool WATCHED>
std::size_t runStep(TokenRun& run, std::size_t offset) {
    constexpr TokenRow ROW = TOKEN_ROWS[BYTE];
    const ProgramView& program = run.current;
    if constexpr (ROW.argCount > 0) {
        if (!program.holdsArguments(offset, ROW.argCount)) [[unlikely]] run.argumentPastEnd(program.limit());
    }
    const std::size_t next = offset + 1 + ROW.argCount;
    if constexpr (ROW.kind == RowKind::STOP) {
        if constexpr (WATCHED) run.watch->runEnds(offset, run.clauseTruth);
        return RUN_ENDS;
    }
    // TRUE exactly when the mark's state equals the clause truth.
    const bool skip = ROW.marked == run.clauseTruth;
    if constexpr (WATCHED) {
        run.watch->reached(next, run.clauseTruth);
        run.watch->token(ROW, skip, offset + 1);
    }
    const TokenStep step = program.stepAt(offset);
    if constexpr (ROW.kind == RowKind::CONDITION) {
        // The result fold: the condition's result, inverted when skip is
        // TRUE, is the last result and joins the clause.
        run.lastResult = (ROW.handler(run, step) == Step::HOLDS) != skip;
        run.clauseTruth = run.clauseTruth && run.lastResult;
    } else if constexpr (ROW.kind == RowKind::ACTION) {
        // The action gate: a skipped action has read its arguments and does
        // nothing more; one that takes effect sets doneFlag before its work.
        // Its fold (skip being FALSE) keeps the last result.
        if (skip) return next;
        run.doneFlag = true;
        if (ROW.handler(run, step) == Step::FOLD) run.clauseTruth = run.clauseTruth && run.lastResult;
    } else if constexpr (ROW.kind == RowKind::CLAUSE_END) {
        // Token 56 ignores its mark: a clause still true ends the run, a false
        // one gives way to the next, the last result kept.
        if (run.clauseTruth) {
            if constexpr (WATCHED) run.watch->runEnds(next, true);
            return RUN_ENDS;
        }
        run.clauseTruth = true;
    } else {
        ROW.handler(run, step);  // an undefined token's report
    }
    return next;
}

}  // namespace quorvan
