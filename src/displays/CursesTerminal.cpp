#include "displays/CursesTerminal.h"

#define NCURSES_WIDECHAR 1
#include <langinfo.h>
#include <ncursesw/curses.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>
#include <clocale>
#include <cstdio>
#include <cstring>

#include "displays/CodePage437.h"
#include "displays/CursesKeys.h"
#include "displays/FatalSignals.h"
#include "displays/ScreenWindow.h"
#include "displays/SignalWatch.h"
#include "support/ProgramEnd.h"
#include "support/WriteAll.h"

namespace quorvan {

namespace {

// The attribute macros of curses are written with C casts.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wold-style-cast"
const attr_t BOLD = A_BOLD;
const attr_t BLINK = A_BLINK;
const attr_t REVERSE = A_REVERSE;
const attr_t NORMAL = A_NORMAL;
#pragma GCC diagnostic pop

// PC colour numbers in curses order (the PC has blue where curses has red).
constexpr short CURSES_COLOUR[8] = {COLOR_BLACK, COLOR_BLUE, COLOR_GREEN, COLOR_CYAN,
                                    COLOR_RED,   COLOR_MAGENTA, COLOR_YELLOW, COLOR_WHITE};

bool isBlank(std::uint8_t byte) { return byte == ' ' || byte == 0 || byte == 255; }

bool isBreak(Key key) { return key == Key::character(keys::CTRL_C) || key == Key::extended(keys::SCAN_BREAK); }

bool localeShowsUtf8() {
    const char* codeset = nl_langinfo(CODESET);
    return codeset != nullptr && (std::strcmp(codeset, "UTF-8") == 0 || std::strcmp(codeset, "utf8") == 0);
}

// A terminfo string capability that the terminal has (not absent, not cancelled).
bool isString(const char* capability) {
    return capability != nullptr && capability != reinterpret_cast<const char*>(static_cast<std::intptr_t>(-1)) &&
           *capability != 0;
}

}  // namespace

std::unique_ptr<CursesTerminal> CursesTerminal::open() {
    // Our handlers go in first, so ncurses leaves these signals to us.
    signalWatch::watchTermination();
    signalWatch::watchResize();
    std::setlocale(LC_ALL, "");
    termios shellModes{};
    if (tcgetattr(STDIN_FILENO, &shellModes) != 0) return nullptr;
    // Unlike initscr, newterm reports a terminal it cannot drive instead of
    // ending the process.
    SCREEN* session = newterm(nullptr, stdout, stdin);
    if (session == nullptr) return nullptr;
    // Without cursor addressing (TERM=dumb) curses can only run the rows
    // together; the plain stream serves such a terminal better.
    if (!isString(tigetstr("cup"))) {
        endwin();
        delscreen(session);
        return nullptr;
    }
    return std::unique_ptr<CursesTerminal>(new CursesTerminal(session, shellModes));
}

CursesTerminal::CursesTerminal(SCREEN* session, const termios& shellModes) : session_(session) {
    set_term(session_);
    unicode_ = localeShowsUtf8();
    raw();  // Ctrl+C arrives as a key, not as a signal
    noecho();
    nonl();
    keypad(stdscr, TRUE);
    intrflush(stdscr, FALSE);
    nodelay(stdscr, TRUE);
    set_escdelay(25);
    scrollok(stdscr, FALSE);
    leaveok(stdscr, FALSE);
    if (has_colors() && start_color() == OK) {
        colour_ = true;
        use_default_colors();
        brightColours_ = COLORS >= 16;
    }
    cursesKeys::learnModifiedKeys();
    clear();
    armFatalSignals(shellModes);
}

// What ending curses would send, prepared now so that a dying process can
// send it from a signal handler: keypad off, plain attributes, the cursor
// shown, the alternate screen left.
void CursesTerminal::armFatalSignals(const termios& shellModes) {
    std::string reset;
    for (const char* name : {"rmkx", "sgr0", "cnorm", "rmcup"}) {
        const char* capability = tigetstr(name);
        if (isString(capability)) reset += capability;
    }
    fatalSignals::restoreTerminalOn(STDOUT_FILENO, reset, STDIN_FILENO, shellModes);
}

CursesTerminal::~CursesTerminal() {
    if (!finished_) restore(model_);
}

int CursesTerminal::columns() { return COLS; }

// 7 on 0 is the terminal's own colours; other pairs are made when first used.
short CursesTerminal::pairFor(std::uint8_t foreground, std::uint8_t background) {
    const int fg = foreground & 15;
    const int bg = background & 7;
    if (!colour_ || (fg == 7 && bg == 0)) return 0;
    short& pair = pairs_[static_cast<std::size_t>(fg * 8 + bg)];
    if (pair == 0 && nextPair_ < COLOR_PAIRS) {
        const short base = CURSES_COLOUR[fg & 7];
        const short front = fg >= 8 && brightColours_ ? static_cast<short>(base + 8) : (fg == 7 ? short{-1} : base);
        const short back = bg == 0 ? short{-1} : CURSES_COLOUR[bg];
        if (init_pair(nextPair_, front, back) == OK) pair = nextPair_++;
    }
    return pair;
}

void CursesTerminal::drawCell(int line, int column, const Cell& cell) {
    attr_t attributes = NORMAL;
    if (cell.foreground >= 16) attributes |= BLINK;
    if ((cell.foreground & 15) >= 8 && !brightColours_) attributes |= BOLD;
    if (!colour_ && cell.background != 0) attributes |= REVERSE;
    const short pair = pairFor(cell.foreground, cell.background);
    wchar_t text[2] = {L' ', L'\0'};
    text[0] = unicode_ ? static_cast<wchar_t>(codePage437Symbol(cell.byte))
                       : static_cast<wchar_t>(codePage437Ascii(cell.byte));
    cchar_t symbol{};
    setcchar(&symbol, text, attributes, pair, nullptr);
    mvwadd_wch(stdscr, line, column - 1, &symbol);
}

void CursesTerminal::showNotice(Size size) {
    if (noticeShown_ && noticeSize_ == size) return;
    erase();
    mvaddnstr(0, 0, noticeText(size).c_str(), size.columns);
    curs_set(0);
    cursorVisibility_ = 0;
    refresh();
    noticeShown_ = true;
    noticeSize_ = size;
    shownValid_ = false;
}

// The longest form that fits, so that a narrow terminal still reads a whole
// sentence rather than one cut off at its edge.
std::string CursesTerminal::noticeText(Size size) const {
    char text[160];
    const int need = model_.width;
    for (const char* format : {"quorvan needs a terminal of at least %d x %d; this one is %d x %d",
                               "quorvan needs %d x %d, has %d x %d", "Needs %d x %d, has %d x %d",
                               "Needs %dx%d", "%dx%d"}) {
        const int length =
            std::snprintf(text, sizeof text, format, need, ScreenWindow::MIN_ROWS, size.columns, size.rows);
        if (length <= size.columns) break;
    }
    return text;
}

// Sends the cells that differ from what the terminal shows, then the cursor.
void CursesTerminal::draw() {
    const Size size{LINES, COLS};
    const ScreenWindow window = ScreenWindow::of(model_, size.rows, size.columns);
    if (!window.fits) {
        showNotice(size);
        return;
    }
    if (shown_.width != model_.width) shownValid_ = false;  // a narrower screen leaves old columns behind
    if (noticeShown_ || !shownValid_) {
        clear();
        noticeShown_ = false;
    }
    // shown_ holds the terminal's rows 0..24, whichever model rows they show.
    for (int line = 0; line < std::min(size.rows, Screen::ROWS); ++line) {
        const int row = window.modelRow(line);
        if (row == 0) continue;
        for (int column = 1; column <= model_.width; ++column) {
            const Cell& cell = model_.at(row, column);
            if (shownValid_ && shown_.at(line + 1, column) == cell) continue;
            drawCell(line, column, cell);
            shown_.at(line + 1, column) = cell;
        }
    }
    shown_.width = model_.width;
    shownValid_ = true;
    const int visibility = model_.cursorVisible ? 1 : 0;
    if (visibility != cursorVisibility_) {
        curs_set(visibility);
        cursorVisibility_ = visibility;
    }
    wmove(stdscr, window.cursorRow(model_), ScreenWindow::cursorColumn(model_));
    refresh();
}

void CursesTerminal::present(const Screen& screen) {
    model_ = screen;
    draw();
}

void CursesTerminal::takeResize() {
    if (!signalWatch::takeResize()) return;
    winsize size{};
    if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_row > 0 && size.ws_col > 0) {
        resizeterm(size.ws_row, size.ws_col);
    }
    shownValid_ = false;
    noticeShown_ = false;
    draw();
}

