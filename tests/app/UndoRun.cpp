/*
 * Plays the whole App on a memory terminal and turns its waits for a key into a list of stops. One
 * terminal object serves the App both as its screen and keyboard and as the user of its prompt
 * snapshot. When a waiting read finds no key left, the terminal records a stop first and then
 * presses the next batch, so stop i shows what batches 0 to i - 1 led to.
 */
#include "UndoRun.h"

#include <utility>

#include "app/App.h"
#include "displays/MemoryTerminal.h"
#include "play/PromptSnapshot.h"
#include "play/PromptState.h"
#include "tokens/SaveFile.h"

namespace quorvan::testing {

namespace {

class RecordingTerminal : public MemoryTerminal, public SnapshotUser {
public:
    explicit RecordingTerminal(Batches batches) : batches_(std::move(batches)) {}

    std::optional<Key> readKey(bool wait) override { return next(wait); }
    std::optional<Key> readSingleKey(bool wait) override { return next(wait); }
    void playBegins(PromptSnapshot& snapshot) override { snapshot_ = &snapshot; }
    void playEnds() noexcept override { snapshot_ = nullptr; }

    UndoRun run;

private:
    std::optional<Key> next(bool wait) {
        if (wait && keysWaiting() == 0) {
            record();
            if (!batches_.empty()) {
                for (const Key key : batches_.front()) press(key);
                batches_.pop_front();
            }
        }
        return MemoryTerminal::readKey(wait);
    }

    void record() {
        Stop stop;
        stop.screen = lastPresented();
        // beeps() is a running total, so the total at the stop before is taken off: totals of 1, 1
        // and 2 give 1, 0 and 1 bells.
        stop.bells = beeps() - bells_;
        bells_ = beeps();
        // Away from a prompt, or with no history, atPrompt stays false and the state fields keep
        // their defaults.
        if (snapshot_ != nullptr && snapshot_->available() && snapshot_->history() != nullptr) {
            const UndoHistory& history = *snapshot_->history();
            stop.atPrompt = true;
            stop.steps = history.steps();
            stop.game = saveFileText(history.present()->game);
            stop.rest = promptRestText(*history.present());
            run.adventure = snapshot_->adventure();
        }
        run.stops.push_back(std::move(stop));
    }

    Batches batches_;
    PromptSnapshot* snapshot_ = nullptr;
    int bells_ = 0;
};

}  // namespace

std::vector<Key> lineOf(std::string_view text) {
    std::vector<Key> keys;
    for (const char c : text) keys.push_back(Key::character(static_cast<std::uint8_t>(c)));
    keys.push_back(Key::character(keys::ENTER));
    return keys;
}

std::vector<Key> linesOf(const std::vector<std::string>& lines) {
    std::vector<Key> keys;
    for (const std::string& line : lines) {
        const std::vector<Key> one = lineOf(line);
        keys.insert(keys.end(), one.begin(), one.end());
    }
    return keys;
}

std::vector<Key> undoKey() { return {Key::extended(keys::SCAN_UNDO)}; }

UndoRun playWithUndo(const std::filesystem::path& folder, Batches batches, std::optional<Resumption> resumption) {
    RecordingTerminal terminal(std::move(batches));
    App app(terminal, folder);
    app.keepUndoHistory();
    app.shareSnapshot(&terminal);
    if (resumption) {
        app.resumeFrom(std::move(*resumption), [&](const std::string& reason) { terminal.run.refusal = reason; });
    }
    app.run();
    // The closing stop holds a screen and nothing else; its steps, bells and state are defaults,
    // not readings.
    Stop last;
    last.screen = terminal.lastPresented();
    terminal.run.stops.push_back(std::move(last));
    // run is a member of a local object, so a plain return would copy it.
    return std::move(terminal.run);
}

Resumption resumptionAt(const Stop& stop, const std::string& adventure) { return {adventure, stop.game, stop.rest}; }

}  // namespace quorvan::testing
