#pragma once
// The one table of the action language: for every token its number, the name
// qdb's source language gives it, the kinds of its argument bytes, whether it
// is a condition, whether it reads the noun's object, and its handler (the
// rows are written in TokenRows.cpp). The runner runs by the rows, the step
// decoder (StepDecoder.h) takes each token's argument count from them, and
// qdb compiles, decodes, checks and traces by them; a row added there needs
// no change anywhere else.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace quorvan {

enum class ArgKind : std::uint8_t {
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

inline constexpr int MAX_ARGUMENTS = 2;

// How a handler ends its token. A condition gives its result (FAILS or
// HOLDS), which the runner folds into the clause; an action ends with plain
// continuation (NEXT) or the result fold (FOLD).
enum class Step : std::uint8_t { FAILS, HOLDS, NEXT, FOLD };

constexpr Step holds(bool result) noexcept { return result ? Step::HOLDS : Step::FAILS; }

class TokenStep;  // the token being run, StepDecoder.h
class TokenRun;  // the state of the run being made, TokenRun.h
using TokenHandler = Step (*)(TokenRun& run, TokenStep step);

struct TokenInfo {
    int number = 0;
    std::string_view name;
    int argCount = 0;
    std::array<ArgKind, MAX_ARGUMENTS> args{};
    bool condition = false;
    bool readsNounObject = false;  // looks up the noun's object: failure 5 when the command named none
    // nullptr for token 56 alone: closing a clause is the runner's own step.
    TokenHandler handler = nullptr;

    // An action passes the action gate and sets doneFlag; token 56 is neither
    // a condition nor an action.
    constexpr bool action() const noexcept;
};

inline constexpr int TOKEN_COUNT = 58;       // tokens 1..58; 0 ends a program
inline constexpr int END_OF_CLAUSE = 56;
inline constexpr std::uint8_t NEGATION_MARK = 0x80;  // the top bit of a token byte
inline constexpr std::uint8_t TOKEN_BITS = 0x7F;     // the token number below it
inline constexpr int TOKEN_NUMBERS = TOKEN_BITS + 1;

constexpr bool TokenInfo::action() const noexcept { return !condition && number != END_OF_CLAUSE; }

extern const std::array<TokenInfo, TOKEN_COUNT> TOKENS;  // token n at index n - 1

// What the runner does with a token byte.
enum class RowKind : std::uint8_t {
    CONDITION,   // its result is folded into the clause
    ACTION,      // passes the action gate; its handler runs only when it takes effect
    CLAUSE_END,  // token 56
    STOP,        // token 0: the run ends
    UNDEFINED,   // 59..127: reported, and the run goes on
};

// What a step needs of a token byte, for all 256 of them, derived from
// TOKENS: the mark and token 0 included, so that a step never asks whether a
// row exists.
struct TokenRow {
    TokenHandler handler = nullptr;
    std::uint8_t argCount = 0;
    RowKind kind = RowKind::STOP;
    bool marked = false;  // a condition's or action's byte carries the negation mark
};
extern const std::array<TokenRow, 256> TOKEN_ROWS;  // indexed by the token byte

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
