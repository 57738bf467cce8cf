/*
 * Turns key names and typed characters into PC keys, by two separate ways. A name is looked up in
 * a fixed table first, and only one not found there is taken apart as an Alt combination or a
 * function key. A typed character is its own code when it is printable ASCII; from 0x80 up it goes
 * to the code page lookup of cursesKeys. No state is kept between calls, and input without a key
 * gives nullopt.
 */
#include "displays/JsonKeys.h"

#include <array>
#include <cstdint>

#include "displays/CursesKeys.h"

namespace quorvan::jsonKeys {

namespace {

struct Name {
    std::string_view name;
    Key key;
};

constexpr Key character(std::uint8_t code) { return Key::character(code); }
constexpr Key extended(std::uint8_t scan) { return Key::extended(scan); }

// Names match whole and with their case, so "enter" is not found. Several names may share one key,
// but a name must stand here once, as the first match wins.
constexpr std::array NAMES = {
    Name{"Enter", character(keys::ENTER)},
    Name{"Esc", character(keys::ESC)},
    Name{"Escape", character(keys::ESC)},
    Name{"Backspace", character(keys::BACKSPACE)},
    Name{"Tab", character(keys::TAB)},
    Name{"Space", character(' ')},
    Name{"CtrlC", character(keys::CTRL_C)},
    Name{"Control+KeyC", character(keys::CTRL_C)},
    Name{"CtrlEnter", character('\n')},
    Name{"Control+Enter", character('\n')},
    Name{"CtrlBreak", extended(keys::SCAN_BREAK)},
    Name{"Control+Cancel", extended(keys::SCAN_BREAK)},
    Name{"Del", extended(keys::SCAN_DELETE)},
    Name{"Delete", extended(keys::SCAN_DELETE)},
    Name{"Ins", extended(keys::SCAN_INSERT)},
    Name{"Insert", extended(keys::SCAN_INSERT)},
    Name{"Home", extended(keys::SCAN_HOME)},
    Name{"End", extended(keys::SCAN_END)},
    Name{"PageUp", extended(keys::SCAN_PAGE_UP)},
    Name{"PageDown", extended(keys::SCAN_PAGE_DOWN)},
    Name{"Left", extended(keys::SCAN_LEFT)},
    Name{"ArrowLeft", extended(keys::SCAN_LEFT)},
    Name{"Right", extended(keys::SCAN_RIGHT)},
    Name{"ArrowRight", extended(keys::SCAN_RIGHT)},
    Name{"Up", extended(keys::SCAN_UP)},
    Name{"ArrowUp", extended(keys::SCAN_UP)},
    Name{"Down", extended(keys::SCAN_DOWN)},
    Name{"ArrowDown", extended(keys::SCAN_DOWN)},
    Name{"CtrlLeft", extended(keys::SCAN_CTRL_LEFT)},
    Name{"Control+ArrowLeft", extended(keys::SCAN_CTRL_LEFT)},
    Name{"CtrlRight", extended(keys::SCAN_CTRL_RIGHT)},
    Name{"Control+ArrowRight", extended(keys::SCAN_CTRL_RIGHT)},
    Name{"CtrlEnd", extended(keys::SCAN_CTRL_END)},
    Name{"Control+End", extended(keys::SCAN_CTRL_END)},
    Name{"CtrlHome", extended(119)},
    Name{"Control+Home", extended(119)},
    Name{"F11", extended(keys::SCAN_F11)},
    Name{"F12", extended(keys::SCAN_F12)},
};

// Alt with a capital letter or a digit: the terminal edition's own mapping.
std::optional<Key> altKey(std::string_view rest) {
    if (rest.size() != 1) return std::nullopt;
    const char c = rest[0];
    // Lower case is refused: "AltQ" is a key, "Altq" is not.
    if ((c < 'A' || c > 'Z') && (c < '0' || c > '9')) return std::nullopt;
    return cursesKeys::altKey(static_cast<unsigned char>(c));
}

// F1 .. F10 are 59 .. 68; F11 and F12 are in the table.
std::optional<Key> functionKey(std::string_view number) {
    // A leading zero is refused, so "F0" and "F01" are no keys; two digits at most also keep n
    // small.
    if (number.empty() || number.size() > 2 || number[0] == '0') return std::nullopt;
    int n = 0;
    for (const char c : number) {
        if (c < '0' || c > '9') return std::nullopt;
        n = n * 10 + (c - '0');
    }
    if (n < 1 || n > 10) return std::nullopt;
    // For "F10", n is 10 and the code is 59 + 10 - 1 = 68.
    return extended(static_cast<std::uint8_t>(keys::SCAN_F1 + n - 1));
}

bool startsWith(std::string_view text, std::string_view start) { return text.substr(0, start.size()) == start; }

}  // namespace

std::optional<Key> named(std::string_view name) {
    for (const Name& entry : NAMES) {
        if (entry.name == name) return entry.key;
    }
    // The longer prefixes go before plain "Alt": "Alt+KeyQ" leaves "Q" here, but would leave
    // "+KeyQ" there, which altKey refuses for its length.
    if (startsWith(name, "Alt+Key")) return altKey(name.substr(7));
    if (startsWith(name, "Alt+Digit")) return altKey(name.substr(9));
    if (startsWith(name, "Alt")) return altKey(name.substr(3));
    if (startsWith(name, "F")) return functionKey(name.substr(1));
    return std::nullopt;
}

std::optional<Key> typed(char32_t c) {
    if (c >= 0x20 && c < 0x7F) return character(static_cast<std::uint8_t>(c));
    // What is left below 0x80 is the control characters and 0x7F, which give no key.
    if (c < 0x80) return std::nullopt;
    // The bytes whose symbol it is, as a key typed in the terminal edition.
    return cursesKeys::characterKey(c);
}

}  // namespace quorvan::jsonKeys
