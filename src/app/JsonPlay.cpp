/*
 * Plays one run of the game through a JsonTerminal and returns the exit status, 1 when the
 * transcript file reports a failure and 0 otherwise. App lends the game's snapshot to a host
 * object while play lasts, and the terminal's state requests are answered from that host.
 */
#include "app/JsonPlay.h"

#include <optional>

#include "app/App.h"
#include "app/ErrorTrap.h"
#include "displays/WriteThroughTerminal.h"
#include "play/PromptSnapshot.h"
#include "support/RuntimeFailure.h"

namespace quorvan {

namespace {

constexpr std::string_view NOT_AT_PROMPT =
    "the game can be taken and set only at the command prompt, where it waits for a command line";

// The game's snapshot behind the display's state and set-state.
class SnapshotHost : public JsonStateHost, public SnapshotUser {
public:
    void playBegins(PromptSnapshot& snapshot) override { snapshot_ = &snapshot; }
    void playEnds() noexcept override { snapshot_ = nullptr; }

    JsonStateAnswer state() override {
        // take()'s result is dereferenced unchecked, so available() has to be asked first.
        if (snapshot_ == nullptr || !snapshot_->available()) return {false, std::string(NOT_AT_PROMPT)};
        return {true, *snapshot_->take()};
    }

    // Refused whole, as a damaged save file is: the failure is told to the
    // program, and play goes on where it stood.
    JsonStateAnswer setState(std::string_view save) override {
        if (snapshot_ == nullptr || !snapshot_->available()) return {false, std::string(NOT_AT_PROMPT)};
        const std::optional<RuntimeFailure> failure = ErrorTrap::attempt([&] { snapshot_->restore(save); });
        if (!failure) return {true, {}};
        return {false, "the state is refused, as a restore from a file would refuse it: " + failureSummary(*failure)};
    }

private:
    // Borrowed from App's run, and null outside play.
    PromptSnapshot* snapshot_ = nullptr;
};

}  // namespace

int playThroughJson(JsonTerminal& terminal, const std::filesystem::path& directory, TranscriptFile* transcript) {
    SnapshotHost host;
    // Declared after host and so destroyed before it: the terminal lets go of the host while it
    // still exists, even when run() throws.
    struct Served {
        JsonTerminal& terminal;
        Served(JsonTerminal& t, JsonStateHost& h) : terminal(t) { terminal.serveState(&h); }
        Served(const Served&) = delete;
        Served& operator=(const Served&) = delete;
        ~Served() { terminal.serveState(nullptr); }
    } served(terminal, host);
    // Stands before app because App keeps a reference to the terminal it is given.
    std::optional<WriteThroughTerminal> writingThrough;
    if (transcript != nullptr) writingThrough.emplace(terminal, *transcript);
    App app(writingThrough ? static_cast<Terminal&>(*writingThrough) : terminal, directory, &terminal);
    if (transcript != nullptr) app.addTranscriptReader(*transcript);
    app.shareSnapshot(&host);
    app.run();
    const int status = transcript != nullptr && !transcript->failure().empty() ? 1 : 0;
    // Comes after run(), which sets the end reason.
    terminal.end(app.endReason(), status);
    return status;
}

}  // namespace quorvan
