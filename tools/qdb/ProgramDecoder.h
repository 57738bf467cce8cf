#pragma once
// Reading a token program back into its tokens the way the runner steps
// through it: the token byte, then its argument bytes. Shared by check and
// dump.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "tokens/TokenTable.h"
#include "support/Bytes.h"

namespace quorvan::qdb {

struct DecodedToken {
    std::size_t offset = 0;  // 0-based position of the token byte
    std::uint8_t byte = 0;
    const TokenInfo* token = nullptr;  // nullptr for an undefined token
    bool negated = false;
    std::vector<std::uint8_t> args;
    bool cutShort = false;  // the program ends before all its argument bytes
};

struct DecodedProgram {
    std::vector<DecodedToken> tokens;
    // Where a token 0 (byte 0 or 128) stops the run, if one does; the bytes
    // after it are never run.
    std::optional<std::size_t> stop;
};

DecodedProgram decodeProgram(const Bytes& program);

// Tokens that look up the object of the command's noun (object 0 when the
// command named none).
bool usesNounObject(int token) noexcept;

}  // namespace quorvan::qdb
