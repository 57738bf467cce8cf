// The rows of the token table (TokenTable.h), one for each token, and what the
// runner makes of them: a row for every token byte and, for each, the step
// function with the row's handler inlined.

#include <utility>

#include "tokens/Conditions.h"
#include "tokens/ObjectActions.h"
#include "tokens/SavedGames.h"
#include "tokens/StateActions.h"
#include "tokens/StepRules.h"
#include "tokens/TokenTable.h"
#include "tokens/UndefinedTokens.h"

namespace quorvan {
namespace {

using K = ArgKind;
using namespace tokens;

using Name = std::string_view;
// A handler by reference: a row of a condition or an action cannot lack one.
using Handler = Step (&)(TokenRun&, TokenStep);

constexpr TokenInfo cond(int n, Name name, Handler h) { return {n, name, 0, {}, true, false, &h}; }
constexpr TokenInfo cond(int n, Name name, Handler h, K a) { return {n, name, 1, {a, a}, true, false, &h}; }
constexpr TokenInfo cond(int n, Name name, Handler h, K a, K b) { return {n, name, 2, {a, b}, true, false, &h}; }
constexpr TokenInfo act(int n, Name name, Handler h) { return {n, name, 0, {}, false, false, &h}; }
constexpr TokenInfo act(int n, Name name, Handler h, K a) { return {n, name, 1, {a, a}, false, false, &h}; }
constexpr TokenInfo act(int n, Name name, Handler h, K a, K b) { return {n, name, 2, {a, b}, false, false, &h}; }
// Token 56, whose step is the runner's own.
constexpr TokenInfo clauseEnd(int n, Name name) { return {n, name, 0, {}, false, false, nullptr}; }
// The token looks up the object of the command's noun.
constexpr TokenInfo noun(TokenInfo token) {
    token.readsNounObject = true;
    return token;
}

}  // namespace

constexpr std::array<TokenInfo, TOKEN_COUNT> TOKENS = {{
    cond(1, "carried", objectCarried, K::OBJECT),
    cond(2, "here", objectHere, K::OBJECT),
    cond(3, "present", objectCarriedOrHere, K::OBJECT),
    cond(4, "at", objectAt, K::OBJECT, K::LOCATION),
    cond(5, "at-home", objectAtHome, K::OBJECT),
    cond(6, "nowhere", objectNowhere, K::OBJECT),
    cond(7, "together", objectsTogether, K::OBJECT, K::OBJECT),
    noun(cond(8, "noun-carried", nounCarried)),
    noun(cond(9, "noun-here", nounHere)),
    noun(cond(10, "noun-present", nounCarriedOrHere)),
    noun(cond(11, "noun-at", nounAt, K::LOCATION)),
    noun(cond(12, "noun-at-home", nounAtHome)),
    noun(cond(13, "noun-nowhere", nounNowhere, K::IGNORED)),
    noun(cond(14, "with-noun", objectWithNoun, K::OBJECT)),
    cond(15, "chance", randomChance, K::NUMBER),
    cond(16, "equals", counterEquals, K::COUNTER, K::NUMBER),
    cond(17, "at-least", counterAtLeast, K::COUNTER, K::NUMBER),
    cond(18, "equals-counter", counterEqualsCounter, K::COUNTER, K::COUNTER),
    cond(19, "at-least-counter", counterAtLeastCounter, K::COUNTER, K::COUNTER),
    cond(20, "flag", flagSet, K::FLAG),
    cond(21, "in-room", playerInRoom, K::ROOM),
    cond(22, "lit", lightIsOn),
    cond(23, "load-over", loadAbove, K::NUMBER),
    cond(24, "third-is", secondObjectIs, K::OBJECT),
    act(25, "move", moveObject, K::OBJECT, K::LOCATION),
    act(26, "move-with", moveObjectToObject, K::OBJECT, K::OBJECT),
    act(27, "bring", bringObject, K::OBJECT),
    act(28, "send-home", sendObjectHome, K::OBJECT),
    act(29, "remove", removeObject, K::OBJECT),
    act(30, "swap", swapObjects, K::OBJECT, K::OBJECT),
    noun(act(31, "move-noun", moveNoun, K::LOCATION)),
    noun(act(32, "move-noun-with", moveNounToObject, K::OBJECT)),
    noun(act(33, "bring-noun", bringNoun)),
    noun(act(34, "send-noun-home", sendNounHome)),
    noun(act(35, "remove-noun", removeNoun)),
    noun(act(36, "swap-noun", swapNounWithObject, K::OBJECT)),
    act(37, "drop-all", dropEverything),
    act(38, "go-to", movePlayer, K::ROOM),
    act(39, "go-to-object", movePlayerToObject, K::OBJECT),
    act(40, "add-score", addScore, K::SIGNED),
    act(41, "add-health", addHealth, K::SIGNED),
    act(42, "add-counter", addCounter, K::COUNTER, K::SIGNED),
    act(43, "set-counter", setCounter, K::COUNTER, K::SIGNED),
    act(44, "set-flag", setFlag, K::FLAG),
    act(45, "clear-flag", clearFlag, K::FLAG),
    act(46, "print", printMessage, K::MESSAGE),
    act(47, "game-over", gameOver),
    act(48, "light-on", lightOn),
    act(49, "light-off", lightOff),
    act(50, "report-health", reportHealth),
    act(51, "pause", pause, K::NUMBER),
    act(52, "echo-line", echoCommandLine),
    act(53, "echo-verb", echoVerb),
    act(54, "echo-noun", echoNoun),
    act(55, "echo-third", echoThird),
    clauseEnd(56, "end"),
    act(57, "save-game", saveGame),
    act(58, "restore-game", restoreGame),
}};

namespace {

// Token n in row n - 1 for every n, each with a name of its own and at most
// two argument bytes (and a handler, which the row builders demand): a row
// out of place, missing or doubled stops the build.
constexpr bool tableIsComplete() {
    for (std::size_t i = 0; i < TOKENS.size(); ++i) {
        const TokenInfo& token = TOKENS[i];
        if (token.number != static_cast<int>(i) + 1 || token.name.empty()) return false;
        if (token.argCount < 0 || token.argCount > MAX_ARGUMENTS) return false;
        for (std::size_t j = 0; j < i; ++j) {
            if (TOKENS[j].name == token.name) return false;
        }
    }
    return true;
}
static_assert(tableIsComplete(), "TOKENS holds tokens 1..TOKEN_COUNT in order, each named once");
static_assert(!TOKENS[END_OF_CLAUSE - 1].condition && TOKENS[END_OF_CLAUSE - 1].argCount == 0);
static_assert(TOKEN_COUNT < TOKEN_NUMBERS);

constexpr RowKind kindOf(const TokenInfo& token) {
    if (token.condition) return RowKind::CONDITION;
    return token.number == END_OF_CLAUSE ? RowKind::CLAUSE_END : RowKind::ACTION;
}

constexpr std::array<TokenRow, 256> rowsOfEveryByte() {
    std::array<TokenRow, 256> rows{};
    for (std::size_t byte = 0; byte < rows.size(); ++byte) {
        const std::size_t number = byte & TOKEN_BITS;
        TokenRow& row = rows[byte];
        if (number == 0) {
            row.kind = RowKind::STOP;
        } else if (number > static_cast<std::size_t>(TOKEN_COUNT)) {
            row.kind = RowKind::UNDEFINED;
            row.handler = undefinedToken;
        } else {
            const TokenInfo& token = TOKENS[number - 1];
            row.kind = kindOf(token);
            row.handler = token.handler;
            row.argCount = static_cast<std::uint8_t>(token.argCount);
            row.marked = (byte & NEGATION_MARK) != 0;
        }
    }
    return rows;
}

}  // namespace

constexpr std::array<TokenRow, 256> TOKEN_ROWS = rowsOfEveryByte();

namespace {

// The byte whose step function serves byte: all undefined bytes share one,
// and so do the two bytes of token 0 and of token 56, whose marks mean
// nothing.
constexpr std::size_t firstByteOfRow(std::size_t byte) {
    switch (TOKEN_ROWS[byte].kind) {
        case RowKind::STOP: return 0;
        case RowKind::CLAUSE_END: return END_OF_CLAUSE;
        case RowKind::UNDEFINED: return TOKEN_COUNT + 1;
        case RowKind::CONDITION:
        case RowKind::ACTION: break;
    }
    return byte;
}

template <std::size_t... BYTE>
constexpr std::array<StepFunction, 256> stepFunctions(std::index_sequence<BYTE...>) {
    return {&runStep<firstByteOfRow(BYTE)>...};
}

}  // namespace

constexpr std::array<StepFunction, 256> STEP_FUNCTIONS = stepFunctions(std::make_index_sequence<256>{});

std::size_t runWatchedStep(TokenRun& run, std::size_t offset) {
    return applyRules<true>(run, TOKEN_ROWS[run.current.byteAt(offset)], offset);
}

}  // namespace quorvan
