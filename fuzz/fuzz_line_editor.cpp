// The line editor and key polling with arbitrary key sequences: lines are
// read one after another, with a poll after each, until the keys run out or
// Break ends the input. The editor's rules are also driven directly.
// Input: a flag byte (bit 0: 40 columns), the row and column the prompt
// starts at, the prompt (with a two-byte length in front), then the keys (a
// byte 0 and the byte after it make one extended key).
// The rule: no line longer than 255 characters, the editing position inside
// the line, the cursor on the screen, and no failure at all.

#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzSupport.h"
#include "console/Console.h"
#include "console/LineEditor.h"
#include "support/ProgramEnd.h"

using namespace quorvan;
using namespace quorvan::fuzzing;

namespace {

void driveEditor(std::string_view keys) {
    LineEditor editor;
    for (std::size_t i = 0; i < keys.size(); ++i) {
        const Key key = keyAt(keys, i);
        const LineEditor::Outcome outcome = editor.apply(key);
        if (editor.text().size() > LineEditor::MAX_LENGTH) violation("line longer than 255", static_cast<long>(editor.text().size()));
        if (editor.position() > editor.text().size()) violation("editing position past the line", static_cast<long>(editor.position()));
        if (outcome.end != LineEditor::End::NONE) editor = LineEditor();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    InputReader input({reinterpret_cast<const char*>(data), size});
    const std::uint8_t flags = input.byte();
    const std::uint8_t row = input.byte();
    const std::uint8_t column = input.byte();
    const std::string prompt(input.part().substr(0, 300));
    const std::string_view keys = input.rest();

    driveEditor(keys);

    MemoryTerminal terminal((flags & 1) != 0 ? 40 : 80);
    for (std::size_t i = 0; i < keys.size(); ++i) terminal.press(keyAt(keys, i));
    Console console(terminal);
    console.setWidth(terminal.columns());
    console.clearScreen();
    console.locate(row % Screen::ROWS + 1, column % console.width() + 1);
    try {
        for (;;) {
            const std::string line = console.readLine(prompt);
            if (line.size() > LineEditor::MAX_LENGTH) violation("line longer than 255", static_cast<long>(line.size()));
            checkCursor(console);
            const std::string key = console.pollKey();
            if (key.size() > 2) violation("poll gave more than one key", static_cast<long>(key.size()));
            checkCursor(console);
        }
    } catch (const ProgramEnd&) {
        // The keys ran out, or Break.
    }
    checkCursor(console);
    return 0;
}
