#include "displays/ScreenWindow.h"

#include <algorithm>

namespace quorvan {

namespace {

bool showsBlank(const Cell& cell) {
    return (cell.byte == ' ' || cell.byte == 0 || cell.byte == 255) && cell.background == 0;
}

// The lowest row of 1..24 with the cursor or text on it (1 when there is none).
int lowestRowInUse(const Screen& screen) {
    int lowest = screen.row <= Screen::TEXT_ROWS ? screen.row : 1;
    for (int row = Screen::TEXT_ROWS; row > lowest; --row) {
        for (int column = 1; column <= screen.width; ++column) {
            if (!showsBlank(screen.at(row, column))) return row;
        }
    }
    return lowest;
}

}  // namespace

ScreenWindow ScreenWindow::of(const Screen& screen, int rows, int columns) {
    ScreenWindow window;
    if (rows < MIN_ROWS || columns < screen.width) return window;
    window.fits = true;
    if (rows >= Screen::ROWS) {
        window.textRows = Screen::TEXT_ROWS;
        window.bottomRow = Screen::BOTTOM_ROW - 1;
        return window;
    }
    window.textRows = rows - 1;
    window.bottomRow = rows - 1;
    window.top = std::max(lowestRowInUse(screen), window.textRows) - window.textRows + 1;
    // The cursor wins over text far below it (after a jump to the top).
    if (screen.row < window.top) window.top = screen.row;
    return window;
}

int ScreenWindow::modelRow(int terminalRow) const {
    if (!fits) return 0;
    if (terminalRow == bottomRow) return Screen::BOTTOM_ROW;
    if (terminalRow < 0 || terminalRow >= textRows) return 0;
    return top + terminalRow;
}

int ScreenWindow::cursorRow(const Screen& screen) const {
    return screen.row == Screen::BOTTOM_ROW ? bottomRow : screen.row - top;
}

int ScreenWindow::cursorColumn(const Screen& screen) { return std::min(screen.column, screen.width) - 1; }

}  // namespace quorvan
