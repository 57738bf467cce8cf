// The browser edition's entry: the same App as the terminal edition, with the
// page as its terminal. Adventures and saves live in the page's folder /play,
// which the page fills before this runs and keeps in the browser's storage.
//
// The page's Undo button sends the undo request, so the undo history is on.
// Each time the engine is about to sleep until a key comes, the page is told
// whether it waits at the command prompt and how many undos it may offer
// there, and, when the game at that prompt is new, the game's whole state to
// keep as its autosave. A run the page resumes finds such a state in the
// folder /resume, out of the game's reach, before it starts.

#include <sys/stat.h>

#include <cstdint>
#include <cstdio>
#include <exception>
#include <optional>
#include <string>

#include "app/App.h"
#include "app/Resumption.h"
#include "displays/BrowserTerminal.h"
#include "play/PromptSnapshot.h"
#include "play/PromptState.h"
#include "support/Bytes.h"
#include "tokens/SaveFile.h"

// Implemented by the page (web/quorvan-library.js).
extern "C" {
void quorvan_prompt(int undoSteps);  // -1 when the game waits anywhere but at the command prompt
void quorvan_autosave(const char* adventure, std::size_t adventureLength, const char* game, std::size_t gameLength,
                      const char* rest, std::size_t restLength);
void quorvan_resume_refused(const char* reason, std::size_t length);
}

namespace {

// What the page is told of the game while the engine sleeps.
class PageGame : public quorvan::SnapshotUser {
public:
    void playBegins(quorvan::PromptSnapshot& snapshot) override { snapshot_ = &snapshot; }
    void playEnds() noexcept override { snapshot_ = nullptr; }

    void beforeSleep() {
        const quorvan::UndoHistory* history = snapshot_ != nullptr ? snapshot_->history() : nullptr;
        if (history == nullptr || !snapshot_->available() || history->present() == nullptr) {
            quorvan_prompt(-1);
            return;
        }
        if (history->generation() != sent_) {
            const quorvan::PromptState& state = *history->present();
            const quorvan::Bytes game = quorvan::saveFileText(state.game);
            const quorvan::Bytes rest = quorvan::promptRestText(state);
            const std::string& adventure = snapshot_->adventure();
            quorvan_autosave(adventure.data(), adventure.size(), game.data(), game.size(), rest.data(), rest.size());
            sent_ = history->generation();
        }
        quorvan_prompt(static_cast<int>(history->steps()));
    }

private:
    quorvan::PromptSnapshot* snapshot_ = nullptr;
    std::uint64_t sent_ = 0;  // the generation last sent; the first prompt's is 1
};

std::optional<quorvan::Bytes> fileBytes(const char* name) {
    std::FILE* file = std::fopen(name, "rb");
    if (file == nullptr) return std::nullopt;
    quorvan::Bytes bytes;
    char buffer[4096];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, file)) > 0;) bytes.append(buffer, n);
    std::fclose(file);
    return bytes;
}

// The state the page hands over to resume from, when it hands one over.
std::optional<quorvan::Resumption> resumption() {
    std::optional<quorvan::Bytes> adventure = fileBytes("/resume/adventure");
    if (!adventure) return std::nullopt;
    return quorvan::Resumption{std::move(*adventure), fileBytes("/resume/game").value_or(""),
                               fileBytes("/resume/rest").value_or("")};
}

}  // namespace

int main() {
    // emscripten's C library starts with a umask of 0777, which would give a
    // save file no permissions at all (not even for reading it back).
    umask(022);
    try {
        quorvan::BrowserTerminal terminal;
        PageGame page;
        terminal.beforeSleep([&page] { page.beforeSleep(); });
        quorvan::App app(terminal, "/play", &terminal);
        app.keepUndoHistory();
        app.shareSnapshot(&page);
        if (std::optional<quorvan::Resumption> kept = resumption()) {
            app.resumeFrom(std::move(*kept), [](const std::string& reason) {
                quorvan_resume_refused(reason.data(), reason.size());
            });
        }
        app.run();
    } catch (const std::exception& unexpected) {
        std::fprintf(stderr, "quorvan: %s\n", unexpected.what());
    } catch (...) {
        std::fputs("quorvan: unexpected error\n", stderr);
    }
    return 0;
}
