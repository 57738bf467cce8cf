#pragma once
// Reading a token program back into its tokens the way the runner steps
// through it: the token byte, then its argument bytes. The one decoder of
// qdb, shared by check, dump and trace (and the parser asks it which tokens
// read the noun's object). Tokens are handed out one at a time and hold no
// storage of their own, so that a program of any length is decoded in
// constant memory.

#include <array>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <optional>

#include "tokens/TokenTable.h"
#include "support/Bytes.h"
#include "support/Int16.h"

namespace quorvan::qdb {

// The runner counts its place in a program in 16 bits: a run cannot go on
// past this byte.
inline constexpr int MAX_PROGRAM_POSITION = std::numeric_limits<Int16>::max();

struct DecodedToken {
    std::size_t offset = 0;  // 0-based position of the token byte
    std::uint8_t byte = 0;
    const TokenInfo* token = nullptr;  // nullptr for an undefined token
    bool negated = false;
    std::array<std::uint8_t, 2> argBytes{};
    std::size_t argCount = 0;
    bool cutShort = false;  // the program ends before all its argument bytes

};

// for (TokenCursor cursor(program); const auto token = cursor.next();) ...
class TokenCursor {
public:
    explicit TokenCursor(const Bytes& program) noexcept : program_(program) {}

    // The next token, or nothing at the end of the program or at a token 0.
    std::optional<DecodedToken> next() noexcept;
    // Where a token 0 (byte 0 or 128) stopped the run, once next() met one;
    // the bytes after it are never run.
    std::optional<std::size_t> stop() const noexcept { return stop_; }

private:
    const Bytes& program_;
    std::size_t position_ = 0;
    std::optional<std::size_t> stop_;
};

// Tokens that look up the object of the command's noun (object 0 when the
// command named none).
bool usesNounObject(int token) noexcept;

}  // namespace quorvan::qdb
