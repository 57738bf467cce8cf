#pragma once
// The real terminal, through ncursesw: the model laid out as ScreenWindow
// says (row for row on 25 rows or more, the status line on the last row of a
// smaller one), bytes shown as their code page 437 symbols, and only cells
// that changed sent.

#include <array>
#include <deque>
#include <memory>
#include <string>
#include <termios.h>

#include "console/Terminal.h"
#include "displays/CursesKeys.h"

struct screen;  // the ncurses session

namespace quorvan {

class CursesTerminal : public Terminal, private cursesKeys::KeyReader {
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
    // Leaves the last screen on the terminal, with the cursor where the
    // game's cursor is.
    void finish(const Screen& screen) override;

private:
    CursesTerminal(struct ::screen* session, const termios& shellModes);

    struct Size {
        int rows = 0;
        int columns = 0;
        friend bool operator==(Size, Size) = default;
    };

    void armFatalSignals(const termios& shellModes);
    void draw();
    void drawCell(int line, int column, const Cell& cell);
    void showNotice(Size size);
    std::string noticeText(Size size) const;
    [[noreturn]] void breakAtNotice();
    short pairFor(std::uint8_t foreground, std::uint8_t background);
    void takeResize();
    void collectKeys();
    cursesKeys::Read next(unsigned long& value) override;
    bool waitForInput();
    void restore(const Screen& screen);
    Size currentSize() const;
    std::string lastScreenBytes(Size size) const;
    std::string symbolText(std::uint8_t byte) const;

    Screen model_{};                 // the screen as last presented
    Screen shown_{};                 // what the terminal's rows 0..24 show now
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
    bool stopped_ = false;           // Break while the notice showed: no more keys
};

}  // namespace quorvan
