// The console printing arbitrary bytes, control bytes included, at both
// widths: a sequence of operations, each an opcode byte and its arguments,
// mixing printText, printNumber, tabTo, printFormatted, locate, clearScreen
// and the cursor queries. A locate outside the screen is failure 5, caught
// here in the trap's place; nothing else may fail.
// Input: a flag byte (bit 0: 40 columns), then the operations.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "console/Console.h"
#include "support/RuntimeFailure.h"

using namespace quorvan;
using namespace quorvan::fuzzing;

namespace {

// Caps the work of one run; a longer input has its remaining bytes ignored.
constexpr int MAX_OPERATIONS = 500;

// Big-endian, and bytes past the end of the input count as 0: a lone last byte 01 gives
// 0x01000000. The shifting is done unsigned, so a high first byte cannot overflow a signed value.
std::int32_t number32(InputReader& input) {
    std::uint32_t value = 0;
    for (int i = 0; i < 4; ++i) value = value << 8 | input.byte();
    return static_cast<std::int32_t>(value);
}

std::int32_t number16(InputReader& input) {
    // The high byte is read in its own statement because the order of two byte() calls inside one
    // expression is not fixed. The cast to 16 signed bits then extends the sign: FF FE gives -2.
    const auto high = static_cast<std::uint16_t>(input.byte() << 8);
    return static_cast<std::int16_t>(static_cast<std::uint16_t>(high | input.byte()));
}

// Reads three text and number pairs however many values are printed, so the bytes consumed do not
// depend on kinds.
void printFormatted(Console& console, InputReader& input) {
    const std::string format(input.part());
    const std::uint8_t kinds = input.byte();
    std::vector<std::string> texts;
    std::vector<std::int32_t> numbers;
    for (int i = 0; i < 3; ++i) {
        texts.emplace_back(input.part());
        numbers.push_back(number16(input));
    }
    // Bits 0 to 2 of kinds make a value a text, bits 4 and 5 give the count: 0x21 passes two
    // values, a text and then a number. The views point into texts, which must not grow from here
    // on.
    auto value = [&](int i) -> FormatValue {
        if ((kinds >> i & 1) != 0) return std::string_view(texts[static_cast<std::size_t>(i)]);
        return numbers[static_cast<std::size_t>(i)];
    };
    switch (kinds >> 4 & 3) {
        case 0: console.printFormatted(format, {}); break;
        case 1: console.printFormatted(format, {value(0)}); break;
        case 2: console.printFormatted(format, {value(0), value(1)}); break;
        default: console.printFormatted(format, {value(0), value(1), value(2)}); break;
    }
}

// The opcode byte serves twice: its remainder by 10 picks the operation and its top bits are
// flags. So 195 (0xC3) is a locate with both flags set, 65 (0x41) a locate without the third
// argument.
void operate(Console& console, InputReader& input) {
    const std::uint8_t opcode = input.byte();
    switch (opcode % 10) {
        case 0: console.printText(input.part(), (opcode & 0x80) != 0); break;
        case 1: console.printNumber(number16(input), (opcode & 0x80) != 0); break;
        case 2: console.printNumber(number32(input), (opcode & 0x80) != 0); break;
        case 3: console.tabTo(number16(input)); break;
        case 4: printFormatted(console, input); break;
        case 5: {
            // Signed, so that positions below 1 are tried as well as those past the far edges.
            const std::int32_t row = static_cast<std::int8_t>(input.byte());
            const std::int32_t column = static_cast<std::int8_t>(input.byte());
            if ((opcode & 0x80) != 0) console.locate(row, column, (opcode & 0x40) != 0);
            else console.locate(row, column);
            break;
        }
        case 6: console.clearScreen(); break;
        case 7: {
            const std::string text = Console::numberText(number16(input));
            // The longest 16-bit number, -32768, takes six characters.
            if (text.empty() || text.size() > 6) violation("number text of a strange length", static_cast<long>(text.size()));
            break;
        }
        case 8: console.beep(); break;
        default: {
            // A text printed byte by byte, as the loader's items and messages are.
            const std::string_view text = input.part();
            for (std::size_t i = 0; i < text.size(); ++i) console.printText(text.substr(i, 1));
            console.present();
            break;
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    InputReader input({reinterpret_cast<const char*>(data), size});
    const std::uint8_t flags = input.byte();
    MemoryTerminal terminal((flags & 1) != 0 ? 40 : 80);
    Console console(terminal);
    console.setWidth(terminal.columns());
    console.clearScreen();
    for (int n = 0; n < MAX_OPERATIONS && !input.empty(); ++n) {
        try {
            operate(console, input);
        } catch (const RuntimeFailure& failure) {
            // Caught inside the loop, so the same console goes on with the next operation.
            if (failure.number() != failure::ILLEGAL_FUNCTION_CALL) violation("console failure other than 5", failure.number());
        }
        // Runs after a failed operation too: a refused locate must still leave the cursor on the
        // screen.
        checkCursor(console);
    }
    return 0;
}
