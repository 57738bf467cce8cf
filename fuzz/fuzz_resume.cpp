// Resumes the standard adventure from arbitrary autosave texts, with the
// undo history on, and plays on. A state the run cannot use is refused with a
// reason, before anything is shown, and the run starts at the title; one it
// takes goes on from its prompt. Either way no exception escapes and the run
// ends by a ProgramEnd; and the state the first prompt of a resumed run keeps
// resumes a run whose first prompt keeps exactly that again. Input: two
// length-prefixed parts (the save file's text, the rest's text), then the
// keys (read by keyAt: 0 and 255 is the undo request).

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "FuzzSupport.h"
#include "app/App.h"
#include "play/PromptSnapshot.h"
#include "play/PromptState.h"
#include "tokens/SaveFile.h"

using namespace quorvan;
using namespace quorvan::fuzzing;

namespace {

void writeAdventureOnce() {
    static const bool written = [] {
        standardFixture().writeTo(scratchDirectory(), "GAME");
        return true;
    }();
    (void)written;
}

// The texts of the first prompt's state, taken at the first wait there.
class FirstPrompt : public CheckingTerminal, public SnapshotUser {
public:
    using CheckingTerminal::CheckingTerminal;

    void playBegins(PromptSnapshot& snapshot) override { snapshot_ = &snapshot; }
    void playEnds() noexcept override { snapshot_ = nullptr; }
    std::optional<Key> readKey(bool wait) override {
        if (!taken && snapshot_ != nullptr && snapshot_->available()) {
            const PromptState& state = *snapshot_->history()->present();
            game = saveFileText(state.game);
            rest = promptRestText(state);
            taken = true;
        }
        return CheckingTerminal::readKey(wait);
    }

    bool taken = false;
    Bytes game;
    Bytes rest;

private:
    PromptSnapshot* snapshot_ = nullptr;
};

struct Outcome {
    bool refused = false;
    bool taken = false;  // the first prompt was reached
    Bytes game;
    Bytes rest;
};

Outcome resumeAndPlay(std::string_view game, std::string_view rest, std::string_view keys) {
    clearScratch({"GAME.DAT", "GAME.REF"});
    FirstPrompt terminal(80);
    typeKeys(terminal, keys);
    App app(terminal, scratchDirectory());
    app.keepUndoHistory();
    app.shareSnapshot(&terminal);
    Outcome resumed;
    app.resumeFrom({"GAME", Bytes(game), Bytes(rest)}, [&](const std::string& reason) {
        resumed.refused = true;
        if (reason.empty()) violation("a resumption was refused without a reason");
        if (terminal.presentCount() != 0) violation("a refused resumption showed something");
    });
    try {
        app.run();
    } catch (const std::exception& unexpected) {
        violation(unexpected.what());
    }
    if (!app.endReason()) violation("the run ended without a ProgramEnd");
    resumed.taken = terminal.taken;
    resumed.game = terminal.game;
    resumed.rest = terminal.rest;
    return resumed;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    InputReader input(std::string_view(reinterpret_cast<const char*>(data), size));
    const std::string_view game = input.part();
    const std::string_view rest = input.part();
    writeAdventureOnce();
    const Outcome first = resumeAndPlay(game, rest, input.rest());
    if (first.refused) return 0;
    if (!first.taken) violation("a resumed run never reached its prompt");
    // The autosave of the first prompt resumes the same game, whose first
    // prompt keeps exactly that again.
    const Outcome again = resumeAndPlay(first.game, first.rest, "");
    if (again.refused) violation("the autosave of a resumed prompt was refused");
    if (again.game != first.game || again.rest != first.rest) violation("a resumed prompt did not keep itself");
    return 0;
}
