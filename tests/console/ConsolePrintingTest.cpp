// The printing rules: item fit, number forms, tabs, formatted fields,
// control bytes, line ends and scrolling, cursor queries and placement.

#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "ConsoleTestSupport.h"
#include "console/ConsoleLocations.h"

namespace quorvan {
namespace {

using testing::ConsoleBench;
using testing::expectFailure;

// Runs through the alphabet again and again, so a byte's place in the item can be told:
// letters(20) is "a" to "t", and letters(100) starts over at byte 26.
std::string letters(std::size_t n) {
    std::string text;
    for (std::size_t i = 0; i < n; ++i) text.push_back(static_cast<char>('a' + i % 26));
    return text;
}

// One item printed after a run of dots. An end column of width + 1 means the row is full and the
// move to the next row is still pending.
struct FitCase {
    const char* name;
    int width;
    std::size_t before;  // characters printed from column 1 of row 1 first
    std::string item;
    int firstRow;        // where the item's first byte lands
    int firstColumn;
    int endRow;          // model cursor afterwards
    int endColumn;
};

// Shown by its name rather than as a dump of the case's bytes.
void PrintTo(const FitCase& c, std::ostream* os) { *os << c.name; }

class FitRule : public ::testing::TestWithParam<FitCase> {};

TEST_P(FitRule, PlacesTheItem) {
    const FitCase& c = GetParam();
    ConsoleBench bench(c.width);
    bench.console.printText(std::string(c.before, '.'));
    bench.console.printText(c.item);
    // An empty item has no first byte to look up, so its case checks the cursor alone.
    if (!c.item.empty()) {
        EXPECT_EQ(bench.console.screen().at(c.firstRow, c.firstColumn).byte, static_cast<std::uint8_t>(c.item[0]));
    }
    EXPECT_EQ(bench.cursor(), std::make_pair(c.endRow, c.endColumn));
}

// An item moves to the next row as a whole when it would pass the right edge: 69 dots and 20
// letters need 89 columns, so the letters start row 2 and end before column 21. An item wider than
// the row has to break: from column 1 it fills 80 and leaves 20 on row 2, while after 4 dots it
// first takes a new row and ends on row 3. After a full row the pending move is made by the next
// byte, so an empty item leaves the cursor at column 81.
INSTANTIATE_TEST_SUITE_P(
    Items, FitRule,
    ::testing::Values(FitCase{"fits_exactly", 80, 76, "abcd", 1, 77, 1, 81},
                      FitCase{"too_long_moves_on", 80, 69, letters(20), 2, 1, 2, 21},
                      FitCase{"long_item_at_column_one_breaks", 80, 0, letters(100), 1, 1, 2, 21},
                      FitCase{"long_item_elsewhere_starts_new_row", 80, 4, letters(100), 2, 1, 3, 21},
                      FitCase{"after_a_full_row", 80, 80, "x", 2, 1, 2, 2},
                      FitCase{"empty_item_after_full_row", 80, 80, "", 1, 1, 1, 81},
                      FitCase{"forty_columns", 40, 38, " 30", 2, 1, 2, 4},
                      FitCase{"eighty_columns", 80, 38, " 30", 1, 39, 1, 42}),
    [](const auto& param) { return std::string(param.param.name); });

// The number goes out as four bytes, sign place, "12" and a blank, which is why the cursor ends at
// column 5 although the row reads " 12".
TEST(PrintNumber, TrailingBlankCountsForTheFit) {
    ConsoleBench bench;
    bench.console.locate(1, 79);
    bench.console.printNumber(12);
    EXPECT_EQ(bench.row(2), " 12");
    EXPECT_EQ(bench.cursor(), std::make_pair(2, 5));
}

// The line end belongs to the number's own call, so the "x" starts row 2 and not the column after
// the trailing blank.
TEST(PrintNumber, LineEndAfterTheItem) {
    ConsoleBench bench;
    bench.console.printNumber(-5, true);
    bench.console.printText("x");
    EXPECT_EQ(bench.row(1), "-5");
    EXPECT_EQ(bench.row(2), "x");
}

// A number that is not negative has a blank where the minus would stand. INT32_MIN is listed
// because its positive counterpart does not fit in 32 bits, so a conversion that simply negates
// the value would overflow.
TEST(NumberText, Forms) {
    const std::pair<std::int32_t, const char*> cases[] = {
        {0, " 0"},           {30, " 30"},          {-5, "-5"},
        {32767, " 32767"},   {-32768, "-32768"},   {INT32_MAX, " 2147483647"},
        {INT32_MIN, "-2147483648"},
    };
    for (const auto& [value, text] : cases) EXPECT_EQ(Console::numberText(value), text) << value;
}

// The three line ends start from column 1, from the middle of a row and from a full row. Each
// moves down by exactly one row; in the last case the pending move and the line end count as one,
// so the cursor goes from row 3 to row 4 and not to row 5.
TEST(PrintText, EmptyTextWithLineEndLeavesAnEmptyRowOnlyAtColumnOne) {
    ConsoleBench bench;
    bench.console.printText("", true);
    EXPECT_EQ(bench.cursor(), std::make_pair(2, 1));
    bench.console.printText("abc");
    bench.console.printText("", true);
    EXPECT_EQ(bench.cursor(), std::make_pair(3, 1));
    bench.console.printText(std::string(80, 'x'));
    bench.console.printText("", true);  // a full row then a line end: no empty row
    EXPECT_EQ(bench.cursor(), std::make_pair(4, 1));
}

// The cursor stands at column before + 1 when the tab is made, or at width + 1 when before equals
// the width.
struct TabCase {
    int width;
    std::size_t before;
    int target;
    int endRow;
    int endColumn;
};

// The target is first brought into the row, then compared with the cursor. With width 80, 93
// becomes 13, which lies ahead of column 5 and is reached on the same row; 81 becomes 1, which
// lies behind, so a line end comes first. A target equal to the width stays as it is and does not
// turn into 0. After a full row the cursor counts as column 81, so even column 80 is behind it.
TEST(TabTo, MovesByPrintingBlanks) {
    const TabCase cases[] = {
        {80, 0, 12, 1, 12},   // eleven blanks
        {80, 11, 12, 1, 12},  // already there: nothing
        {80, 29, 12, 2, 12},  // behind: line end, then eleven blanks
        {80, 5, 0, 2, 1},     // 0 and below count as 1
        {80, 0, -7, 1, 1},
        {80, 4, 93, 1, 13},   // taken modulo the width
        {80, 4, 81, 2, 1},
        {40, 0, 52, 1, 12},
        {80, 80, 12, 2, 12},  // after a full row
        {80, 80, 80, 2, 80},
    };
    for (const TabCase& c : cases) {
        ConsoleBench bench(c.width);
        bench.console.printText(std::string(c.before, '.'));
        bench.console.tabTo(c.target);
        EXPECT_EQ(bench.cursor(), std::make_pair(c.endRow, c.endColumn))
            << "width " << c.width << " after " << c.before << " tab " << c.target;
    }
}

// The move prints real blanks over columns 2, 3 and 4, so "bcd" is lost; the target column itself
// is not written.
TEST(TabTo, OverwritesWithBlanks) {
    ConsoleBench bench;
    bench.console.printText("abcdef");
    bench.console.locate(1, 2);
    bench.console.tabTo(5);
    EXPECT_EQ(bench.row(1), "a   ef");
}

// shown is the exact output, trailing blanks included, since the test takes the end column from
// its length.
struct FormatCase {
    std::string format;
    std::vector<FormatValue> values;
    std::string shown;
};

// A braced list has its length fixed in the source, so the number of values picks the call. The
// default passes exactly four, the longest row in the table; a row with five would lose its last
// value here.
void printWith(Console& console, const std::string& format, const std::vector<FormatValue>& v) {
    switch (v.size()) {
    case 0: console.printFormatted(format, {}); break;
    case 1: console.printFormatted(format, {v[0]}); break;
    case 2: console.printFormatted(format, {v[0], v[1]}); break;
    case 3: console.printFormatted(format, {v[0], v[1], v[2]}); break;
    default: console.printFormatted(format, {v[0], v[1], v[2], v[3]}); break;
    }
}

// A number is set to the right of its field, and its minus takes one of the places: -10 needs
// three, so in "##" it comes out whole behind a "%". A text field is as wide as its two
// backslashes and the blanks between them, six columns for four blanks, and text is padded or cut
// to that. When the values run out, printing stops at the next field that would need one.
TEST(PrintFormatted, Fields) {
    const FormatCase cases[] = {
        {"##", {5}, " 5"},
        {"##", {100}, "%100"},
        {"##", {-10}, "%-10"},
        {"####", {12}, "  12"},
        {"###", {-5}, " -5"},
        {"##", {-100000}, "%-100000"},
        {"\\    \\", {"NSE"}, "NSE   "},
        {"\\    \\", {"NSEWUDX"}, "NSEWUD"},
        {"\\\\", {"%"}, "% "},
        {" Exits: \\    \\", {""}, " Exits:       "},
        {"Load:##\\\\Moves:#### Score:###", {15, "%", 7, 25}, "Load:15% Moves:   7 Score: 25"},
        {"Load:##\\\\Moves:#### Score:###", {100, "%", 7, -5}, "Load:%100% Moves:   7 Score: -5"},
        {"a\\b##", {3}, "a\\b 3"},    // a lone backslash is a literal
        {"\\ x\\##", {3}, "\\ x\\ 3"},  // so is one whose blanks are interrupted
        {"A##B##C", {1}, "A 1B"},       // literals go out up to the next field
        {"Load:##", {}, "Load:"},
        {"no fields", {}, "no fields"},
        {"#:", {1, 2}, "1:2:"},          // more values than fields: the format again
        {"##", {1234567}, "%1234567"},
    };
    for (const FormatCase& c : cases) {
        ConsoleBench bench;
        printWith(bench.console, c.format, c.values);
        // One byte more than the expected text is compared, so output that runs on too long fails
        // as well. The cursor check below covers trailing blanks, which look the same on the row
        // whether printed or not.
        EXPECT_EQ(bench.console.screen().rowBytes(1).substr(0, c.shown.size() + 1), c.shown + " ") << c.format;
        EXPECT_EQ(bench.cursor(), std::make_pair(1, static_cast<int>(c.shown.size()) + 1)) << c.format;
    }
}

// "Load:" fills columns 36 to 40 and the field goes to row 2. printText would move all seven
// characters down together; formatted output is fitted piece by piece.
TEST(PrintFormatted, BreaksOnlyAtTheRightEdge) {
    ConsoleBench bench(40);
    bench.console.locate(1, 36);
    bench.console.printFormatted("Load:##", {7});
    EXPECT_EQ(bench.row(1).substr(35), "Load:");
    EXPECT_EQ(bench.row(2), " 7");
}

// Text for a number field and a number for a text field fail alike, with the same code and
// location.
TEST(PrintFormatted, ValueOfTheWrongKindFails) {
    ConsoleBench bench;
    expectFailure([&] { bench.console.printFormatted("##", {"x"}); }, failure::ILLEGAL_FUNCTION_CALL,
                  consoleLocation::FORMAT_VALUE);
    expectFailure([&] { bench.console.printFormatted("\\\\", {3}); }, failure::ILLEGAL_FUNCTION_CALL,
                  consoleLocation::FORMAT_VALUE);
}

// Starting in the middle of the screen leaves room for movement in every direction, and all 25
// rows are searched because the byte may have moved the cursor before drawing.
TEST(ControlBytes, DrawNothing) {
    for (int byte : {7, 9, 10, 11, 12, 13, 28, 29, 30, 31}) {
        ConsoleBench bench;
        bench.console.locate(5, 20);
        bench.console.printText(std::string(1, static_cast<char>(byte)));
        for (int r = 1; r <= 25; ++r) EXPECT_EQ(bench.row(r), "") << "byte " << byte << " row " << r;
    }
}

// Backspace, escape and delete are in the list: they put a character in a cell and move the cursor
// on by one, and none of them edits or erases.
TEST(ControlBytes, OtherLowBytesAndDeleteArePrintable) {
    ConsoleBench bench;
    const std::string bytes = {'\x01', '\x06', '\x08', '\x1b', '\x7f', '\xff'};
    bench.console.printText(bytes);
    EXPECT_EQ(bench.console.screen().rowBytes(1).substr(0, 6), bytes);
    EXPECT_EQ(bench.cursor(), std::make_pair(1, 7));
}

// The bell takes no column, so "a" and "b" end up side by side.
TEST(ControlBytes, BellRings) {
    ConsoleBench bench;
    bench.console.printText("a\ab");
    EXPECT_EQ(bench.terminal.beeps(), 1);
    EXPECT_EQ(bench.row(1), "ab");
}

// A start and an end position for one byte; an end column of width + 1 is the pending state after
// a full row.
struct MoveCase {
    std::uint8_t byte;
    int width;
    int row, column;        // before
    int endRow, endColumn;  // after
};

// Tab stops are at columns 9, 17 and so on, so 12 goes to 17, and past the last stop the cursor
// goes to width + 1. Bytes 28 and 29 step right and left and wrap between rows, 30 and 31 go up
// and down in the same column. These four do not scroll and do not cross between rows 24 and 25:
// at such a border the cursor stays where it is. Bytes 11 and 12 go to row 1, column 1.
TEST(ControlBytes, MoveTheCursor) {
    const MoveCase cases[] = {
        {9, 80, 3, 1, 3, 9},    {9, 80, 3, 9, 3, 17},   {9, 80, 3, 12, 3, 17},  {9, 80, 3, 80, 3, 81},
        {9, 40, 3, 37, 3, 41},  {10, 80, 3, 7, 4, 1},   {13, 80, 3, 7, 4, 1},   {11, 80, 9, 7, 1, 1},
        {12, 80, 9, 7, 1, 1},   {28, 80, 3, 7, 3, 8},   {28, 80, 3, 80, 4, 1},  {28, 80, 24, 80, 24, 80},
        {28, 80, 25, 80, 25, 80}, {29, 80, 3, 7, 3, 6}, {29, 80, 3, 1, 2, 80},  {29, 40, 3, 1, 2, 40},
        {29, 80, 1, 1, 1, 1},   {29, 80, 25, 1, 25, 1}, {30, 80, 3, 7, 2, 7},   {30, 80, 1, 7, 1, 7},
        {30, 80, 25, 7, 25, 7}, {31, 80, 3, 7, 4, 7},   {31, 80, 24, 7, 24, 7}, {31, 80, 25, 7, 25, 7},
    };
    for (const MoveCase& c : cases) {
        ConsoleBench bench(c.width);
        bench.console.locate(c.row, std::min(c.column, c.width));
        if (c.column > c.width) bench.console.printText("x");
        bench.console.printText(std::string(1, static_cast<char>(c.byte)));
        EXPECT_EQ(bench.cursor(), std::make_pair(c.endRow, c.endColumn))
            << "byte " << int{c.byte} << " from " << c.row << "," << c.column;
    }
}

// The byte is printed while the cursor is on row 25, yet it clears the rows above, keeps the
// status row and takes the cursor back to the top.
TEST(ControlBytes, FormFeedClearsTheTextAreaOnly) {
    ConsoleBench bench;
    bench.console.printText("text");
    bench.console.locate(25, 1);
    bench.console.printText("status");
    bench.console.printText("\f");
    EXPECT_EQ(bench.row(1), "");
    EXPECT_EQ(bench.row(25), "status");
    EXPECT_EQ(bench.cursor(), std::make_pair(1, 1));
}

// Only rows 1 to 24 move up. Row 25 is the status row and must stay, so the freed row is 24 and
// the cursor remains there.
TEST(Scrolling, LineEndOnRow24ScrollsTheTextArea) {
    ConsoleBench bench;
    fillScreen(bench);
    bench.console.locate(24, 3);
    bench.console.printText("", true);
    EXPECT_EQ(bench.row(1), "row 2");
    EXPECT_EQ(bench.row(23), "row 24");
    EXPECT_EQ(bench.row(24), "");
    EXPECT_EQ(bench.row(25), "bottom");
    EXPECT_EQ(bench.cursor(), std::make_pair(24, 1));
}

// "Score:" takes columns 75 to 80 of row 25, so the field no longer fits. There is no row 26: the
// text area scrolls once to free row 24, and " 25" lands there, ending at column 4.
TEST(Scrolling, TextPastTheEndOfRow25GoesOnOnRow24) {
    ConsoleBench bench;
    fillScreen(bench);
    bench.console.locate(25, 75);
    bench.console.printFormatted("Score:###", {25});
    EXPECT_EQ(bench.row(25), "bottom" + std::string(68, ' ') + "Score:");
    EXPECT_EQ(bench.row(24), " 25");
    EXPECT_EQ(bench.row(23), "row 24");
    EXPECT_EQ(bench.row(1), "row 2");
    EXPECT_EQ(bench.cursor(), std::make_pair(24, 4));
}

// No locate comes before the line end, so this case relies on fillScreen leaving the cursor on row
// 25.
TEST(Scrolling, LineEndOnRow25ScrollsAndGoesToRow24) {
    ConsoleBench bench;
    fillScreen(bench);
    bench.console.printText("", true);
    EXPECT_EQ(bench.row(1), "row 2");
    EXPECT_EQ(bench.row(25), "bottom");
    EXPECT_EQ(bench.cursor(), std::make_pair(24, 1));
}

// The colours are set after the screen was blanked in 7 on 0. The old row 24 carries those up to
// row 23, while the row that comes in is filled with 2 on 1.
TEST(Scrolling, NewRowsTakeTheCurrentColours) {
    ConsoleBench bench;
    bench.console.setColours(2, 1, 0);
    bench.console.locate(24, 1);
    bench.console.printText("", true);
    EXPECT_EQ(bench.console.screen().at(24, 40), (Cell{' ', 2, 1}));
    EXPECT_EQ(bench.console.screen().at(23, 40), (Cell{' ', 7, 0}));
}

// Changing the colours leaves cells already drawn alone; clearScreen then fills the screen, row 25
// included, with the colours current at that moment.
TEST(Colours, KeptPerCell) {
    ConsoleBench bench;
    bench.console.printText("a");
    bench.console.setColours(14, 4, 0);
    bench.console.printText("b");
    EXPECT_EQ(bench.console.screen().at(1, 1), (Cell{'a', 7, 0}));
    EXPECT_EQ(bench.console.screen().at(1, 2), (Cell{'b', 14, 4}));
    bench.console.clearScreen();
    EXPECT_EQ(bench.console.screen().at(25, 80), (Cell{' ', 14, 4}));
}

// Each case spoils one argument and keeps the other two in range, so a failure can be put down to
// that argument.
TEST(Colours, OutOfRangeFails) {
    ConsoleBench bench;
    for (const auto& [f, b, border] : {std::tuple{32, 0, 0}, {-1, 0, 0}, {7, 16, 0}, {7, 0, 16}}) {
        expectFailure([&, f = f, b = b, border = border] { bench.console.setColours(f, b, border); }, failure::ILLEGAL_FUNCTION_CALL,
                      consoleLocation::COLOURS);
    }
}

// The cursor is held at column 81 of the full row, but a caller is told where the next byte would
// land. From row 24 that is row 24 again, since the text area would scroll, and from row 25 it is
// row 24 as well.
TEST(CursorQueries, AfterAFullRowReportTheNextRowStart) {
    const std::pair<int, int> cases[] = {{3, 4}, {23, 24}, {24, 24}, {25, 24}};
    for (const auto& [row, reported] : cases) {
        ConsoleBench bench;
        bench.console.locate(row, 1);
        bench.console.printText(std::string(80, 'x'));
        EXPECT_EQ(bench.console.cursorRow(), reported) << row;
        EXPECT_EQ(bench.console.cursorColumn(), 1) << row;
        EXPECT_EQ(bench.row(1), row == 1 ? std::string(80, 'x') : "") << "nothing scrolled";
    }
}

// Saving the cursor, writing the status row and going back works after a full row because the
// queries give 2 and 1. The held column 81 could not be passed back, as locate refuses it at width
// 80.
TEST(CursorQueries, SavedAndRestoredCursorLandsAtTheNextRowStart) {
    ConsoleBench bench;
    bench.console.printText(std::string(80, 'x'));
    const int row = bench.console.cursorRow();
    const int column = bench.console.cursorColumn();
    bench.console.locate(25, 1, false);
    bench.console.printText("status");
    bench.console.locate(row, column, true);
    bench.console.printText(">");
    EXPECT_EQ(bench.row(2), ">");
    EXPECT_TRUE(bench.console.screen().cursorVisible);
}

// The column limit follows the width, so 41 fails at width 40, and the error location tells a bad
// row from a bad column.
TEST(Locate, LimitsOfTheScreen) {
    struct Bad {
        int width, row, column;
        std::int32_t location;
    };
    const Bad cases[] = {{80, 0, 1, consoleLocation::LOCATE_ROW},     {80, 26, 1, consoleLocation::LOCATE_ROW},
                         {80, 1, 0, consoleLocation::LOCATE_COLUMN},  {80, 1, 81, consoleLocation::LOCATE_COLUMN},
                         {40, 1, 41, consoleLocation::LOCATE_COLUMN}, {80, -3, 1, consoleLocation::LOCATE_ROW}};
    for (const Bad& c : cases) {
        ConsoleBench bench(c.width);
        expectFailure([&] { bench.console.locate(c.row, c.column); }, failure::ILLEGAL_FUNCTION_CALL, c.location);
        // A refused call must change nothing: the cursor stays visible although the call asked to
        // hide it.
        expectFailure([&] { bench.console.locate(c.row, c.column, false); }, failure::ILLEGAL_FUNCTION_CALL,
                      c.location);
        EXPECT_TRUE(bench.console.screen().cursorVisible);
    }
    ConsoleBench bench(40);
    bench.console.locate(25, 40, false);
    EXPECT_EQ(bench.cursor(), std::make_pair(25, 40));
    EXPECT_FALSE(bench.console.screen().cursorVisible);
    bench.console.locate(3, 3);
    EXPECT_FALSE(bench.console.screen().cursorVisible) << "visibility kept when none is given";
}

// Unlike the form feed byte, this blanks row 25 too.
TEST(ClearScreen, BlanksAllRowsAndHomesTheCursor) {
    ConsoleBench bench;
    bench.console.printText("top");
    bench.console.locate(25, 10);
    bench.console.printText("bottom");
    bench.console.clearScreen();
    for (int r = 1; r <= 25; ++r) EXPECT_EQ(bench.row(r), "");
    EXPECT_EQ(bench.cursor(), std::make_pair(1, 1));
}

// Setting the width the terminal was made with still clears the screen, so "gone" disappears. Of
// the 41 letters, 40 fill row 1 and one goes to row 2, which leaves the cursor at column 2. A
// width of 60 is refused.
TEST(SetWidth, FortyColumns) {
    MemoryTerminal terminal(40);
    Console console(terminal);
    console.printText("gone");
    console.setWidth(40);
    EXPECT_EQ(console.width(), 40);
    EXPECT_EQ(console.screen().rowBytes(1), std::string(40, ' '));
    console.printText(std::string(41, 'x'));
    EXPECT_EQ(console.screen().row, 2);
    EXPECT_EQ(console.screen().column, 2);
    expectFailure([&] { console.setWidth(60); }, failure::ILLEGAL_FUNCTION_CALL, consoleLocation::SCREEN_WIDTH);
}

}  // namespace
}  // namespace quorvan
