// The screen model and the printing rules: writing one character, line ends
// and scrolling of the text area, the item fit rule, numbers, tabs.

#include "console/Console.h"

#include <algorithm>
#include <cstdint>

#include "console/ConsoleLocations.h"
#include "support/RuntimeFailure.h"

namespace quorvan {

namespace {

// The bytes that move the cursor or act rather than print.
namespace control {
constexpr std::uint8_t BELL = 7;
constexpr std::uint8_t TAB = 9;
constexpr std::uint8_t LINE_FEED = 10;
constexpr std::uint8_t HOME = 11;
constexpr std::uint8_t CLEAR_TEXT_AREA = 12;
constexpr std::uint8_t CARRIAGE_RETURN = 13;
constexpr std::uint8_t CURSOR_RIGHT = 28;
constexpr std::uint8_t CURSOR_LEFT = 29;
constexpr std::uint8_t CURSOR_UP = 30;
constexpr std::uint8_t CURSOR_DOWN = 31;
}  // namespace control

}  // namespace

Console::Console(Terminal& terminal) : terminal_(terminal) {
    // The most rows a line can take: 255 characters on 40 columns, starting
    // past the end of a full row.
    echo_.rows.reserve((LineEditor::MAX_LENGTH + 40) / 40 + 1);
}

// Row 25 is never taken by function-key labels here, so there is nothing to turn off.
void Console::keyLineOff() {}

// A terminal shows what colours it can whatever the switch says.
void Console::setTextMode(bool /*colour*/) {}

// The border is checked like the other colours, but a terminal has none to colour.
void Console::setColours(int foreground, int background, int border) {
    if (foreground < 0 || foreground > 31 || background < 0 || background > 15 || border < 0 ||
        border > 15) {
        raiseFailure(failure::ILLEGAL_FUNCTION_CALL, consoleLocation::COLOURS);
    }
    foreground_ = static_cast<std::uint8_t>(foreground);
    background_ = static_cast<std::uint8_t>(background);
}

// A change of width is a change of text mode: the screen is cleared.
void Console::setWidth(int width) {
    if (width != 40 && width != 80) raiseFailure(failure::ILLEGAL_FUNCTION_CALL, consoleLocation::SCREEN_WIDTH);
    if (width == screen_.width) return;
    screen_.width = width;
    clearScreen();
}

void Console::restore(const State& state) {
    transcript_.textAreaCleared();
    screen_ = state.screen;
    foreground_ = state.foreground;
    background_ = state.background;
}

void Console::clearRow(int row) {
    auto& cells = screen_.cells[static_cast<std::size_t>(row - 1)];
    std::fill(cells.begin(), cells.end(), blankCell());
}

void Console::clearScreen() {
    clearTextArea();
    clearRow(Screen::BOTTOM_ROW);
}

void Console::clearTextArea() {
    transcript_.textAreaCleared();
    for (int row = 1; row <= Screen::TEXT_ROWS; ++row) clearRow(row);
    screen_.row = 1;
    screen_.column = 1;
}

void Console::scrollTextArea() {
    auto& cells = screen_.cells;
    std::copy(cells.begin() + 1, cells.begin() + Screen::TEXT_ROWS, cells.begin());
    clearRow(Screen::TEXT_ROWS);
    ++scrolls_;
}

void Console::lineEnd(bool report) {
    if (report) {
        transcript_.lineEnd(screen_.row);
    } else {
        transcript_.echoLineEnd(screen_.row);
    }
    if (screen_.row == Screen::BOTTOM_ROW) {
        // Row 25 stays where it is; what follows it goes to the foot of the text area.
        scrollTextArea();
        screen_.row = Screen::TEXT_ROWS;
    } else if (screen_.row == Screen::TEXT_ROWS) {
        scrollTextArea();
    } else {
        ++screen_.row;
    }
    screen_.column = 1;
}

void Console::writePrintable(std::uint8_t byte) {
    if (screen_.column > screen_.width) lineEnd(true);
    screen_.at(screen_.row, screen_.column) = Cell{byte, foreground_, background_};
    transcript_.character(byte, screen_.row);
    ++screen_.column;
}

void Console::controlRight() {
    if (screen_.column < screen_.width) {
        ++screen_.column;
    } else if (screen_.row < Screen::TEXT_ROWS) {
        ++screen_.row;
        screen_.column = 1;
    }
}

void Console::controlLeft() {
    if (screen_.column > 1) {
        --screen_.column;
    } else if (screen_.row > 1 && screen_.row < Screen::BOTTOM_ROW) {
        --screen_.row;
        screen_.column = screen_.width;
    }
}

void Console::writeChar(std::uint8_t byte) {
    switch (byte) {
    case control::BELL:
        beep();
        return;
    case control::TAB:
        do writePrintable(' ');
        while ((screen_.column - 1) % 8 != 0);
        return;
    case control::LINE_FEED:
    case control::CARRIAGE_RETURN:
        lineEnd(true);
        return;
    case control::HOME:
        screen_.row = 1;
        screen_.column = 1;
        transcript_.cursorPlaced();
        return;
    case control::CLEAR_TEXT_AREA:
        clearTextArea();
        return;
    case control::CURSOR_RIGHT:
        controlRight();
        return;
    case control::CURSOR_LEFT:
        controlLeft();
        return;
    case control::CURSOR_UP:
        if (screen_.row > 1 && screen_.row < Screen::BOTTOM_ROW) --screen_.row;
        return;
    case control::CURSOR_DOWN:
        if (screen_.row < Screen::TEXT_ROWS) ++screen_.row;
        return;
    default:
        writePrintable(byte);
        return;
    }
}

// An item that does not fit the rest of the row starts on the next one,
// unless the cursor already stands at the start of a row.
void Console::printItem(std::string_view text) {
    const int room = screen_.column > screen_.width ? 0 : screen_.width - screen_.column + 1;
    if (text.size() > static_cast<std::size_t>(room) && screen_.column != 1) lineEnd(true);
    for (char c : text) writeChar(static_cast<std::uint8_t>(c));
}

void Console::printText(std::string_view text, bool lineEndWanted) {
    printItem(text);
    if (lineEndWanted) lineEnd(true);
}

void Console::printNumber(std::int32_t value, bool lineEndWanted) {
    std::string item = numberText(value);
    item.push_back(' ');
    printText(item, lineEndWanted);
}

std::string Console::numberText(std::int32_t value) {
    const std::int64_t wide = value;
    std::string text(1, wide < 0 ? '-' : ' ');
    text += std::to_string(wide < 0 ? -wide : wide);
    return text;
}

void Console::tabTo(int column) {
    const int target = (std::max(column, 1) - 1) % screen_.width;
    int current = screen_.column - 1;
    if (target < current) {
        lineEnd(true);
        current = 0;
    }
    for (; current < target; ++current) writeChar(' ');
}

// With a full row the next character goes to the start of the next row;
// the queries report that place without scrolling anything.
int Console::cursorRow() const {
    if (screen_.column <= screen_.width) return screen_.row;
    return screen_.row < Screen::TEXT_ROWS ? screen_.row + 1 : Screen::TEXT_ROWS;
}

int Console::cursorColumn() const { return screen_.column > screen_.width ? 1 : screen_.column; }

void Console::locate(int row, int column) {
    if (row < 1 || row > Screen::BOTTOM_ROW) raiseFailure(failure::ILLEGAL_FUNCTION_CALL, consoleLocation::LOCATE_ROW);
    if (column < 1 || column > screen_.width) {
        raiseFailure(failure::ILLEGAL_FUNCTION_CALL, consoleLocation::LOCATE_COLUMN);
    }
    screen_.row = row;
    screen_.column = column;
    transcript_.cursorPlaced();
}

void Console::locate(int row, int column, bool visible) {
    locate(row, column);
    screen_.cursorVisible = visible;
}

void Console::beep() { terminal_.bell(); }

void Console::present() { terminal_.present(screen_); }

void Console::finish() {
    transcript_.finish(screen_);
    terminal_.finish(screen_);
}

}  // namespace quorvan
