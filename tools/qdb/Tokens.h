#pragma once
// The action language as qdb writes it: one readable name per token 1..58,
// with the kinds of its argument bytes. Shared by the compiler, the checker
// and the dumper so that all three agree on every token.

#include <array>
#include <cstdint>
#include <string_view>

namespace quorvan::qdb {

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

inline constexpr int END_OF_CLAUSE = 56;
inline constexpr std::uint8_t NEGATION_MARK = 128;
// The byte written for the ignored argument of the noun-nowhere test: any
// byte but 0 (which would end the program) and 26 would do.
inline constexpr std::uint8_t IGNORED_DEFAULT = 1;

// The token 1..58, or nullptr for 0 and the undefined numbers.
const TokenInfo* tokenByNumber(int number) noexcept;
const TokenInfo* tokenByName(std::string_view name) noexcept;

// The name of an argument kind for messages ("object", "room", ...).
std::string_view argKindName(ArgKind kind) noexcept;

// Signed-magnitude argument bytes: 0..127 as is, 128..255 as -(byte - 128).
int signedValueOf(std::uint8_t byte) noexcept;
// The byte for a value of -127..127; 0 is written as 128 (minus zero) so that
// it never puts a zero byte into a program.
std::uint8_t signedByteOf(int value) noexcept;

}  // namespace quorvan::qdb
