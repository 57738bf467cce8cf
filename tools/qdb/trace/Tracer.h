#pragma once
// The watcher behind qdb trace: for each program run a line naming it (the
// action entry or the auto action), for each clause tested its tokens and how
// it went, and under it every change it made to the World; and the changes a
// built-in command made, before the room is described. A clause that failed
// is shown by the test that failed it, with what that test found; with the
// source given each clause begins with its place there and is spelt as the
// source writes it. Quiet, only the clauses that held or did something are
// shown, spelt by the names alone and without places.
//
//     ¦ action unlock door
//     ¦   gull.qdb:40: failed: carried key (key is in shed)
//     ¦   gull.qdb:41: held: in-room garden, carried key: go-to garden-open, print opened, end
//     ¦     player: garden -> garden-open

#include <optional>
#include <string>
#include <vector>

#include "play/PlayObserver.h"
#include "trace/SourcePrograms.h"
#include "trace/TraceNames.h"
#include "trace/TraceOutput.h"
#include "trace/WorldChanges.h"
#include "tokens/StepDecoder.h"

namespace quorvan::qdb {

class Tracer : public PlayObserver {
public:
    // programs: the places of the source's programs, or nullptr.
    Tracer(const TraceNames& names, TraceOutput& output, const SourcePrograms* programs = nullptr, bool quiet = false)
        : names_(names), output_(output), programs_(programs), quiet_(quiet) {}

    void descriptionStarts(const World& world) override;
    void autoActionRuns(int k) override;
    void actionProgramRuns(const ParsedCommand& command) override;
    void runStarts(const Bytes& program, const World& world) override;
    void clauseFails(const FailedTest& test, const World& world, const ParsedCommand& command) noexcept override;
    void clauseEnds(const ClauseEnd& clause, const World& world) noexcept override;

    // The tokens of bytes first..end of the running program as a source writes them.
    std::string clauseText(std::size_t first, std::size_t end) const;

private:
    std::string tokenText(const DecodedStep& token) const;
    // The token as the source step spells it, or nothing where the step is
    // not that token (a stale source).
    std::optional<std::string> sourceText(const DecodedStep& token) const;
    std::string placeOf(std::size_t first) const;
    void writeChanges(const std::vector<std::string>& changes);

    const TraceNames& names_;
    TraceOutput& output_;
    const SourcePrograms* programs_;
    const bool quiet_;
    std::string pending_;  // the name of the program about to run
    const SourceSteps* pendingSteps_ = nullptr;  // and its steps in the source
    const Bytes* program_ = nullptr;  // the program running; the runner keeps it for the whole run
    const SourceSteps* steps_ = nullptr;  // its steps in the source, or nullptr
    std::string failure_;  // the test that failed the clause being run, with what it found
    std::optional<WorldState> state_;  // the World as the last trace line left it
};

}  // namespace quorvan::qdb
