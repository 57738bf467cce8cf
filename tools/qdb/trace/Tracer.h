#pragma once
// The watcher behind qdb trace: for each program run a line naming it (the
// action entry or the auto action), for each clause that held or did
// something its tokens, and under it every change it made to the World; and
// the changes a built-in command made, before the room is described.
//
//     ¦ action unlock door
//     ¦   held: in-room garden, carried key: go-to garden-open, print opened, end
//     ¦     player: garden -> garden-open

#include <optional>
#include <string>
#include <vector>

#include "play/PlayObserver.h"
#include "trace/TraceNames.h"
#include "trace/TraceOutput.h"
#include "trace/WorldChanges.h"
#include "tokens/StepDecoder.h"

namespace quorvan::qdb {

class Tracer : public PlayObserver {
public:
    Tracer(const TraceNames& names, TraceOutput& output) : names_(names), output_(output) {}

    void descriptionStarts(const World& world) override;
    void autoActionRuns(int k) override;
    void actionProgramRuns(const ParsedCommand& command) override;
    void runStarts(const Bytes& program, const World& world) override;
    void clauseEnds(const ClauseEnd& clause, const World& world) noexcept override;

    // The tokens of bytes first..end of the running program as a source writes them.
    std::string clauseText(std::size_t first, std::size_t end) const;

private:
    std::string tokenText(const DecodedStep& token) const;
    void writeChanges(const std::vector<std::string>& changes);

    const TraceNames& names_;
    TraceOutput& output_;
    std::string pending_;  // the name of the program about to run
    const Bytes* program_ = nullptr;  // the program running; the runner keeps it for the whole run
    std::optional<WorldState> state_;  // the World as the last trace line left it
};

}  // namespace quorvan::qdb