// Moves every key ncurses has into the queue.
void CursesTerminal::collectKeys() { cursesKeys::collectKeys(*this, keys_); }

// One read of ncurses for the key decoder; a resize is handled here.
cursesKeys::Read CursesTerminal::next(unsigned long& value) {
    for (;;) {
        wint_t character = 0;
        const int kind = wget_wch(stdscr, &character);
        if (kind == ERR) return cursesKeys::Read::NOTHING;
        if (kind == KEY_CODE_YES && character == KEY_RESIZE) {
            shownValid_ = false;
            draw();
            continue;
        }
        value = character;
        return kind == KEY_CODE_YES ? cursesKeys::Read::FUNCTION_KEY : cursesKeys::Read::CHARACTER;
    }
}

// Blocks until input, a signal or a resize comes; false when the input has
// gone (the terminal was closed): it is then readable with nothing to read.
bool CursesTerminal::waitForInput() {
    pollfd waits[2] = {{STDIN_FILENO, POLLIN, 0}, {signalWatch::wakeDescriptor(), POLLIN, 0}};
    const nfds_t count = waits[1].fd >= 0 ? 2 : 1;
    if (poll(waits, count, -1) < 0) return errno == EINTR;
    if (count == 2 && waits[1].revents != 0) signalWatch::drainWake();
    if (waits[0].revents == 0) return true;
    int waiting = 0;
    if ((waits[0].revents & POLLIN) != 0 && ioctl(STDIN_FILENO, FIONREAD, &waiting) == 0 && waiting > 0) return true;
    return false;
}

