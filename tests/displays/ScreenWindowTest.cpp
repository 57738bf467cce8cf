// Which model rows a terminal of a given size shows, and where the cursor is.

#include <gtest/gtest.h>

#include <string>

#include "displays/ScreenWindow.h"

namespace quorvan {
namespace {

// A model with text on rows 1..lastText and the cursor at (cursorRow, 1).
Screen screenWith(int lastText, int cursorRow, int width = 80) {
    Screen screen;
    screen.width = width;
    for (int row = 1; row <= lastText; ++row) screen.at(row, 1).byte = 'x';
    // Row 25 is filled in each model, so the cases also show that the status row does not count as
    // text: with 12 rows, text to row 18 and the cursor on row 19, the window still ends on row
    // 19.
    screen.at(25, 1).byte = 'L';
    screen.row = cursorRow;
    return screen;
}

TEST(ScreenWindow, LayoutForEachSize) {
    struct Case {
        const char* what;
        int lastText, cursorRow, rows, columns;
        bool fits;
        int top, textRows, bottomRow, cursorLine;
    };
    // Model rows count from 1, terminal lines from 0. One line goes to row 25, so 12 rows leave 11
    // for text: with the cursor on row 19 the top is 19 - 11 + 1 = 9, and the cursor's line is 19
    // - 9 = 10.
    const Case cases[] = {
        {"25 rows: row for row", 24, 24, 25, 80, true, 1, 24, 24, 23},
        {"more rows: row 25 stays on row 25", 3, 4, 40, 100, true, 1, 24, 24, 3},
        {"24 rows, text above row 24: rows 1 to 23", 20, 21, 24, 80, true, 1, 23, 23, 20},
        {"24 rows, text on row 24: rows 2 to 24", 24, 24, 24, 80, true, 2, 23, 23, 22},
        {"24 rows, the cursor alone on row 24", 3, 24, 24, 80, true, 2, 23, 23, 22},
        {"12 rows follow the newest text", 18, 19, 12, 80, true, 9, 11, 11, 10},
        {"the cursor on row 25 is on the last row", 15, 25, 12, 80, true, 5, 11, 11, 11},
        {"a cursor far above the text wins", 24, 1, 12, 80, true, 1, 11, 11, 0},
        {"10 rows is the least that plays", 5, 6, 10, 40, true, 1, 9, 9, 5},
        {"9 rows is too few", 5, 6, 9, 80, false, 1, 0, 0, 0},
        {"narrower than the model", 5, 6, 25, 60, false, 1, 0, 0, 0},
    };
    for (const Case& c : cases) {
        // The 60-column case keeps the 80-column model and so does not fit; the 40-column case
        // gets a model of its own width.
        const Screen screen = screenWith(c.lastText, c.cursorRow, c.columns == 40 ? 40 : 80);
        const ScreenWindow window = ScreenWindow::of(screen, c.rows, c.columns);
        EXPECT_EQ(window.fits, c.fits) << c.what;
        // Without a fit the remaining numbers in the table are fillers.
        if (!c.fits) continue;
        EXPECT_EQ(window.top, c.top) << c.what;
        EXPECT_EQ(window.textRows, c.textRows) << c.what;
        EXPECT_EQ(window.bottomRow, c.bottomRow) << c.what;
        EXPECT_EQ(window.cursorRow(screen), c.cursorLine) << c.what;
        EXPECT_EQ(window.modelRow(c.bottomRow), 25) << c.what;
        EXPECT_EQ(window.modelRow(0), c.top) << c.what;
    }
}

TEST(ScreenWindow, RowsBetweenTextAndStatusLineShowNothing) {
    const Screen screen = screenWith(3, 4);
    const ScreenWindow window = ScreenWindow::of(screen, 30, 80);
    EXPECT_EQ(window.modelRow(23), 24);
    EXPECT_EQ(window.modelRow(25), 0) << "below model row 25";
    EXPECT_EQ(window.modelRow(-1), 0);
}

TEST(ScreenWindow, CursorPastAFullRowWaitsInItsLastColumn) {
    Screen screen = screenWith(1, 1, 40);
    screen.column = 41;
    EXPECT_EQ(ScreenWindow::cursorColumn(screen), 39);
    screen.column = 1;
    EXPECT_EQ(ScreenWindow::cursorColumn(screen), 0);
}

TEST(ScreenWindow, ColouredBlanksCountAsText) {
    Screen screen = screenWith(2, 15);
    // The colour alone moves the window: 11 text rows ending on row 20 start at 20 - 11 + 1 = 10,
    // where the cursor on row 15 would ask only for 5.
    screen.at(20, 5).background = 4;
    EXPECT_EQ(ScreenWindow::of(screen, 12, 80).top, 10);
}

}  // namespace
}  // namespace quorvan
