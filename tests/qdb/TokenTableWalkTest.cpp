// Every row of the token table, alone, is enough for qdb: each token is
// compiled from a source that uses it, checked, dumped and built again, with
// nothing in qdb that names the token.
#include <gtest/gtest.h>

#include <string>

#include "QdbTestSupport.h"
#include "check/Checker.h"
#include "dump/Dumper.h"
#include "tokens/TokenTable.h"

namespace quorvan::qdb::testing {
namespace {

// One name of each kind an argument can take; the noun names the coin, for
// the tokens that read the noun's object.
const char* const WORLD = R"(verb take
noun coin -> coin
counter oil
flag shut
room hall "Hall"
  text "A hall.\n"
object coin "a coin"
  at hall
  text "A coin."
message said "Said.\n"
)";

// The database keeps no names of counters and flags: a dump numbers them.
std::string argumentOf(ArgKind kind, bool dumped) {
    switch (kind) {
        case ArgKind::OBJECT: return "coin";
        case ArgKind::LOCATION:
        case ArgKind::ROOM: return "hall";
        case ArgKind::COUNTER: return dumped ? "counter1" : "oil";
        case ArgKind::FLAG: return dumped ? "flag1" : "shut";
        case ArgKind::NUMBER: return "3";
        case ArgKind::SIGNED: return "-2";
        case ArgKind::MESSAGE: return "said";
        case ArgKind::IGNORED: return "=7";
    }
    return "";
}

// The token with an argument of its kind in each place, as a source writes it.
std::string tokenUse(const TokenInfo& token, bool dumped) {
    std::string text(token.name);
    for (int i = 0; i < token.argCount; ++i) text += " " + argumentOf(token.args[static_cast<std::size_t>(i)], dumped);
    return text;
}

// A program that uses the token: a condition guards an action, an action
// stands alone, and every program ends its clause.
std::string programUsing(const TokenInfo& token, bool dumped = false) {
    if (token.condition) return tokenUse(token, dumped) + ": print said, end";
    if (!token.action()) return "print said, " + tokenUse(token, dumped);
    return tokenUse(token, dumped) + ", end";
}

TEST(TokenTableWalk, EveryTokenIsCompiledCheckedDumpedAndBuiltAgain) {
    for (const TokenInfo& token : TOKENS) {
        SCOPED_TRACE(std::string(token.name));
        const std::string source = std::string(WORLD) + "action take coin\n  " + programUsing(token) + "\n";
        const Image built = buildOk(source);
        const Bytes data = dataFileBytes(built);
        const ReadReport read = readImage(data, built.textFile);
        EXPECT_TRUE(checkDatabase(read).empty()) << source;

        std::string error;
        const std::optional<std::string> dumped = dumpSource(read, "WALK", error);
        ASSERT_TRUE(dumped.has_value()) << error;
        // The dump writes the program as the source did (on the action's line or below it).
        EXPECT_NE(dumped->find(programUsing(token, true) + "\n"), std::string::npos) << *dumped;
        const Image rebuilt = buildOk(*dumped);
        EXPECT_TRUE(dataFileBytes(rebuilt) == data) << *dumped;
        EXPECT_TRUE(rebuilt.textFile == built.textFile) << *dumped;
    }
}

}  // namespace
}  // namespace quorvan::qdb::testing
