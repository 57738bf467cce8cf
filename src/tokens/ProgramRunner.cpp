#include "tokens/ProgramRunner.h"

#include <algorithm>
#include <cstddef>
#include <exception>
#include <span>
#include <utility>

#include "support/RuntimeFailure.h"
#include "tokens/StepDecoder.h"
#include "tokens/TokenLocations.h"

namespace quorvan {

ProgramRunner::ProgramRunner(World& gameWorld, Console& screen, const ParsedCommand& parsed,
                             std::filesystem::path saveDirectory)
    : TokenRun(gameWorld, screen, parsed, std::move(saveDirectory)) {}

namespace {

// The watch of a run nobody observes: every call is empty and inlined away.
struct NoWatch {
    void token(const TokenRow&, bool, std::size_t) noexcept {}
    void reached(std::size_t, bool) noexcept {}
    void runEnds(std::size_t, bool) noexcept {}
};

// The place the runner counts in 16 bits, as a failure leaves it: one past
// the last byte it read, or 0 once the count has wrapped past its limit.
std::size_t countedPosition(std::size_t position) noexcept { return position > MAX_PROGRAM_POSITION ? 0 : position; }

}  // namespace

// Follows the clauses of an observed run and reports each as it closes. A run
// that unwinds (game over, a failure) reports the clause it stopped in from
// the destructor, without catching what unwinds it.
class ProgramRunner::ClauseWatch {
public:
    ClauseWatch(const ProgramRunner& runner, RunObserver& observer)
        : runner_(runner), observer_(observer), unwinding_(std::uncaught_exceptions()) {}
    ClauseWatch(const ClauseWatch&) = delete;
    ClauseWatch& operator=(const ClauseWatch&) = delete;
    ~ClauseWatch() {
        if (!ended_ && std::uncaught_exceptions() > unwinding_) report(read_, truth_, true);
    }

    // Before the token runs; end is one past its token byte.
    void token(const TokenRow& row, bool skipped, std::size_t end) noexcept {
        if (row.kind == RowKind::ACTION && !skipped) acted_ = true;
        if (row.kind != RowKind::CLAUSE_END) return;
        report(end, truth_, false);
        first_ = end;
        acted_ = false;
    }
    // The run has read up to end (one past the last byte) with the clause
    // truth as it stands, and may fail there.
    void reached(std::size_t end, bool truth) noexcept {
        read_ = countedPosition(end);
        truth_ = truth;
    }
    // end: one past the last byte the run read.
    void runEnds(std::size_t end, bool truth) noexcept {
        ended_ = true;
        if (end > first_) report(end, truth, false);
    }

private:
    void report(std::size_t end, bool held, bool cutOff) noexcept {
        observer_.clauseEnds(ClauseEnd{first_, end, held, acted_, cutOff}, runner_.world);
    }

    const ProgramRunner& runner_;
    RunObserver& observer_;
    int unwinding_;
    std::size_t first_ = 0;
    std::size_t read_ = 0;
    bool truth_ = true;
    bool acted_ = false;
    bool ended_ = false;
};

void ProgramRunner::run(const TokenProgram& program) {
    NoWatch watch;
    steps(program, watch);
}

void ProgramRunner::run(const TokenProgram& program, RunObserver& observer) {
    observer.runStarts(program, world);
    ClauseWatch watch(*this, observer);
    steps(program, watch);
}

void ProgramRunner::runAutoActions() {
    const std::span<const Bytes> programs = world.autoActionEntries();
    NoWatch watch;
    for (const int k : world.realAutoActions()) steps(programs[static_cast<std::size_t>(k)], watch);
}

// The clause truth and the last result live here, for one run: every run
// starts with both TRUE. The kinds are tested in the order of how often
// programs hold them.
template <typename Watch>
void ProgramRunner::steps(const TokenProgram& program, Watch& watch) {
    const ProgramView view(program);
    bool clauseTruth = true;
    bool lastResult = true;
    for (std::size_t offset = 0;;) {
        const StepPlace place = view.locate(offset);
        if (place.status != StepStatus::TOKEN) [[unlikely]] {
            if (place.status == StepStatus::END) return watch.runEnds(view.size(), clauseTruth);
            watch.reached(place.next + 1, clauseTruth);
            // Past byte 32767 the 16-bit position wraps: the rest of a
            // program that long cannot be reached, the same fault as an
            // argument past the end.
            if (place.status == StepStatus::TOO_LONG) {
                raiseFailure(failure::ILLEGAL_FUNCTION_CALL, tokenLocation::POSITION_WRAPPED);
            }
            // A program cut short: the token wants a byte the program does not have.
            raiseFailure(failure::ILLEGAL_FUNCTION_CALL, tokenLocation::ARGUMENT_PAST_END);
        }
        const TokenRow& row = *place.row;
        // TRUE exactly when the mark's state equals the clause truth.
        const bool skip = row.marked == clauseTruth;
        watch.reached(place.next, clauseTruth);
        watch.token(row, skip, offset + 1);
        const TokenStep step = view.stepAt(offset);
        if (row.kind == RowKind::CONDITION) {
            // The result fold: the condition's result, inverted when skip
            // is TRUE, is the last result and joins the clause.
            lastResult = (row.handler(*this, step) == Step::HOLDS) != skip;
            clauseTruth = clauseTruth && lastResult;
        } else if (row.kind == RowKind::ACTION) {
            // The action gate: a skipped action has read its arguments and
            // does nothing more; one that takes effect sets doneFlag before
            // its work. Its fold (skip being FALSE) keeps the last result.
            if (!skip) {
                doneFlag = true;
                if (row.handler(*this, step) == Step::FOLD) clauseTruth = clauseTruth && lastResult;
            }
        } else if (row.kind == RowKind::CLAUSE_END) {
            // Token 56 ignores its mark: a clause still true ends the run, a
            // false one gives way to the next, the last result kept.
            if (clauseTruth) return watch.runEnds(place.next, clauseTruth);
            clauseTruth = true;
        } else if (row.kind == RowKind::STOP) {
            return watch.runEnds(offset, clauseTruth);
        } else {
            row.handler(*this, step);  // an undefined token's report
        }
        offset = place.next;
    }
}

}  // namespace quorvan
