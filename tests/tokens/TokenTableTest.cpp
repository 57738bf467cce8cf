// The token table walked row by row: every name leads back to its row, and
// what each row says of its token (the noun's object, the kinds of its
// argument bytes) agrees with what the token's handler does when it runs.
// A row added to the table is walked with the others.

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "TokenTestbed.h"
#include "support/ProgramEnd.h"
#include "support/RuntimeFailure.h"
#include "tokens/SaveFile.h"

namespace quorvan::testing {
namespace {

// An argument byte naming something the testbed has: object 1, room 2, a
// location, counter or flag 3, message 1.
std::uint8_t validByte(ArgKind kind) {
    switch (kind) {
        case ArgKind::OBJECT:
        case ArgKind::MESSAGE: return 1;
        case ArgKind::LOCATION:
        case ArgKind::ROOM: return 2;
        case ArgKind::IGNORED: return 7;
        default: return 3;
    }
}

Bytes tokenWith(const TokenInfo& token, std::vector<std::uint8_t> args) {
    Bytes bytes(1, toChar(static_cast<std::uint8_t>(token.number)));
    for (const std::uint8_t arg : args) bytes += toChar(arg);
    return bytes;
}

std::vector<std::uint8_t> validArgs(const TokenInfo& token) {
    std::vector<std::uint8_t> args;
    for (int i = 0; i < token.argCount; ++i) args.push_back(validByte(token.args[static_cast<std::size_t>(i)]));
    return args;
}

// How one run of the token ends and what it leaves: the failure number, or
// the game's state and the screen.
struct Outcome {
    std::string text;
    bool operator==(const Outcome&) const = default;
};

Outcome runToken(const TokenInfo& token, const std::vector<std::uint8_t>& args, int nounObject = 1) {
    TestbedSetup setup;
    setup.messages = {"A message."};
    TokenTestbed bed(setup);
    bed.command.nounObject = static_cast<Int16>(nounObject);
    bed.terminal.type("\r");  // an empty name at a save or restore prompt
    try {
        bed.run(tokenWith(token, args));
    } catch (const RuntimeFailure& failure) {
        return {"failure " + std::to_string(failure.number())};
    } catch (const ProgramEnd&) {
        return {"program end|" + bed.text()};
    }
    return {saveFileText(captureSavedGame(bed.world)) + "|" + bed.text()};
}

std::string failure5() { return "failure 5"; }

TEST(TokenTable, EveryRowIsFoundByItsNumberAndItsName) {
    std::set<std::string_view> names;
    for (const TokenInfo& token : TOKENS) {
        SCOPED_TRACE(token.name);
        EXPECT_EQ(tokenByNumber(token.number), &token);
        EXPECT_EQ(tokenByName(token.name), &token);
        EXPECT_TRUE(names.insert(token.name).second);
        EXPECT_EQ(token.handler == nullptr, token.number == END_OF_CLAUSE);
    }
    EXPECT_EQ(names.size(), static_cast<std::size_t>(TOKEN_COUNT));
    for (const int undefined : {0, TOKEN_COUNT + 1, TOKEN_NUMBERS - 1, TOKEN_NUMBERS}) {
        EXPECT_EQ(tokenByNumber(undefined), nullptr) << undefined;
    }
    EXPECT_EQ(tokenByName("no-such-token"), nullptr);
}

// A row that reads the noun's object fails when the command named none, and
// only such a row does.
TEST(TokenTable, TheNounFlagOfEveryRowAgreesWithItsHandler) {
    for (const TokenInfo& token : TOKENS) {
        if (token.number == END_OF_CLAUSE) continue;
        SCOPED_TRACE(token.name);
        const std::vector<std::uint8_t> args = validArgs(token);
        EXPECT_NE(runToken(token, args).text, failure5());
        EXPECT_EQ(runToken(token, args, 0).text == failure5(), token.readsNounObject);
    }
}

// An object argument is looked up: object 0 fails. So is a room or location
// an action moves to: one past the last room fails. Counters, flags, numbers
// and signed values take any byte; ignored bytes change nothing. Token 24
// only compares object numbers, and conditions compare rooms and locations
// without looking them up.
TEST(TokenTable, TheArgumentKindsOfEveryRowAgreeWithItsHandler) {
    for (const TokenInfo& token : TOKENS) {
        SCOPED_TRACE(token.name);
        const std::vector<std::uint8_t> valid = validArgs(token);
        const Outcome expected = runToken(token, valid);
        for (std::size_t i = 0; i < static_cast<std::size_t>(token.argCount); ++i) {
            SCOPED_TRACE(argKindName(token.args[i]));
            std::vector<std::uint8_t> args = valid;
            const auto outcomeWith = [&](std::uint8_t byte) {
                args[i] = byte;
                return runToken(token, args);
            };
            switch (token.args[i]) {
                case ArgKind::OBJECT:
                    if (token.name != "third-is") {
                        EXPECT_EQ(outcomeWith(0).text, failure5());
                    }
                    break;
                case ArgKind::ROOM:
                case ArgKind::LOCATION:
                    if (token.action()) {
                        EXPECT_EQ(outcomeWith(6).text, failure5());  // the testbed has 5 rooms
                    }
                    break;
                case ArgKind::IGNORED:
                    for (const int byte : {0, 1, 255}) EXPECT_EQ(outcomeWith(static_cast<std::uint8_t>(byte)), expected);
                    break;
                case ArgKind::COUNTER:
                case ArgKind::FLAG:
                case ArgKind::NUMBER:
                case ArgKind::SIGNED:
                    EXPECT_NE(outcomeWith(0).text, failure5());
                    EXPECT_NE(outcomeWith(255).text, failure5());
                    break;
                case ArgKind::MESSAGE:
                    break;
            }
        }
    }
}

// Marked in a clause that is still true, every action takes its argument
// bytes and nothing else happens: the gate stops it before any lookup.
TEST(TokenTable, EveryActionRowIsGatedBeforeItLooksAnythingUp) {
    for (const TokenInfo& token : TOKENS) {
        if (!token.action()) continue;
        SCOPED_TRACE(token.name);
        TokenTestbed bed;
        const std::string before = saveFileText(captureSavedGame(bed.world));
        Bytes bytes(1, toChar(static_cast<std::uint8_t>(token.number | NEGATION_MARK)));
        bytes += Bytes(static_cast<std::size_t>(token.argCount), '\0');  // object 0, room 0: nothing real
        EXPECT_EQ(bed.failureOf(bytes), std::nullopt);
        EXPECT_FALSE(bed.runner.doneFlag);
        EXPECT_EQ(saveFileText(captureSavedGame(bed.world)), before);
        EXPECT_EQ(bed.text(), "");
    }
}

}  // namespace
}  // namespace quorvan::testing
