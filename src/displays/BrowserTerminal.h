#pragma once
// The back end of the browser edition: the page draws the model's rows, takes
// the keys and speaks the running text. The calls below are implemented by the
// page's script (web/quorvan-library.js); a wait for a key suspends the engine
// and hands control back to the browser until the page delivers a key.

#include <array>
#include <cstdint>
#include <string>

#include "console/Terminal.h"

namespace quorvan {

class BrowserTerminal : public Terminal {
public:
    BrowserTerminal();

    int columns() override;
    void present(const Screen& screen) override;
    // Waiting costs nothing: the engine sleeps until a key event resumes it.
    std::optional<Key> readKey(bool wait) override;
    void discardTypedKeys() override;
    void bell() override;

    // The running text goes to the page's live region line by line, in the
    // lines the plain stream writes; an unfinished line (a prompt) is sent
    // whenever the engine yields, so that it can be read before it is answered.
    void transcriptByte(std::uint8_t byte) override;
    void transcriptLineEnd() override;
    void transcriptLine(std::string_view typed) override;
    void transcriptBottomRow(std::string_view row) override;
    void finish(const Screen& screen) override;

private:
    void show();
    void sendTranscript(bool complete);
    void sendRow(const Screen& screen, int row);

    // The rows as last sent; only rows that differ are converted and sent
    // again (a key typed changes one row).
    decltype(Screen::cells) shownRows_{};
    const Screen* presented_ = nullptr;  // the model to show when the engine next yields
    int shownWidth_ = 0;
    std::string pendingText_;   // transcript text not yet sent
    std::size_t pendingBlanks_ = 0;
    bool lineOpen_ = false;
    struct Utf8Symbol {
        std::array<char, 3> bytes{};
        std::uint8_t length = 0;
    };
    std::array<Utf8Symbol, 256> symbols_{};             // each byte's symbol in UTF-8
    std::array<char, Screen::MAX_WIDTH * 3> rowText_{};  // a row in UTF-8, at most three bytes a symbol
};

}  // namespace quorvan
