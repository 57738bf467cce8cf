#pragma once
// What a test that failed found in the World: "oil is 8", "key is in hall",
// "pulled is clear". Each argument says what it stands for by its kind (an
// object where it is, a counter its value, a flag set or clear, a room where
// the player is), a token that reads the noun's object adds that one, and a
// few tokens add what they read beside their arguments (the light, the load).

#include <array>
#include <cstdint>
#include <string>

#include "database/World.h"
#include "tokens/ParsedCommand.h"
#include "tokens/TokenTable.h"
#include "trace/TraceNames.h"

namespace quorvan::qdb {

// The values joined by ", "; empty where the test read nothing of the World
// (a chance).
std::string testedValues(const TokenInfo& token, const std::array<std::uint8_t, MAX_ARGUMENTS>& args,
                         const World& world, const ParsedCommand& command, const TraceNames& names);

}  // namespace quorvan::qdb
