#pragma once
// The interpreter's only way to the screen and the keyboard: a 25-row model of
// 80 or 40 columns with the printing rules of the system (item fit, printed
// numbers, tabs, formatted fields, control bytes, scrolling of rows 1..24 with
// row 25 apart), the line editor and key polling.

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "console/LineEditor.h"
#include "console/Screen.h"
#include "console/Terminal.h"
#include "console/Transcript.h"

namespace quorvan {

// One value for a field of Console::printFormatted: a number or a text.
using FormatValue = std::variant<std::int32_t, std::string_view>;

class Console {
public:
    explicit Console(Terminal& terminal);

    // Start-up operations, in the order start-up calls them.
    void keyLineOff();
    void setTextMode(bool colour);
    void setColours(int foreground, int background, int border);
    void setWidth(int width);
    void clearScreen();

    // Printing. Every text or number is one item for the fit rule.
    void printText(std::string_view text, bool lineEnd = false);
    void printNumber(std::int32_t value, bool lineEnd = false);
    static std::string numberText(std::int32_t value);
    void tabTo(int column);
    void printFormatted(std::string_view format, std::initializer_list<FormatValue> values);

    // Cursor.
    int cursorRow() const;
    int cursorColumn() const;
    void locate(int row, int column);                // failure 5 outside the screen
    void locate(int row, int column, bool visible);  // also shows or hides the cursor
    void beep();

    // Keyboard. readLine prints the prompt and runs the line editor; Ctrl+C or
    // Ctrl+Break prints "*Break*" and throws ProgramEnd(BREAK). pollKey never
    // waits: "" when no key is waiting, one character for a key with a character
    // code, the character 0 and the PC scan code for one without. waitKey is
    // pollKey that blocks until a key comes (for the waits of the system, which
    // the player cannot tell from polling). The line readLine returns is the
    // console's own buffer, valid until the next readLine: a turn copies
    // nothing and allocates nothing.
    const std::string& readLine(std::string_view prompt);
    // readLine that ends as soon as the key stop arrives, before the line
    // editor sees it: nullptr then, and the line typed so far is dropped
    // (the transcript is not told it was typed).
    const std::string* readLineUnless(std::string_view prompt, Key stop);
    std::string pollKey();
    std::string waitKey();
    void discardTypedKeys();

    // What the screen shows and how the next text is written: all that a
    // game taken back to an earlier prompt needs of the console.
    struct State {
        Screen screen;
        std::uint8_t foreground = 7;
        std::uint8_t background = 0;
    };
    State state() const { return State{screen_, foreground_, background_}; }
    // Puts a state back (as state() gave it: a width of 40 or 80, the cursor
    // on the screen, colours in range). The running text's open line ends,
    // as when the text area is cleared: what follows starts a line of its own.
    void restore(const State& state);

    int width() const { return screen_.width; }
    const Screen& screen() const { return screen_; }
    Terminal& terminal() { return terminal_; }
    // The running text as lines, for displays that show a stream.
    Transcript& transcript() { return transcript_; }

    // Sends the model to the terminal (done before every wait for a key).
    void present();
    // The program ends: the transcript's last line, then the terminal is
    // given back with the last screen on it.
    void finish();

private:
    // Where the line being edited stands on the screen. Rows of the text area
    // are kept in a numbering that does not change when the area scrolls
    // (row + scrolls so far), so the line can be redrawn after it has moved up.
    struct Echo {
        int startColumn = 1;            // column of the first typed character, 1..width + 1
        bool startsOnBottomRow = false; // the prompt ended on row 25
        std::vector<std::int64_t> rows; // the rows the line has taken, first one first
        std::size_t shown = 0;          // characters drawn last time
    };
    struct EchoPlace {
        std::size_t rowIndex;
        int column;
    };

    void writeChar(std::uint8_t byte);
    void writePrintable(std::uint8_t byte);
    void lineEnd(bool report);
    void scrollTextArea();
    void controlRight();
    void controlLeft();
    void printItem(std::string_view text);
    void printNumericField(std::int32_t value, std::size_t positions);
    void printTextField(std::string_view text, std::size_t positions);
    void clearRow(int row);
    void clearTextArea();
    Cell blankCell() const { return Cell{' ', foreground_, background_}; }
    std::string takeKey(bool wait);
    const std::string* editLine(std::string_view prompt, const Key* stop);

    // Line editor display.
    EchoPlace echoPlace(const Echo& echo, std::size_t index, bool atEnd) const;
    int echoRow(const Echo& echo, std::size_t rowIndex) const;
    void ensureEchoRow(Echo& echo, std::size_t rowIndex);
    void drawEcho(Echo& echo, std::string_view line, std::size_t position);
    void placeEchoCursor(const Echo& echo, std::string_view line, std::size_t position);

    Terminal& terminal_;
    Transcript transcript_;
    Screen screen_;
    std::uint8_t foreground_ = 7;
    std::uint8_t background_ = 0;
    std::int64_t scrolls_ = 0;  // line ends that scrolled the text area
    // The line being typed and where it stands, kept from line to line so
    // that reading a line allocates nothing.
    LineEditor editor_;
    Echo echo_;
};

}  // namespace quorvan
