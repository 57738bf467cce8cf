#pragma once
// The tokens of the action language: for each its number, the name qdb's
// source language gives it, the kinds of its argument bytes and whether it is
// a condition. The runner dispatches in this table's order; qdb's compiler,
// decoder and checker read it, so that they agree with the runner on every
// token.

#include <array>
#include <cstdint>
#include <string_view>

namespace quorvan {

enum class ArgKind {
    OBJECT,    // an object number
    LOCATION,  // 0 nowhere, a room, 255 carried
    ROOM,      // a room number
    COUNTER,   // 0..255, counter 0 is the move counter
    FLAG,      // 0..255
    NUMBER,    // unsigned 0..255
    SIGNED,    // -127..127 in signed-magnitude form
    MESSAGE,   // a message number
    IGNORED,   // read and not used
};

struct TokenInfo {
    int number = 0;
    std::string_view name;
    int argCount = 0;
    std::array<ArgKind, 2> args{};
    bool condition = false;
};

inline constexpr int TOKEN_COUNT = 58;       // tokens 1..58; 0 ends a program
inline constexpr int END_OF_CLAUSE = 56;
inline constexpr std::uint8_t NEGATION_MARK = 0x80;  // the top bit of a token byte
inline constexpr std::uint8_t TOKEN_BITS = 0x7F;     // the token number below it
inline constexpr int TOKEN_NUMBERS = TOKEN_BITS + 1;

extern const std::array<TokenInfo, TOKEN_COUNT> TOKENS;  // token n at index n - 1

// The token 1..TOKEN_COUNT, or nullptr for 0 and the undefined numbers.
const TokenInfo* tokenByNumber(int number) noexcept;
const TokenInfo* tokenByName(std::string_view name) noexcept;

// The name of an argument kind for messages ("object", "room", ...).
std::string_view argKindName(ArgKind kind) noexcept;

// Signed-magnitude argument bytes: 0..127 as is, 128..255 as -(byte - 128).
constexpr int signedValueOf(std::uint8_t byte) noexcept {
    return byte <= TOKEN_BITS ? int{byte} : -(int{byte} - NEGATION_MARK);
}
// The byte for a value of -127..127; 0 is written as 128 (minus zero) so that
// it never puts a zero byte into a program.
constexpr std::uint8_t signedByteOf(int value) noexcept {
    if (value > 0) return static_cast<std::uint8_t>(value);
    return static_cast<std::uint8_t>(NEGATION_MARK - value);
}

}  // namespace quorvan
