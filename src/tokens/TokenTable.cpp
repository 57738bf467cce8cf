/*
 * Finds rows of the constant token table by number or name, and gives argument kinds their
 * wording.
 */
#include "tokens/TokenTable.h"

namespace quorvan {

const TokenInfo* tokenByNumber(int number) noexcept {
    // Token 0 and numbers above 58 have no row; token 58 sits at index 57.
    if (number < 1 || number > TOKEN_COUNT) return nullptr;
    return &TOKENS[static_cast<std::size_t>(number - 1)];
}

const TokenInfo* tokenByName(std::string_view name) noexcept {
    // The build rejects doubled or empty names, so a match is the only one and an empty name gives
    // nullptr.
    for (const auto& token : TOKENS) {
        if (token.name == name) return &token;
    }
    return nullptr;
}

std::string_view argKindName(ArgKind kind) noexcept {
    switch (kind) {
        case ArgKind::OBJECT: return "object";
        case ArgKind::LOCATION: return "location";
        case ArgKind::ROOM: return "room";
        case ArgKind::COUNTER: return "counter";
        case ArgKind::FLAG: return "flag";
        case ArgKind::NUMBER: return "number";
        case ArgKind::SIGNED: return "signed number";
        case ArgKind::MESSAGE: return "message";
        case ArgKind::IGNORED: return "ignored byte";
    }
    return "argument";
}

}  // namespace quorvan
