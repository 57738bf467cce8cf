#include "tokens/ProgramRunner.h"

#include <algorithm>
#include <cstddef>
#include <exception>
#include <utility>

#include "support/RuntimeFailure.h"
#include "tokens/TokenLocations.h"

namespace quorvan {

ProgramRunner::ProgramRunner(World& world, Console& console, const ParsedCommand& command,
                             std::filesystem::path directory)
    : world_(world), console_(console), command_(command), directory_(std::move(directory)) {
    messageText_.reserve(MAX_TEXT_LENGTH);
}

namespace {

// The watch of a run nobody observes: every call is empty and inlined away.
struct NoWatch {
    void token(int, bool, Int16, bool) noexcept {}
    void runEnds(std::size_t, bool) noexcept {}
};

bool isAction(int token) noexcept {
    const TokenInfo* info = tokenByNumber(token);
    return info != nullptr && !info->condition && token != END_OF_CLAUSE;
}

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
        if (!ended_ && std::uncaught_exceptions() > unwinding_) {
            report(static_cast<std::size_t>(std::max<Int16>(runner_.position, 0)), runner_.clauseTruth, true);
        }
    }

    // Before the handler of a token runs; at is the token's byte.
    void token(int token, bool skipped, Int16 at, bool truth) noexcept {
        if (isAction(token) && !skipped) acted_ = true;
        if (token != END_OF_CLAUSE) return;
        report(static_cast<std::size_t>(at), truth, false);
        first_ = static_cast<std::size_t>(at);
        acted_ = false;
    }
    // end: one past the last byte the run read.
    void runEnds(std::size_t end, bool truth) noexcept {
        ended_ = true;
        if (end > first_) report(end, truth, false);
    }

private:
    void report(std::size_t end, bool held, bool cutOff) noexcept {
        observer_.clauseEnds(ClauseEnd{first_, end, held, acted_, cutOff}, runner_.world_);
    }

    const ProgramRunner& runner_;
    RunObserver& observer_;
    int unwinding_;
    std::size_t first_ = 0;
    bool acted_ = false;
    bool ended_ = false;
};

void ProgramRunner::start(const TokenProgram& program) noexcept {
    program_ = &program;
    position = 0;
    clauseTruth = true;
    lastResult = true;
    skip = false;
}

void ProgramRunner::run(const TokenProgram& program) {
    start(program);
    NoWatch watch;
    steps(program, watch);
}

void ProgramRunner::run(const TokenProgram& program, RunObserver& observer) {
    start(program);
    observer.runStarts(program, world_);
    ClauseWatch watch(*this, observer);
    steps(program, watch);
}

template <typename Watch>
void ProgramRunner::steps(const TokenProgram& program, Watch& watch) {
    for (;;) {
        const bool wholeProgramRead = static_cast<std::size_t>(position) >= program.size();
        position = add16(position, 1);
        if (wholeProgramRead) return watch.runEnds(program.size(), clauseTruth);
        // Past byte 32767 the 16-bit position wraps: the rest of a program that
        // long cannot be reached, the same fault as an argument past the end.
        if (position < 1) raiseFailure(failure::ILLEGAL_FUNCTION_CALL, tokenLocation::POSITION_WRAPPED);
        const std::uint8_t byte = byteAt(program, static_cast<std::size_t>(position - 1));
        const std::uint8_t token = byte & TOKEN_BITS;
        if (token == 0) return watch.runEnds(static_cast<std::size_t>(position - 1), clauseTruth);
        const bool marked = (byte & NEGATION_MARK) != 0;
        skip = marked == clauseTruth;
        watch.token(token, skip, position, clauseTruth);
        switch ((this->*dispatch_[token])()) {
            case Step::NEXT: break;
            case Step::FOLD: resultFold(); break;
            case Step::END: return watch.runEnds(static_cast<std::size_t>(position), clauseTruth);
        }
    }
}

