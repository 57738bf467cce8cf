#include "app/App.h"

#include <utility>

#include "app/ErrorTrap.h"
#include "app/StartUp.h"
#include "console/Console.h"
#include "database/DataFile.h"
#include "database/Loader.h"
#include "database/World.h"
#include "play/TurnCycle.h"
#include "support/ProgramEnd.h"
#include "tokens/ParsedCommand.h"
#include "tokens/ProgramRunner.h"

namespace quorvan {
namespace {

// Restores the terminal however run() is left, unexpected exceptions included.
class FinishOnExit {
public:
    explicit FinishOnExit(Console& console) : console_(console) {}
    FinishOnExit(const FinishOnExit&) = delete;
    FinishOnExit& operator=(const FinishOnExit&) = delete;
    ~FinishOnExit() {
        try {
            console_.finish();
        } catch (...) {
            // Nothing more can be shown; the program is ending anyway.
        }
    }

private:
    Console& console_;
};

// Hands the snapshot to its user for as long as play lasts.
class SharedSnapshot {
public:
    SharedSnapshot(SnapshotUser* user, PromptSnapshot& snapshot) : user_(user) {
        if (user_ != nullptr) user_->playBegins(snapshot);
    }
    SharedSnapshot(const SharedSnapshot&) = delete;
    SharedSnapshot& operator=(const SharedSnapshot&) = delete;
    ~SharedSnapshot() {
        if (user_ != nullptr) user_->playEnds();
    }

private:
    SnapshotUser* user_;
};

// After "*Break*": the closing prompt of the fatal report.
void endAfterBreak(ErrorTrap& trap) {
    try {
        trap.closingPrompt();
    } catch (const ProgramEnd&) {
        // No key can come any more: the program ends all the same.
    }
}

}  // namespace

App::App(Terminal& terminal, std::filesystem::path directory, TranscriptReader* transcriptReader)
    : terminal_(terminal), directory_(std::move(directory)) {
    if (transcriptReader != nullptr) transcriptReaders_.push_back(transcriptReader);
}

void App::run() {
    Console console(terminal_);
    for (TranscriptReader* reader : transcriptReaders_) console.transcript().subscribe(*reader);
    FinishOnExit finish(console);
    World world;
    ErrorTrap trap(console);
    try {
        // Start-up and loading run once; when the player resumes from a
        // failure in them, play goes on with the World as far as it got.
        trap.guard([&] {
            StartUp startUp(console, trap, directory_);
            DataFile dataFile = startUp.run(world);
            Loader(world, console, dataFile, console.width()).load();
        });
        ParsedCommand command;
        ProgramRunner runner(world, console, command, directory_);
        TurnCycle cycle(world, console, command, runner);
        cycle.observe(observer_);
        PromptSnapshot snapshot(world, console, cycle);
        const SharedSnapshot shared(snapshotUser_, snapshot);
        for (;;) trap.guard([&] { cycle.play(); });
    } catch (const ProgramEnd& end) {
        endReason_ = end.reason();
        switch (end.reason()) {
            case ProgramEnd::Reason::BREAK:
                endAfterBreak(trap);
                break;
            case ProgramEnd::Reason::GAME_OVER:
                // From here on a failure is no longer trapped; the files
                // close as the World goes out of scope.
                trap.disarm();
                break;
            default:
                break;
        }
    }
}

}  // namespace quorvan