// The player cannot see the game, so the Break that follows would wait
// for a key in answer to a prompt nobody sees: every later wait finds the
// input ended instead.
void CursesTerminal::breakAtNotice() {
    stopped_ = true;
    throw ProgramEnd(ProgramEnd::Reason::BREAK);
}

std::optional<Key> CursesTerminal::readKey(bool wait) {
    if (stopped_) throw ProgramEnd(ProgramEnd::Reason::END_OF_INPUT);
    for (;;) {
        if (signalWatch::terminationRequested()) throw ProgramEnd(ProgramEnd::Reason::SIGNAL);
        takeResize();
        if (keys_.empty()) collectKeys();
        if (!keys_.empty()) {
            const Key key = keys_.front();
            keys_.pop_front();
            if (noticeShown_ && isBreak(key)) breakAtNotice();
            return key;
        }
        if (!wait) return std::nullopt;
        if (!waitForInput()) throw ProgramEnd(ProgramEnd::Reason::END_OF_INPUT);
    }
}

void CursesTerminal::discardTypedKeys() {
    keys_.clear();
    flushinp();
    collectKeys();
    keys_.clear();
}

void CursesTerminal::bell() { beep(); }

void CursesTerminal::finish(const Screen& screen) {
    if (finished_) return;
    restore(screen);
}

// Gives the terminal back and leaves on it what the game showed last. Ending
// curses brings the shell's screen back where the terminal has an alternate
// screen and changes nothing where it has none; terminfo cannot tell which,
// so both are met the same way: the screen is cleared and the rows are drawn
// again by cursor addressing (line feeds would scroll the last row away),
// and the cursor is left where the game's cursor is, for the shell's prompt.
void CursesTerminal::restore(const Screen& screen) {
    finished_ = true;
    model_ = screen;
    const std::string lastScreen = lastScreenBytes(currentSize());
    curs_set(1);
    endwin();
    writeAll(STDOUT_FILENO, lastScreen);
    delscreen(session_);
    fatalSignals::release();
}

CursesTerminal::Size CursesTerminal::currentSize() const {
    winsize size{};
    if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_row > 0 && size.ws_col > 0) {
        return Size{size.ws_row, size.ws_col};
    }
    return Size{LINES, COLS};
}

std::string CursesTerminal::lastScreenBytes(Size size) const {
    const char* address = tigetstr("cup");
    const char* clearing = tigetstr("clear");
    if (!isString(address)) return {};
    std::string bytes;
    if (isString(clearing)) bytes = clearing;
    auto moveTo = [&](int line, int column) {
        if (const char* move = tiparm(address, line, column)) bytes += move;
    };
    const ScreenWindow window = ScreenWindow::of(model_, size.rows, size.columns);
    if (!window.fits) {
        moveTo(0, 0);
        bytes += noticeText(size).substr(0, static_cast<std::size_t>(size.columns));
        moveTo(std::min(1, size.rows - 1), 0);
        return bytes;
    }
    // Writing the terminal's last cell would scroll a terminal that wraps at once.
    const bool lastCellScrolls = tigetflag("am") > 0 && tigetflag("xenl") <= 0;
    for (int line = 0; line < std::min(size.rows, Screen::ROWS); ++line) {
        const int row = window.modelRow(line);
        if (row == 0) continue;
        int length = model_.width;
        while (length > 0 && isBlank(model_.at(row, length).byte)) --length;
        if (line == size.rows - 1 && length == size.columns && lastCellScrolls) --length;
        if (length == 0) continue;
        moveTo(line, 0);
        for (int column = 1; column <= length; ++column) bytes += symbolText(model_.at(row, column).byte);
    }
    moveTo(window.cursorRow(model_), ScreenWindow::cursorColumn(model_));
    return bytes;
}

std::string CursesTerminal::symbolText(std::uint8_t byte) const {
    if (unicode_) return std::string(codePage437Utf8(byte));
    return std::string(1, codePage437Ascii(byte));
}

}  // namespace quorvan
