// The line editor (keys and what they leave on the screen) and single keys.

#include <gtest/gtest.h>

#include <string>
#include <variant>
#include <vector>

#include "ConsoleTestSupport.h"
#include "console/LineEditor.h"
#include "support/ProgramEnd.h"

namespace quorvan {
namespace {

using testing::ConsoleBench;

using Stroke = std::variant<std::string, Key>;

const Key LEFT = Key::extended(keys::SCAN_LEFT);
const Key RIGHT = Key::extended(keys::SCAN_RIGHT);
const Key HOME = Key::extended(keys::SCAN_HOME);
const Key END = Key::extended(keys::SCAN_END);
const Key INS = Key::extended(keys::SCAN_INSERT);
const Key DEL = Key::extended(keys::SCAN_DELETE);
const Key CTRL_LEFT = Key::extended(keys::SCAN_CTRL_LEFT);
const Key CTRL_RIGHT = Key::extended(keys::SCAN_CTRL_RIGHT);
const Key CTRL_END = Key::extended(keys::SCAN_CTRL_END);
// Backspace, Escape and Tab arrive as character codes, so they are built with Key::character,
// while the keys above exist only as scan codes and need Key::extended.
const Key BS = Key::character(keys::BACKSPACE);
const Key ESC = Key::character(keys::ESC);
const Key TAB = Key::character(keys::TAB);

// Queues the strokes on the terminal in order, without running the editor. A string is typed
// character by character and a Key is pressed once, so a single list can mix text with cursor
// keys. The later readLine call takes them from the queue, and so feed has to come first.
void feed(MemoryTerminal& terminal, const std::vector<Stroke>& strokes) {
    for (const Stroke& stroke : strokes) {
        if (const auto* text = std::get_if<std::string>(&stroke)) {
            terminal.type(*text);
        } else {
            terminal.press(std::get<Key>(stroke));
        }
    }
}

// One row of the editing table: the strokes go in, and the line must come back exactly, blanks
// included.
struct EditCase {
    const char* name;
    std::vector<Stroke> strokes;  // Enter is added
    std::string line;
    // How many strokes the editor must refuse with a beep. The default of 0 is checked too, so a
    // row that leaves it out also requires silence.
    int beeps = 0;
};

// Shown by its name rather than as a dump of the case's bytes.
void PrintTo(const EditCase& c, std::ostream* os) { *os << c.name; }

class LineEditing : public ::testing::TestWithParam<EditCase> {};

// The strokes and the closing Enter are queued before readLine starts, because the in-memory
// terminal has nobody to type later. In the line_feed_is_enter row the LF already ends the line,
// and the rest stays in the queue unread.
TEST_P(LineEditing, GivesTheLine) {
    const EditCase& c = GetParam();
    ConsoleBench bench;
    feed(bench.terminal, c.strokes);
    bench.terminal.type("\r");
    EXPECT_EQ(bench.console.readLine(">"), c.line);
    EXPECT_EQ(bench.terminal.beeps(), c.beeps);
    // What the screen shows is the line as returned.
    if (c.line.size() < 79) {
        // row() drops trailing blanks, so the expected line is trimmed the same way. For an empty
        // line find_last_not_of gives npos, npos + 1 wraps to 0, and the prompt alone is expected.
        // The bound of 79 keeps the comparison to lines that stay on row 1 beside the one-column
        // prompt.
        EXPECT_EQ(bench.row(1), ">" + c.line.substr(0, c.line.find_last_not_of(' ') + 1));
    }
}

// A line of the greatest length the editor takes: the full_line rows below show that one more
// character, inserted or added at the end, is refused with a beep, while overwriting still works.
const std::string A255(255, 'a');

// The rows for insert mode tell the modes apart by the result: after "abc", INS, LEFT the position
// is on the c, so an x gives "abx" when overwriting and would give "abxc" when inserting. Tab goes
// to the next multiple of eight and is cut at 255: from 250 the stop would be 256, six blanks
// away, but five fit, so five are stored and one beep sounds. Word moves stop at the start of a
// run of letters or digits, and past the last word at the end of the line.
INSTANTIATE_TEST_SUITE_P(
    Keys, LineEditing,
    ::testing::Values(
        EditCase{"plain", {"look"}, "look"},
        EditCase{"empty", {}, ""},
        EditCase{"kept_as_typed", {"  Take, LAMP  "}, "  Take, LAMP  "},
        EditCase{"overwrite_by_default", {"abc", HOME, "x"}, "xbc"},
        EditCase{"insert_mode", {"abc", HOME, INS, "xy"}, "xyabc"},
        EditCase{"ins_switches_back", {"abc", HOME, INS, INS, "x"}, "xbc"},
        EditCase{"left_ends_insert", {"abc", INS, LEFT, "x"}, "abx"},
        EditCase{"home_ends_insert", {"abc", INS, HOME, "x"}, "xbc"},
        EditCase{"right_ends_insert", {"abc", HOME, INS, RIGHT, "x"}, "axc"},
        EditCase{"ctrl_end_ends_insert", {"abc", HOME, RIGHT, INS, CTRL_END, LEFT, "x"}, "x"},
        EditCase{"ctrl_right_ends_insert", {"ab cd", HOME, INS, CTRL_RIGHT, "x"}, "ab xd"},
        EditCase{"insert_kept_over_delete", {"abcd", HOME, INS, DEL, "x"}, "xbcd"},
        EditCase{"insert_kept_over_backspace", {"abcd", LEFT, INS, BS, "x"}, "abxd"},
        EditCase{"backspace", {"abc", BS}, "ab"},
        EditCase{"backspace_inside", {"abc", LEFT, BS, "x"}, "ax"},
        EditCase{"backspace_at_start_deletes_there", {"abc", HOME, BS}, "bc"},
        EditCase{"backspace_on_empty_line", {BS, BS, "a"}, "a"},
        EditCase{"delete", {"abc", HOME, DEL}, "bc"},
        EditCase{"delete_at_end", {"abc", DEL}, "abc"},
        EditCase{"escape_erases", {"abc", ESC, "d"}, "d"},
        EditCase{"left_at_start_stays", {"ab", HOME, LEFT, "x"}, "xb"},
        EditCase{"right_at_end_adds_a_blank", {"ab", RIGHT, "c"}, "ab c"},
        EditCase{"right_inside_moves", {"abc", HOME, RIGHT, "x"}, "axc"},
        EditCase{"end", {"abc", HOME, END, "d"}, "abcd"},
        EditCase{"ctrl_left", {"go north now", CTRL_LEFT, "X"}, "go north Xow"},
        EditCase{"ctrl_left_twice", {"go north now", CTRL_LEFT, CTRL_LEFT, "X"}, "go Xorth now"},
        EditCase{"ctrl_left_from_blanks", {"go north  ", CTRL_LEFT, "X"}, "go Xorth  "},
        EditCase{"ctrl_left_to_start", {"  go", CTRL_LEFT, CTRL_LEFT, "X"}, "X go"},
        EditCase{"ctrl_right", {"go north now", HOME, CTRL_RIGHT, "X"}, "go Xorth now"},
        EditCase{"ctrl_right_past_last_word", {"go north", HOME, CTRL_RIGHT, CTRL_RIGHT, "X"}, "go northX"},
        EditCase{"words_of_letters_and_digits", {"a1,b2.c3", HOME, CTRL_RIGHT, CTRL_RIGHT, "X"}, "a1,b2.X3"},
        EditCase{"ctrl_end", {"abcdef", HOME, RIGHT, RIGHT, CTRL_END}, "ab"},
        EditCase{"tab_to_eight", {"ab", TAB, "c"}, "ab      c"},
        EditCase{"tab_at_eight_gives_eight", {"abcdefgh", TAB, "x"}, "abcdefgh        x"},
        EditCase{"tab_overwrites", {"abcdefghij", HOME, TAB}, "        ij"},
        EditCase{"tab_inserts", {"abc", HOME, INS, TAB}, "        abc"},
        EditCase{"function_keys_ignored",
                 {"a", Key::extended(keys::SCAN_F1), Key::extended(keys::SCAN_F10), Key::extended(keys::SCAN_F11),
                  Key::extended(keys::SCAN_F12), "b"},
                 "ab"},
        EditCase{"up_down_alt_refused",
                 {"a", Key::extended(keys::SCAN_UP), Key::extended(keys::SCAN_DOWN), Key::extended(16),
                  Key::extended(120), "b"},
                 "ab", 4},
        EditCase{"other_keys_refused",
                 {"a", Key::extended(keys::SCAN_PAGE_UP), Key::character(1), Key::character(26), "b"}, "ab", 3},
        EditCase{"high_bytes_stored", {"\x82t\xe9"}, "\x82t\xe9"},
        EditCase{"line_feed_is_enter", {"n\nignored"}, "n"},
        EditCase{"full_line_refuses", {A255, "b"}, A255, 1},
        EditCase{"full_line_refuses_insert", {A255, HOME, INS, "b"}, A255, 1},
        EditCase{"full_line_refuses_blank_at_end", {A255, RIGHT}, A255, 1},
        EditCase{"full_line_overwrites", {A255, HOME, "b"}, "b" + A255.substr(1)},
        EditCase{"tab_stops_at_the_limit", {std::string(250, 'a'), TAB}, std::string(250, 'a') + "     ", 1}),
    [](const auto& param) { return std::string(param.param.name); });

// Drives a LineEditor directly, without a console, and records for each key whether insert mode is
// still on afterwards. Keys that edit in place keep it, as do refused and ignored keys, while
// Enter, Escape and the keys that move or cut to the end switch it off.
TEST(LineEditorModes, WhichKeysSwitchInsertModeOff) {
    const std::pair<Key, bool> cases[] = {
        {Key::character(keys::ENTER), false}, {ESC, false}, {LEFT, false}, {RIGHT, false}, {HOME, false},
        {END, false}, {CTRL_LEFT, false}, {CTRL_RIGHT, false}, {CTRL_END, false},
        {BS, true}, {DEL, true}, {TAB, true}, {Key::character('x'), true},
        {Key::extended(keys::SCAN_UP), true}, {Key::extended(keys::SCAN_F1), true},
    };
    for (const auto& [key, stillOn] : cases) {
        // A new editor for each key, so the text and mode left by one key cannot affect the next.
        LineEditor editor;
        for (char c : std::string("abc def")) editor.apply(Key::character(static_cast<std::uint8_t>(c)));
        // Stepping back from the end puts the position on the f, so that Delete has a character to
        // remove. This has to come before INS, because LEFT would switch the mode off again.
        editor.apply(Key::extended(keys::SCAN_LEFT));
        editor.apply(INS);
        ASSERT_TRUE(editor.insertMode());
        editor.apply(key);
        EXPECT_EQ(editor.insertMode(), stillOn) << int{key.code} << "/" << int{key.scan};
    }
}

// The first line is ended with INS just pressed. If the mode carried over, the x typed at the
// start of the second line would give "xabc" instead of "xbc".
TEST(LineInput, InsertModeIsOffAtEveryNewLine) {
    ConsoleBench bench;
    // Both lines are queued at once. The first readLine stops at its own Enter and leaves the
    // second line for the next call.
    feed(bench.terminal, {"abc", INS, "\r", "abc", HOME, "x\r"});
    EXPECT_EQ(bench.console.readLine(">"), "abc");
    EXPECT_EQ(bench.console.readLine(">"), "xbc");
}

// The editor and the rows of the echo are kept from line to line: a short
// line after a long one starts afresh where its prompt ended.
TEST(LineInput, ShortLineAfterALongOneLeavesTheLongOneAlone) {
    ConsoleBench bench;
    bench.terminal.type(std::string(100, 'x') + "\r" + "ab\r");
    EXPECT_EQ(bench.console.readLine(">"), std::string(100, 'x'));
    EXPECT_EQ(bench.console.readLine(">"), "ab");
    // The prompt takes one of the 80 columns, so 79 of the 100 characters fit on row 1 and 21 run
    // on to row 2. The second prompt therefore has to start on row 3.
    EXPECT_EQ(bench.row(1), ">" + std::string(79, 'x'));
    EXPECT_EQ(bench.row(2), std::string(21, 'x'));
    EXPECT_EQ(bench.row(3), ">ab");
    EXPECT_EQ(bench.cursor(), std::make_pair(4, 1));
}

// Nothing is put between the prompt and the typed text, neither a blank nor a question mark; a
// caller that wants one passes it in the prompt.
TEST(LineInput, PromptIsShownAsPassed) {
    ConsoleBench bench;
    bench.terminal.type("game1\r");
    EXPECT_EQ(bench.console.readLine("Save file"), "game1");
    EXPECT_EQ(bench.row(1), "Save filegame1");
    EXPECT_EQ(bench.cursor(), std::make_pair(2, 1));
}

// The 78 dots leave two columns. The prompt is not moved to a new row as a whole: "Ad" fills row 1
// and the remainder continues on row 2.
TEST(LineInput, PromptHasNoFitTest) {
    ConsoleBench bench;
    bench.console.printText(std::string(78, '.'));
    bench.terminal.type("n\r");
    bench.console.readLine("Adventure name ");
    EXPECT_EQ(bench.row(1), std::string(78, '.') + "Ad");
    EXPECT_EQ(bench.row(2), "venture name n");
}

// The echo shrinks from six characters to four, then to none, and grows again to two. Each shorter
// echo has to blank the columns it no longer uses, or parts of "abcdef" would still stand behind
// "xy".
TEST(LineInput, ShortenedLineLeavesNothingBehind) {
    ConsoleBench bench;
    feed(bench.terminal, {"abcdef", HOME, DEL, DEL, ESC, "xy", "\r"});
    bench.console.readLine(">");
    EXPECT_EQ(bench.row(1), ">xy");
}

// No Enter is queued, so readLine runs out of keys and leaves by ProgramEnd. What was presented
// last is then the screen shown just before the missing key.
TEST(LineInput, ShowsTheLineAndEditingPositionBeforeEachKey) {
    ConsoleBench bench;
    feed(bench.terminal, {"abc", LEFT});
    EXPECT_THROW(bench.console.readLine(">"), ProgramEnd);
    const Screen& shown = bench.terminal.lastPresented();
    EXPECT_EQ(shown.rowBytes(1).substr(0, 5), ">abc ");
    // The prompt is in column 1 and abc in columns 2 to 4. LEFT moves the position from column 5
    // back onto the c.
    EXPECT_EQ(shown.column, 4);
    // Four strokes and the wait for a fifth make five waits, each with the screen presented first.
    EXPECT_GE(bench.terminal.presentCount(), 5);
}

TEST(LineInput, LongLineRunsOnPastTheEdge) {
    ConsoleBench bench;
    bench.terminal.type(std::string(100, 'x') + "\r");
    bench.console.readLine(">");
    EXPECT_EQ(bench.row(1), ">" + std::string(79, 'x'));
    EXPECT_EQ(bench.row(2), std::string(21, 'x'));
    EXPECT_EQ(bench.cursor(), std::make_pair(3, 1));
}

// The prompt and 79 characters fill the row exactly. The cursor then rests in column 81, width +
// 1, and the move to the next row is held back until something needs it.
TEST(LineInput, LineFillingTheRowEndsWithoutAnEmptyRow) {
    ConsoleBench bench;
    bench.terminal.type(std::string(79, 'x'));
    EXPECT_THROW(bench.console.readLine(">"), ProgramEnd);
    EXPECT_EQ(bench.terminal.lastPresented().column, 81);
    // The first call ended without Enter, so the same line is typed again on a cleared screen,
    // this time with Enter. The cursor must land on row 2; if filling the row had already moved it
    // down, Enter would leave row 2 empty and end on row 3.
    bench.terminal.type(std::string(79, 'x') + "\r");
    bench.console.clearScreen();
    bench.console.readLine(">");
    EXPECT_EQ(bench.cursor(), std::make_pair(2, 1));
}

// HOME puts the position back on row 1 of a two-row line. Enter moves on from there, so the cursor
// ends on row 2, not on row 3 below the whole line.
TEST(LineInput, EnterEndsTheRowOfTheEditingPosition) {
    ConsoleBench bench;
    feed(bench.terminal, {std::string(100, 'x'), HOME, "\r"});
    bench.console.readLine(">");
    EXPECT_EQ(bench.cursor(), std::make_pair(2, 1));
}

// A full screen with the cursor on row 24.
void fillScreenToRow24(ConsoleBench& bench) {
    // fillScreen leaves the cursor behind "bottom" on row 25. Ending an empty line on row 24
    // scrolls the text area once, which puts "row 24" on row 23 and leaves row 24 blank for the
    // test's prompt.
    fillScreen(bench);
    bench.console.locate(24, 1);
    bench.console.printText("", true);
}

// When the echo passes the edge of row 24, the screen scrolls and the line's start moves to row
// 23. HOME and "Y" check that the editor follows that move: the Y has to land right after the
// prompt on its new row.
TEST(LineInput, LongLineScrollsTheTextAreaAndIsStillEditable) {
    ConsoleBench bench;
    fillScreenToRow24(bench);
    feed(bench.terminal, {std::string(100, 'x'), HOME, "Y", END, BS, BS, "\r"});
    EXPECT_EQ(bench.console.readLine(">"), "Y" + std::string(97, 'x'));
    // The line started on row 24 and moved up one row when it passed the edge;
    // Enter scrolled once more.
    EXPECT_EQ(bench.row(22), ">Y" + std::string(78, 'x'));
    // Two backspaces leave the Y and 97 of the 99 remaining x's: 78 stand on the first row, 19
    // here.
    EXPECT_EQ(bench.row(23), std::string(19, 'x'));
    // This text moved up three times: in fillScreenToRow24, when the line passed the edge, and at
    // Enter.
    EXPECT_EQ(bench.row(21), "row 24");
    EXPECT_EQ(bench.row(24), "");
    // Row 25 lies outside the text area, so no scroll touches it.
    EXPECT_EQ(bench.row(25), "bottom");
    EXPECT_EQ(bench.cursor(), std::make_pair(24, 1));
}

// The prompt stands in column 70 of row 25, leaving ten columns for the line: the Y and nine x's.
// The other 20 characters cannot go below row 25, so they continue in the text area and are on row
// 23 once Enter has been handled.
TEST(LineInput, PromptOnTheBottomRowRunsOnInTheTextArea) {
    ConsoleBench bench;
    fillScreenToRow24(bench);
    bench.console.locate(25, 70);
    feed(bench.terminal, {std::string(30, 'x'), HOME, "Y", "\r"});
    bench.console.readLine(">");
    EXPECT_EQ(bench.row(25), "bottom" + std::string(63, ' ') + ">Y" + std::string(9, 'x'));
    EXPECT_EQ(bench.row(23), std::string(20, 'x'));
}

struct BreakCase {
    const char* name;
    std::vector<Stroke> strokes;
};

// The break text goes after the end of the typed line even when the editing position is at its
// start, so "abc" is not overwritten. No line end follows: ">abc*Break*" takes 11 columns and the
// cursor stays in column 12 of the same row.
TEST(LineInput, BreakPrintsAfterTheTypedTextAndEnds) {
    const BreakCase cases[] = {
        {"ctrl_c", {"abc", Key::character(3)}},
        {"ctrl_break_from_the_middle", {"abc", HOME, Key::extended(keys::SCAN_BREAK)}},
    };
    for (const BreakCase& c : cases) {
        ConsoleBench bench;
        feed(bench.terminal, c.strokes);
        // Keeps keys in the queue behind the break. If the break key were taken for an ordinary
        // one, readLine would return a line and reach ADD_FAILURE.
        bench.terminal.type("never read\r");
        try {
            bench.console.readLine(">");
            ADD_FAILURE() << c.name << ": no end";
        } catch (const ProgramEnd& end) {
            EXPECT_EQ(end.reason(), ProgramEnd::Reason::BREAK) << c.name;
        }
        EXPECT_EQ(bench.row(1), ">abc*Break*") << c.name;
        EXPECT_EQ(bench.cursor(), std::make_pair(1, 12)) << c.name;
    }
}

// pollKey returns at once, with an empty string when no key waits. A character key gives one byte
// and an extended key gives two, a zero and the scan code. Break gives two zeros here and does not
// end the program as it does in readLine.
TEST(PollKey, FormsOfTheKeys) {
    ConsoleBench bench;
    EXPECT_EQ(bench.console.pollKey(), "");
    bench.terminal.type(" \r\x1b");
    bench.terminal.press(Key::extended(keys::SCAN_UP));
    bench.terminal.press(Key::extended(keys::SCAN_BREAK));
    EXPECT_EQ(bench.console.pollKey(), " ");
    EXPECT_EQ(bench.console.pollKey(), "\r");
    EXPECT_EQ(bench.console.pollKey(), "\x1b");
    // The list form is needed because a plain literal would end at its leading zero byte.
    EXPECT_EQ(bench.console.pollKey(), std::string({'\0', '\x48'}));
    EXPECT_EQ(bench.console.pollKey(), std::string(2, '\0'));
    EXPECT_EQ(bench.console.pollKey(), "");
    EXPECT_EQ(bench.row(1), "") << "nothing echoed";
}

// The screen is presented even though a key is already waiting. Once the queue is empty, waitKey
// ends by ProgramEnd, where pollKey would return an empty string.
TEST(WaitKey, TakesKeysInOrderAndShowsTheScreenFirst) {
    ConsoleBench bench;
    bench.terminal.type("ab");
    bench.console.printText("shown");
    EXPECT_EQ(bench.console.waitKey(), "a");
    EXPECT_EQ(bench.terminal.lastPresented().rowBytes(1).substr(0, 5), "shown");
    EXPECT_EQ(bench.console.waitKey(), "b");
    EXPECT_THROW(bench.console.waitKey(), ProgramEnd);
}

TEST(DiscardTypedKeys, DropsWhatWasTypedAhead) {
    ConsoleBench bench;
    bench.terminal.type("abc");
    bench.console.discardTypedKeys();
    EXPECT_EQ(bench.console.pollKey(), "");
}

}  // namespace
}  // namespace quorvan
