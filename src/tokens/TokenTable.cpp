#include "tokens/TokenTable.h"

namespace quorvan {
namespace {

using K = ArgKind;

constexpr TokenInfo cond(int n, std::string_view name) { return {n, name, 0, {}, true}; }
constexpr TokenInfo cond(int n, std::string_view name, K a) { return {n, name, 1, {a, a}, true}; }
constexpr TokenInfo cond(int n, std::string_view name, K a, K b) { return {n, name, 2, {a, b}, true}; }
constexpr TokenInfo act(int n, std::string_view name) { return {n, name, 0, {}, false}; }
constexpr TokenInfo act(int n, std::string_view name, K a) { return {n, name, 1, {a, a}, false}; }
constexpr TokenInfo act(int n, std::string_view name, K a, K b) { return {n, name, 2, {a, b}, false}; }

}  // namespace

constexpr std::array<TokenInfo, TOKEN_COUNT> TOKENS = {{
    cond(1, "carried", K::OBJECT),
    cond(2, "here", K::OBJECT),
    cond(3, "present", K::OBJECT),
    cond(4, "at", K::OBJECT, K::LOCATION),
    cond(5, "at-home", K::OBJECT),
    cond(6, "nowhere", K::OBJECT),
    cond(7, "together", K::OBJECT, K::OBJECT),
    cond(8, "noun-carried"),
    cond(9, "noun-here"),
    cond(10, "noun-present"),
    cond(11, "noun-at", K::LOCATION),
    cond(12, "noun-at-home"),
    cond(13, "noun-nowhere", K::IGNORED),
    cond(14, "with-noun", K::OBJECT),
    cond(15, "chance", K::NUMBER),
    cond(16, "equals", K::COUNTER, K::NUMBER),
    cond(17, "at-least", K::COUNTER, K::NUMBER),
    cond(18, "equals-counter", K::COUNTER, K::COUNTER),
    cond(19, "at-least-counter", K::COUNTER, K::COUNTER),
    cond(20, "flag", K::FLAG),
    cond(21, "in-room", K::ROOM),
    cond(22, "lit"),
    cond(23, "load-over", K::NUMBER),
    cond(24, "third-is", K::OBJECT),
    act(25, "move", K::OBJECT, K::LOCATION),
    act(26, "move-with", K::OBJECT, K::OBJECT),
    act(27, "bring", K::OBJECT),
    act(28, "send-home", K::OBJECT),
    act(29, "remove", K::OBJECT),
    act(30, "swap", K::OBJECT, K::OBJECT),
    act(31, "move-noun", K::LOCATION),
    act(32, "move-noun-with", K::OBJECT),
    act(33, "bring-noun"),
    act(34, "send-noun-home"),
    act(35, "remove-noun"),
    act(36, "swap-noun", K::OBJECT),
    act(37, "drop-all"),
    act(38, "go-to", K::ROOM),
    act(39, "go-to-object", K::OBJECT),
    act(40, "add-score", K::SIGNED),
    act(41, "add-health", K::SIGNED),
    act(42, "add-counter", K::COUNTER, K::SIGNED),
    act(43, "set-counter", K::COUNTER, K::SIGNED),
    act(44, "set-flag", K::FLAG),
    act(45, "clear-flag", K::FLAG),
    act(46, "print", K::MESSAGE),
    act(47, "game-over"),
    act(48, "light-on"),
    act(49, "light-off"),
    act(50, "report-health"),
    act(51, "pause", K::NUMBER),
    act(52, "echo-line"),
    act(53, "echo-verb"),
    act(54, "echo-noun"),
    act(55, "echo-third"),
    act(56, "end"),
    act(57, "save-game"),
    act(58, "restore-game"),
}};

const TokenInfo* tokenByNumber(int number) noexcept {
    if (number < 1 || number > static_cast<int>(TOKENS.size())) return nullptr;
    return &TOKENS[static_cast<std::size_t>(number - 1)];
}

const TokenInfo* tokenByName(std::string_view name) noexcept {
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
