#pragma once
// How the 25-row model is laid out on a terminal of the size it has. With 25
// rows or more, model row r is terminal row r. With fewer, the terminal's
// last row shows model row 25 (the status line, the start prompt) and the
// rows above it show the part of rows 1..24 that holds the cursor and the
// newest text. Below 10 rows, or narrower than the model, nothing can be
// played and a notice is shown instead.

#include "console/Screen.h"

namespace quorvan {

struct ScreenWindow {
    static constexpr int MIN_ROWS = 10;

    bool fits = false;  // false: the terminal is too small for the model
    int top = 1;        // the model row on terminal row 0
    int textRows = 0;   // terminal rows 0..textRows - 1 show model rows top..
    int bottomRow = 0;  // the terminal row of model row 25

    static ScreenWindow of(const Screen& screen, int rows, int columns);

    // The model row shown on a terminal row (0-based), or 0 for none.
    int modelRow(int terminalRow) const;
    // The terminal row and column (0-based) of the model's cursor; past a
    // full row it waits in the row's last column.
    int cursorRow(const Screen& screen) const;
    static int cursorColumn(const Screen& screen);

    friend bool operator==(const ScreenWindow&, const ScreenWindow&) = default;
};

}  // namespace quorvan
