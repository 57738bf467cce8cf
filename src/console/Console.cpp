// The screen model and the printing rules: writing one character, line ends
// and scrolling of the text area, the item fit rule, numbers, tabs.

#include "console/Console.h"

#include <algorithm>
#include <cstdint>

#include "console/ConsoleLocations.h"
#include "support/RuntimeFailure.h"

namespace quorvan {

namespace {
constexpr int TEXT_ROWS = 24;
constexpr int BOTTOM_ROW = 25;
}  // namespace

Console::Console(Terminal& terminal) : terminal_(terminal) {
    // The most rows a line can take: 255 characters on 40 columns, starting
    // past the end of a full row.
    echo_.rows.reserve((LineEditor::MAX_LENGTH + 40) / 40 + 1);
}

void Console::keyLineOff() { keyLine_ = false; }

void Console::setTextMode(bool colour) { colour_ = colour; }

void Console::setColours(int foreground, int background, int border) {
    if (foreground < 0 || foreground > 31 || background < 0 || background > 15 || border < 0 ||
        border > 15) {
        raiseFailure(failure::ILLEGAL_FUNCTION_CALL, consoleLocation::COLOURS);
    }
    foreground_ = static_cast<std::uint8_t>(foreground);
    background_ = static_cast<std::uint8_t>(background);
    border_ = static_cast<std::uint8_t>(border);
}

// A change of width is a change of text mode: the screen is cleared.
void Console::setWidth(int width) {
    if (width != 40 && width != 80) raiseFailure(failure::ILLEGAL_FUNCTION_CALL, consoleLocation::SCREEN_WIDTH);
    if (width == screen_.width) return;
    screen_.width = width;
    clearScreen();
}

void Console::clearRow(int row) {
    auto& cells = screen_.cells[static_cast<std::size_t>(row - 1)];
    std::fill(cells.begin(), cells.end(), blankCell());
}

void Console::clearScreen() {
    closeTranscriptLine();
    for (int row = 1; row <= BOTTOM_ROW; ++row) clearRow(row);
    screen_.row = 1;
    screen_.column = 1;
    bottomRun_ = false;
}

void Console::reportByte(std::uint8_t byte) {
    terminal_.transcriptByte(byte);
    transcriptOpen_ = true;
    transcriptSinceBottom_ = true;
}

void Console::reportLineEnd() {
    terminal_.transcriptLineEnd();
    transcriptOpen_ = false;
    transcriptSinceBottom_ = true;
}

// The text area is about to start over at its top: finish the transcript's line.
void Console::closeTranscriptLine() {
    if (transcriptOpen_) reportLineEnd();
}

void Console::scrollTextArea() {
    auto& cells = screen_.cells;
    std::copy(cells.begin() + 1, cells.begin() + TEXT_ROWS, cells.begin());
    clearRow(TEXT_ROWS);
    ++scrolls_;
}

void Console::lineEnd(bool report) {
    if (report && reportsTranscript()) reportLineEnd();
    if (screen_.row == BOTTOM_ROW) {
        // Row 25 stays where it is; what follows it goes to the foot of the text area.
        scrollTextArea();
        screen_.row = TEXT_ROWS;
        bottomRun_ = true;
    } else if (screen_.row == TEXT_ROWS) {
        scrollTextArea();
    } else {
        ++screen_.row;
    }
    screen_.column = 1;
}

void Console::writePrintable(std::uint8_t byte) {
    if (screen_.column > screen_.width) lineEnd(true);
    screen_.at(screen_.row, screen_.column) = Cell{byte, foreground_, background_};
    if (reportsTranscript()) reportByte(byte);
    ++screen_.column;
}

void Console::controlRight() {
    if (screen_.column < screen_.width) {
        ++screen_.column;
    } else if (screen_.row < TEXT_ROWS) {
        ++screen_.row;
        screen_.column = 1;
    }
}

void Console::controlLeft() {
    if (screen_.column > 1) {
        --screen_.column;
    } else if (screen_.row > 1 && screen_.row < BOTTOM_ROW) {
        --screen_.row;
        screen_.column = screen_.width;
    }
}

void Console::writeChar(std::uint8_t byte) {
    switch (byte) {
    case 7:
        beep();
        return;
    case 9:
        do writePrintable(' ');
        while ((screen_.column - 1) % 8 != 0);
        return;
    case 10:
    case 13:
        lineEnd(true);
        return;
    case 11:
        screen_.row = 1;
        screen_.column = 1;
        bottomRun_ = false;
        return;
    case 12:
        closeTranscriptLine();
        for (int row = 1; row <= TEXT_ROWS; ++row) clearRow(row);
        screen_.row = 1;
        screen_.column = 1;
        bottomRun_ = false;
        return;
    case 28:
        controlRight();
        return;
    case 29:
        controlLeft();
        return;
    case 30:
        if (screen_.row > 1 && screen_.row < BOTTOM_ROW) --screen_.row;
        return;
    case 31:
        if (screen_.row < TEXT_ROWS) ++screen_.row;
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
    return screen_.row < TEXT_ROWS ? screen_.row + 1 : TEXT_ROWS;
}

int Console::cursorColumn() const { return screen_.column > screen_.width ? 1 : screen_.column; }

void Console::locate(int row, int column) {
    const int lastRow = keyLine_ ? TEXT_ROWS : BOTTOM_ROW;
    if (row < 1 || row > lastRow) raiseFailure(failure::ILLEGAL_FUNCTION_CALL, consoleLocation::LOCATE_ROW);
    if (column < 1 || column > screen_.width) {
        raiseFailure(failure::ILLEGAL_FUNCTION_CALL, consoleLocation::LOCATE_COLUMN);
    }
    screen_.row = row;
    screen_.column = column;
    bottomRun_ = false;
}

void Console::locate(int row, int column, bool visible) {
    locate(row, column);
    screen_.cursorVisible = visible;
}

void Console::beep() { terminal_.bell(); }

void Console::present() { terminal_.present(screen_); }

}  // namespace quorvan
