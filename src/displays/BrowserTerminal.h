#pragma once
// The back end of the browser edition: the page draws the model's rows, takes
// the keys and speaks the running text. The calls below are implemented by the
// page's script (web/quorvan-library.js); a wait for a key suspends the engine
// and hands control back to the browser until the page delivers a key.

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <utility>

#include "console/Terminal.h"
#include "console/Transcript.h"

namespace quorvan {

class BrowserTerminal : public Terminal, public TranscriptReader {
public:
    BrowserTerminal();

    int columns() override;
    void present(const Screen& screen) override;
    // Waiting costs nothing: the engine sleeps until a key event resumes it.
    std::optional<Key> readKey(bool wait) override;
    void discardTypedKeys() override;
    void bell() override;
    // The last screen stays on the page.
    void finish(const Screen& screen) override;

    // The Console's transcript goes to the page's live region line by line;
    // the open line (a prompt) is sent whenever the engine yields, so that it
    // can be read before it is answered.
    void transcriptText(std::string_view bytes) override;
    void transcriptLineEnd() override;

    // Called each time the engine is about to sleep until a key comes, with
    // the screen already sent: what the page is told of the game then (the
    // undo it may offer, the autosave) is sent from here.
    void beforeSleep(std::function<void()> call) { beforeSleep_ = std::move(call); }

private:
    void show();
    void sendTranscript(bool complete);
    void sendRow(const Screen& screen, int row);

    // The rows as last sent; only rows that differ are converted and sent
    // again (a key typed changes one row).
    decltype(Screen::cells) shownRows_{};
    const Screen* presented_ = nullptr;  // the model to show when the engine next yields
    int shownWidth_ = 0;
    std::string pendingText_;  // transcript text not yet sent, in UTF-8
    std::array<char, Screen::MAX_WIDTH * 3> rowText_{};  // a row in UTF-8, at most three bytes a symbol
    std::function<void()> beforeSleep_;
};

}  // namespace quorvan
