// Keyboard input: the line editor on the screen, and single keys.

#include <algorithm>

#include "console/Console.h"
#include "console/LineEditor.h"
#include "support/ProgramEnd.h"

namespace quorvan {

int Console::echoRow(const Echo& echo, std::size_t rowIndex) const {
    if (rowIndex == 0 && echo.startsOnBottomRow) return Screen::BOTTOM_ROW;
    return static_cast<int>(echo.rows[rowIndex] - scrolls_);
}

// Where character index of the line stands. The place after the last
// character (atEnd) is the column past a full row rather than the next row,
// as after printing.
Console::EchoPlace Console::echoPlace(const Echo& echo, std::size_t index, bool atEnd) const {
    const auto width = static_cast<std::size_t>(screen_.width);
    const std::size_t offset = static_cast<std::size_t>(echo.startColumn - 1) + index;
    if (atEnd && offset > 0 && offset % width == 0) return EchoPlace{offset / width - 1, screen_.width + 1};
    return EchoPlace{offset / width, static_cast<int>(offset % width) + 1};
}

void Console::ensureEchoRow(Echo& echo, std::size_t rowIndex) {
    while (echo.rows.size() <= rowIndex) {
        screen_.row = std::max(echoRow(echo, echo.rows.size() - 1), 1);
        lineEnd(false);
        echo.rows.push_back(screen_.row + scrolls_);
    }
}

void Console::placeEchoCursor(const Echo& echo, std::string_view line, std::size_t position) {
    const EchoPlace place = echoPlace(echo, position, position == line.size());
    screen_.row = std::max(echoRow(echo, place.rowIndex), 1);
    screen_.column = place.column;
}

// Redraws the line from where the prompt ended, blanking what a longer line
// left behind, and puts the cursor at the editing position.
void Console::drawEcho(Echo& echo, std::string_view line, std::size_t position) {
    if (!line.empty()) ensureEchoRow(echo, echoPlace(echo, line.size() - 1, false).rowIndex);
    const std::size_t count = std::max(line.size(), echo.shown);
    for (std::size_t i = 0; i < count; ++i) {
        const EchoPlace place = echoPlace(echo, i, false);
        const int row = echoRow(echo, place.rowIndex);
        if (row < 1) continue;  // scrolled away above the text area
        const std::uint8_t byte = i < line.size() ? static_cast<std::uint8_t>(line[i]) : std::uint8_t{' '};
        screen_.at(row, place.column) = Cell{byte, foreground_, background_};
    }
    echo.shown = line.size();
    placeEchoCursor(echo, line, position);
}

const std::string& Console::readLine(std::string_view prompt) { return *editLine(prompt, nullptr); }

const std::string* Console::readLineUnless(std::string_view prompt, Key stop) { return editLine(prompt, &stop); }

const std::string* Console::editLine(std::string_view prompt, const Key* stop) {
    for (char c : prompt) writeChar(static_cast<std::uint8_t>(c));
    Echo& echo = echo_;
    echo.startColumn = screen_.column;
    echo.startsOnBottomRow = screen_.row == Screen::BOTTOM_ROW;
    echo.rows.clear();
    echo.rows.push_back(screen_.row + scrolls_);
    echo.shown = 0;
    LineEditor& editor = editor_;
    editor.reset();
    // A run that ends while a line is being typed (end of input, a signal)
    // still shows in the transcript what had been typed.
    struct UnfinishedLine {
        Console& console;
        const LineEditor& editor;
        bool reported = false;
        void report() {
            if (reported) return;
            reported = true;
            console.transcript_.typed(editor.text(), false, console.screen_.row);
        }
        ~UnfinishedLine() { report(); }
    } unfinished{*this, editor};
    for (;;) {
        present();
        const std::optional<Key> key = terminal_.readKey(true);
        if (!key) continue;
        if (stop != nullptr && *key == *stop) {
            unfinished.reported = true;
            return nullptr;
        }
        const LineEditor::Outcome outcome = editor.apply(*key);
        if (outcome.changed) {
            drawEcho(echo, editor.text(), editor.position());
            transcript_.typing(editor.text());
        }
        if (outcome.refused) beep();
        if (outcome.end == LineEditor::End::ENTER) break;
        if (outcome.end == LineEditor::End::BREAK) {
            placeEchoCursor(echo, editor.text(), editor.text().size());
            unfinished.report();
            for (char c : std::string_view("*Break*")) writeChar(static_cast<std::uint8_t>(c));
            present();
            throw ProgramEnd(ProgramEnd::Reason::BREAK);
        }
    }
    unfinished.reported = true;
    placeEchoCursor(echo, editor.text(), editor.position());
    lineEnd(false);
    transcript_.typed(editor.text(), true, screen_.row);
    return &editor.text();
}

std::string Console::takeKey(bool wait) {
    present();
    transcript_.keyAwaited(screen_);
    const std::optional<Key> key = terminal_.readSingleKey(wait);
    if (!key) return "";
    if (key->isCharacter()) return std::string(1, static_cast<char>(key->code));
    return std::string{'\0', static_cast<char>(key->scan)};
}

std::string Console::pollKey() { return takeKey(false); }

std::string Console::waitKey() {
    for (;;) {
        std::string key = takeKey(true);
        if (!key.empty()) return key;
    }
}

void Console::discardTypedKeys() { terminal_.discardTypedKeys(); }

}  // namespace quorvan
