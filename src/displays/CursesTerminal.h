#pragma once
// The real terminal, through ncursesw: model row r and column c are terminal
// row r and column c from the top left, bytes are shown as their code page
// 437 symbols, and only cells that changed are sent.

#include <array>
#include <cwchar>
#include <deque>
#include <memory>
#include <string>

#include "console/Terminal.h"

struct screen;  // the ncurses session

namespace quorvan {

class CursesTerminal : public Terminal {
public:
    // Takes over the terminal on standard input and output; nullptr when
    // curses cannot drive it (an unknown terminal type).
    static std::unique_ptr<CursesTerminal> open();
    // Restores the terminal if finish has not done so.
    ~CursesTerminal() override;
    CursesTerminal(const CursesTerminal&) = delete;
    CursesTerminal& operator=(const CursesTerminal&) = delete;

    int columns() override;
    void present(const Screen& screen) override;
    std::optional<Key> readKey(bool wait) override;
    void discardTypedKeys() override;
    void bell() override;
    // Leaves the last screen on the terminal's normal screen, cursor on the
    // row after its last text.
    void finish(const Screen& screen) override;

private:
    explicit CursesTerminal(struct ::screen* session);

    struct Size {
        int rows = 0;
        int columns = 0;
        friend bool operator==(Size, Size) = default;
    };

    void draw();
    void drawCell(int row, int column, const Cell& cell);
    void showNotice(Size size);
    short pairFor(std::uint8_t foreground, std::uint8_t background);
    void takeResize();
    void collectKeys();
    bool skipUnknownSequence(std::wint_t introducer);
    bool waitForInput();
    void restore(const Screen& screen);

    Screen model_{};                 // the screen as last presented
    Screen shown_{};                 // what the terminal shows now
    bool shownValid_ = false;        // false: every cell is drawn afresh
    bool noticeShown_ = false;
    Size noticeSize_{};
    int cursorVisibility_ = -1;      // as last set with curs_set
    bool unicode_ = false;           // the locale can show UTF-8
    bool colour_ = false;
    bool brightColours_ = false;     // 16 colours, not 8 plus bold
    std::array<short, 16 * 8> pairs_{};  // colour pair of foreground * 8 + background; 0: none yet
    short nextPair_ = 1;
    std::deque<Key> keys_;
    struct ::screen* session_;
    bool finished_ = false;
};

}  // namespace quorvan
