#pragma once
// One line of the JSON display's input read as the message it carries, with
// the JSON library: {"type":"line","text":...}, {"type":"text","text":...},
// {"type":"key","key":NAME}, {"type":"state"}, {"type":"set-state","save":...}.
// Fields a message does not use are ignored.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "console/Key.h"
#include "support/Bytes.h"

namespace quorvan {

struct JsonMessage {
    // Messages nest objects and arrays no deeper than this.
    static constexpr int MAX_DEPTH = 16;

    enum class Kind { KEYS, STATE, SET_STATE };
    Kind kind = Kind::KEYS;
    std::vector<Key> keys;  // KEYS: a line's characters and Enter, a text's characters, or one named key
    Bytes save;             // SET_STATE: the save file's bytes, one for each character U+0000..U+00FF
};

// Reads line into message, reusing its storage. When the line is no message
// the display takes (not UTF-8, a NUL byte, not JSON, nested too deep, not
// an object, an unknown type or key, a character the game cannot take),
// returns why, for the error message.
std::optional<std::string> readJsonMessage(std::string_view line, JsonMessage& message);

}  // namespace quorvan
