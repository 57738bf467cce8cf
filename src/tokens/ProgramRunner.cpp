#include "tokens/ProgramRunner.h"

#include <cstddef>
#include <exception>
#include <span>
#include <utility>

#include "support/RuntimeFailure.h"
#include "tokens/StepDecoder.h"
#include "tokens/StepRules.h"
#include "tokens/TokenLocations.h"

namespace quorvan {

ProgramRunner::ProgramRunner(World& gameWorld, Console& screen, const ParsedCommand& parsed,
                             std::filesystem::path saveDirectory)
    : TokenRun(gameWorld, screen, parsed, std::move(saveDirectory)) {}

namespace {

// The place the runner counts in 16 bits, as a failure leaves it: one past
// the last byte it read, or 0 once the count has wrapped past its limit.
std::size_t countedPosition(std::size_t position) noexcept { return position > MAX_PROGRAM_POSITION ? 0 : position; }

}  // namespace

// Follows the clauses of an observed run and reports each as it closes. A run
// that unwinds (game over, a failure) reports the clause it stopped in from
// the destructor, without catching what unwinds it.
class ProgramRunner::ClauseWatch final : public StepWatch {
public:
    ClauseWatch(ProgramRunner& runner, RunObserver& observer)
        : runner_(runner), observer_(observer), unwinding_(std::uncaught_exceptions()) {
        runner_.watch = this;
    }
    ClauseWatch(const ClauseWatch&) = delete;
    ClauseWatch& operator=(const ClauseWatch&) = delete;
    ~ClauseWatch() {
        runner_.watch = nullptr;
        if (!ended_ && std::uncaught_exceptions() > unwinding_) report(read_, truth_, true);
    }

    void reached(std::size_t end, bool truth) noexcept override {
        read_ = countedPosition(end);
        truth_ = truth;
    }
    void token(const TokenRow& row, bool skipped, std::size_t end) noexcept override {
        tokenAt_ = end - 1;
        if (row.kind == RowKind::ACTION && !skipped) acted_ = true;
        if (row.kind != RowKind::CLAUSE_END) return;
        report(end, truth_, false);
        first_ = end;
        acted_ = false;
    }
    // truth_ is still the truth the token found: only the token that turns
    // it false is told.
    void folded(bool truth) noexcept override {
        if (truth_ && !truth) observer_.clauseFails(FailedTest{tokenAt_}, runner_.world, runner_.command);
    }
    void runEnds(std::size_t end, bool truth) noexcept override {
        ended_ = true;
        if (end > first_) report(end, truth, false);
    }

private:
    void report(std::size_t end, bool held, bool cutOff) noexcept {
        observer_.clauseEnds(ClauseEnd{first_, end, held, acted_, cutOff}, runner_.world);
    }

    ProgramRunner& runner_;
    RunObserver& observer_;
    int unwinding_;
    std::size_t first_ = 0;
    std::size_t tokenAt_ = 0;
    std::size_t read_ = 0;
    bool truth_ = true;
    bool acted_ = false;
    bool ended_ = false;
};

void ProgramRunner::run(const TokenProgram& program) { steps<false>(program); }

void ProgramRunner::run(const TokenProgram& program, RunObserver& observer) {
    observer.runStarts(program, world);
    const ClauseWatch clauses(*this, observer);
    steps<true>(program);
}

void ProgramRunner::runAutoActions() {
    const std::span<const Bytes> programs = world.autoActionEntries();
    for (const int k : world.realAutoActions()) steps<false>(programs[static_cast<std::size_t>(k)]);
}

// Every run starts with the clause truth and the last result TRUE, and
// steps from token to token through the step function of each byte.
template <bool WATCHED>
void ProgramRunner::steps(const TokenProgram& program) {
    const ProgramView view(program);
    current = view;
    clauseTruth = true;
    lastResult = true;
    std::size_t offset = 0;
    while (offset < view.limit()) {
        if constexpr (WATCHED) {
            offset = runWatchedStep(*this, offset);
        } else {
            offset = STEP_FUNCTIONS[view.byteAt(offset)](*this, offset);
        }
    }
    if (offset == RUN_ENDS) return;
    if (offset >= view.size()) {
        if constexpr (WATCHED) watch->runEnds(view.size(), clauseTruth);
        return;
    }
    // Past byte 32767 the 16-bit position wraps: the rest of a program that
    // long cannot be reached, the same fault as an argument past the end.
    if constexpr (WATCHED) watch->reached(offset + 1, clauseTruth);
    raiseFailure(failure::ILLEGAL_FUNCTION_CALL, tokenLocation::POSITION_WRAPPED);
}

}  // namespace quorvan