void ProgramRunner::argumentPastEnd() {
    raiseFailure(failure::ILLEGAL_FUNCTION_CALL, tokenLocation::ARGUMENT_PAST_END);
}

ProgramRunner::Step ProgramRunner::endOfClause() {
    if (clauseTruth) return Step::END;
    clauseTruth = true;
    return Step::NEXT;
}

ProgramRunner::Step ProgramRunner::undefinedToken() {
    const std::uint8_t byte = byteAt(*program_, static_cast<std::size_t>(position - 1));
    console_.printText("Undefined token encountered:");
    console_.printNumber(byte & TOKEN_BITS, true);
    return Step::NEXT;
}

// The handler of each token of the table, in the table's order; the other
// token numbers are undefined and token 0 ends the run before dispatch.
const std::array<ProgramRunner::Handler, TOKEN_NUMBERS>& ProgramRunner::dispatchTable() {
    static constexpr std::array<Handler, TOKEN_COUNT> HANDLERS = {
        &ProgramRunner::objectCarried,
        &ProgramRunner::objectHere,
        &ProgramRunner::objectCarriedOrHere,
        &ProgramRunner::objectAt,
        &ProgramRunner::objectAtHome,
        &ProgramRunner::objectNowhere,
        &ProgramRunner::objectsTogether,
        &ProgramRunner::nounCarried,
        &ProgramRunner::nounHere,
        &ProgramRunner::nounCarriedOrHere,
        &ProgramRunner::nounAt,
        &ProgramRunner::nounAtHome,
        &ProgramRunner::nounNowhere,
        &ProgramRunner::objectWithNoun,
        &ProgramRunner::randomChance,
        &ProgramRunner::counterEquals,
        &ProgramRunner::counterAtLeast,
        &ProgramRunner::counterEqualsCounter,
        &ProgramRunner::counterAtLeastCounter,
        &ProgramRunner::flagSet,
        &ProgramRunner::playerInRoom,
        &ProgramRunner::lightIsOn,
        &ProgramRunner::loadAbove,
        &ProgramRunner::secondObjectIs,
        &ProgramRunner::moveObject,
        &ProgramRunner::moveObjectToObject,
        &ProgramRunner::bringObject,
        &ProgramRunner::sendObjectHome,
        &ProgramRunner::removeObject,
        &ProgramRunner::swapObjects,
        &ProgramRunner::moveNoun,
        &ProgramRunner::moveNounToObject,
        &ProgramRunner::bringNoun,
        &ProgramRunner::sendNounHome,
        &ProgramRunner::removeNoun,
        &ProgramRunner::swapNounWithObject,
        &ProgramRunner::dropEverything,
        &ProgramRunner::movePlayer,
        &ProgramRunner::movePlayerToObject,
        &ProgramRunner::addScore,
        &ProgramRunner::addHealth,
        &ProgramRunner::addCounter,
        &ProgramRunner::setCounter,
        &ProgramRunner::setFlag,
        &ProgramRunner::clearFlag,
        &ProgramRunner::printMessage,
        &ProgramRunner::gameOver,
        &ProgramRunner::lightOn,
        &ProgramRunner::lightOff,
        &ProgramRunner::reportHealth,
        &ProgramRunner::pause,
        &ProgramRunner::echoCommandLine,
        &ProgramRunner::echoVerb,
        &ProgramRunner::echoNoun,
        &ProgramRunner::echoThird,
        &ProgramRunner::endOfClause,
        &ProgramRunner::saveGame,
        &ProgramRunner::restoreGame,
    };
    static const std::array<Handler, TOKEN_NUMBERS> table = [] {
        std::array<Handler, TOKEN_NUMBERS> t{};
        t.fill(&ProgramRunner::undefinedToken);
        t[0] = nullptr;
        for (const TokenInfo& token : TOKENS) t[static_cast<std::size_t>(token.number)] = HANDLERS[static_cast<std::size_t>(token.number - 1)];
        return t;
    }();
    return table;
}

}  // namespace quorvan
