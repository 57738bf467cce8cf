#pragma once
// The wiring of one run: start-up, the loader, the turn cycle, all under the
// error trap. Returns when the program ends (every way ends with status 0).

#include <filesystem>
#include <optional>
#include <vector>

#include "console/Terminal.h"
#include "console/Transcript.h"
#include "play/PlayObserver.h"
#include "play/PromptSnapshot.h"
#include "support/ProgramEnd.h"

namespace quorvan {

// What takes and puts back the game from outside play (the JSON display's
// state and set-state): it is handed the snapshot when play begins and told
// when play is over.
class SnapshotUser {
public:
    virtual ~SnapshotUser() = default;
    virtual void playBegins(PromptSnapshot& snapshot) = 0;
    virtual void playEnds() noexcept = 0;
};

class App {
public:
    // directory: where adventure and save files are looked up ("." for the
    // real program; a test's own folder in whole-program tests).
    // transcriptReader, when given, reads the Console's transcript (a display
    // that shows the running text as lines).
    App(Terminal& terminal, std::filesystem::path directory, TranscriptReader* transcriptReader = nullptr);
    void run();
    // One more reader of the transcript (a file that keeps it), for the runs to come.
    void addTranscriptReader(TranscriptReader& reader) { transcriptReaders_.push_back(&reader); }
    // A watcher of play for the runs to come (qdb's trace); none by default.
    void observe(PlayObserver* observer) noexcept { observer_ = observer; }
    // The user of the game's snapshot for the runs to come; none by default.
    void shareSnapshot(SnapshotUser* user) noexcept { snapshotUser_ = user; }

    // How the last run ended (for tests and the program entry); empty before
    // a run has ended.
    std::optional<ProgramEnd::Reason> endReason() const noexcept { return endReason_; }

private:
    Terminal& terminal_;
    std::filesystem::path directory_;
    std::vector<TranscriptReader*> transcriptReaders_;
    PlayObserver* observer_ = nullptr;
    SnapshotUser* snapshotUser_ = nullptr;
    std::optional<ProgramEnd::Reason> endReason_;
};

}  // namespace quorvan
