#pragma once
// One key as a PC keyboard reports it: a character code, or (code 0) a scan
// code for keys that give no character (cursor and function keys).

#include <cstdint>

namespace quorvan {

struct Key {
    std::uint8_t code = 0;  // character code; 0 for a key without one
    std::uint8_t scan = 0;  // PC scan code when code is 0

    static constexpr Key character(std::uint8_t c) noexcept { return Key{c, 0}; }
    static constexpr Key extended(std::uint8_t s) noexcept { return Key{0, s}; }
    constexpr bool isCharacter() const noexcept { return code != 0; }
    friend constexpr bool operator==(Key, Key) = default;
};

// Character codes and PC scan codes the line editor and the callers use.
namespace keys {
inline constexpr std::uint8_t CTRL_C = 3;
inline constexpr std::uint8_t BACKSPACE = 8;
inline constexpr std::uint8_t TAB = 9;
inline constexpr std::uint8_t ENTER = 13;
inline constexpr std::uint8_t ESC = 27;

inline constexpr std::uint8_t SCAN_BREAK = 0;  // Ctrl+Break arrives as 0, 0
inline constexpr std::uint8_t SCAN_F1 = 59;    // F1..F10 are 59..68
inline constexpr std::uint8_t SCAN_F10 = 68;
inline constexpr std::uint8_t SCAN_HOME = 71;
inline constexpr std::uint8_t SCAN_UP = 72;
inline constexpr std::uint8_t SCAN_PAGE_UP = 73;
inline constexpr std::uint8_t SCAN_LEFT = 75;
inline constexpr std::uint8_t SCAN_RIGHT = 77;
inline constexpr std::uint8_t SCAN_END = 79;
inline constexpr std::uint8_t SCAN_DOWN = 80;
inline constexpr std::uint8_t SCAN_PAGE_DOWN = 81;
inline constexpr std::uint8_t SCAN_INSERT = 82;
inline constexpr std::uint8_t SCAN_DELETE = 83;
inline constexpr std::uint8_t SCAN_CTRL_LEFT = 115;
inline constexpr std::uint8_t SCAN_CTRL_RIGHT = 116;
inline constexpr std::uint8_t SCAN_CTRL_END = 117;
inline constexpr std::uint8_t SCAN_F11 = 133;
inline constexpr std::uint8_t SCAN_F12 = 134;
// No key of a PC keyboard gives it: the display's request to take the last
// command back (the page's Undo button; the key that --undo binds). The line
// editor refuses it; only the turn cycle's command prompt reads it.
inline constexpr std::uint8_t SCAN_UNDO = 255;
// Alt+letter gives the letter key's scan code (Alt+Q 16 .. Alt+M 50);
// Alt+1..Alt+= give 120..131.
}  // namespace keys

}  // namespace quorvan
