#include "tokens/ProgramRunner.h"

#include <algorithm>
#include <cstddef>
#include <exception>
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
    void token(int, bool, std::size_t, bool) noexcept {}
    void read(std::size_t) noexcept {}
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
        if (!ended_ && std::uncaught_exceptions() > unwinding_) report(read_, runner_.clauseTruth, true);
    }

    // Before the handler of a token runs; end is one past the token's byte.
    void token(int token, bool skipped, std::size_t end, bool truth) noexcept {
        const TokenInfo* info = tokenByNumber(token);
        if (info != nullptr && info->action() && !skipped) acted_ = true;
        if (token != END_OF_CLAUSE) return;
        report(end, truth, false);
        first_ = end;
        acted_ = false;
    }
    // The run has read up to end (one past the last byte), or fails there.
    void read(std::size_t end) noexcept { read_ = countedPosition(end); }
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
    bool acted_ = false;
    bool ended_ = false;
};

void ProgramRunner::start() noexcept {
    clauseTruth = true;
    lastResult = true;
    skip = false;
}

void ProgramRunner::run(const TokenProgram& program) {
    start();
    NoWatch watch;
    steps(program, watch);
}

void ProgramRunner::run(const TokenProgram& program, RunObserver& observer) {
    start();
    observer.runStarts(program, world);
    ClauseWatch watch(*this, observer);
    steps(program, watch);
}

template <typename Watch>
void ProgramRunner::steps(const TokenProgram& program, Watch& watch) {
    const ProgramView view(program);
    for (std::size_t offset = 0;;) {
        const StepPlace place = view.locate(offset);
        if (place.status != StepStatus::TOKEN) [[unlikely]] {
            switch (place.status) {
                case StepStatus::STOP: return watch.runEnds(offset, clauseTruth);
                case StepStatus::END: return watch.runEnds(view.size(), clauseTruth);
                // Past byte 32767 the 16-bit position wraps: the rest of a
                // program that long cannot be reached, the same fault as an
                // argument past the end.
                case StepStatus::TOO_LONG:
                    watch.read(place.next + 1);
                    raiseFailure(failure::ILLEGAL_FUNCTION_CALL, tokenLocation::POSITION_WRAPPED);
                // A program cut short: the token wants a byte the program does not have.
                default:
                    watch.read(place.next + 1);
                    raiseFailure(failure::ILLEGAL_FUNCTION_CALL, tokenLocation::ARGUMENT_PAST_END);
            }
        }
        const TokenStep step = view.stepAt(offset);
        const TokenRow& row = *place.row;
        skip = step.marked() == clauseTruth;
        watch.token(step.token(), skip, offset + 1, clauseTruth);
        watch.read(place.next);
        offset = place.next;
        // The action gate: a skipped action has read its arguments and does
        // nothing more; one that takes effect sets doneFlag before its work.
        if (row.action) {
            if (skip) continue;
            doneFlag = true;
        }
        switch (row.handler(*this, step)) {
            case Step::NEXT: break;
            case Step::FOLD: resultFold(); break;
            case Step::END: return watch.runEnds(offset, clauseTruth);
        }
    }
}

}  // namespace quorvan
