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

#include "console/Screen.h"
#include "console/Terminal.h"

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
    // the player cannot tell from polling).
    std::string readLine(std::string_view prompt);
    std::string pollKey();
    std::string waitKey();
    void discardTypedKeys();

    int width() const { return screen_.width; }
    const Screen& screen() const { return screen_; }
    Terminal& terminal() { return terminal_; }

    // Sends the model to the terminal (done before every wait for a key).
    void present();

private:
    Terminal& terminal_;
    Screen screen_;
    // The implementation adds what it needs here.
};

}  // namespace quorvan
