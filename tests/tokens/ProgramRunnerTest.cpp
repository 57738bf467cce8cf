// The step loop, the result fold, the action gate, token 56, token 0, the
// undefined tokens, programs cut short and the argument bytes of every token.

#include <gtest/gtest.h>

#include <vector>

#include "TokenTestbed.h"

namespace quorvan::testing {
namespace {

constexpr int MARK = 128;
constexpr int LIGHT_IS_ON = 22;   // a condition without arguments
constexpr int IN_ROOM = 21;       // condition: player in room a
constexpr int ADD_SCORE = 40;     // a plain action, the probe of most tests
constexpr int PAUSE = 51;         // an action that ends with the fold
constexpr int END_OF_CLAUSE = 56;

// Score 1: clause true after the condition (so its last result is true too);
// 0: clause false and last result false; 2: clause false, last result true.
// Token 56 reopens a false clause and the pause then folds in the last result.
TEST(ResultFold, FourCasesOfMarkAndClauseTruth) {
    struct Case {
        const char* name;
        bool falseClauseBefore;
        bool marked;
        bool result;
        int score;
    };
    const std::vector<Case> cases = {
        {"clear, true clause, true", false, false, true, 1},
        {"clear, true clause, false", false, false, false, 0},
        {"mark, true clause, true", false, true, true, 0},
        {"mark, true clause, false", false, true, false, 1},
        {"clear, false clause, true", true, false, true, 0},
        {"clear, false clause, false", true, false, false, 2},
        {"mark, false clause, true", true, true, true, 2},
        {"mark, false clause, false", true, true, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TokenTestbed bed;
        bed.world.lightOn = truth(c.result);
        Bytes program;
        if (c.falseClauseBefore) program += TokenTestbed::program({IN_ROOM, 9});
        program += TokenTestbed::program({c.marked ? LIGHT_IS_ON + MARK : LIGHT_IS_ON, ADD_SCORE, 1,
                                          END_OF_CLAUSE, PAUSE, 0, ADD_SCORE, 2});
        bed.run(program);
        EXPECT_EQ(bed.world.score, c.score);
    }
}

TEST(ActionGate, MarkAndClauseTruthDecideWhetherAnActionTakesEffect) {
    struct Case {
        const char* name;
        std::vector<int> program;
        int score;
        bool done;
    };
    const std::vector<Case> cases = {
        {"plain, true clause", {ADD_SCORE, 3}, 3, true},
        {"marked, true clause", {ADD_SCORE + MARK, 3}, 0, false},
        {"plain, false clause", {IN_ROOM, 9, ADD_SCORE, 3}, 0, false},
        {"marked, false clause", {IN_ROOM, 9, ADD_SCORE + MARK, 3}, 3, true},
        {"action before a failing condition", {ADD_SCORE, 3, IN_ROOM, 9}, 3, true},
        {"zero change still counts", {ADD_SCORE, 128}, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TokenTestbed bed;
        bed.run(Bytes(c.program.begin(), c.program.end()));
        EXPECT_EQ(bed.world.score, c.score);
        EXPECT_EQ(bed.runner.doneFlag, c.done);
    }
}

TEST(ActionGate, NothingInTheRunnerClearsTheDoneFlag) {
    TokenTestbed bed;
    bed.runner.doneFlag = true;
    bed.run({IN_ROOM, 9});
    EXPECT_TRUE(bed.runner.doneFlag);
}

TEST(StepLoop, EndsAtTokenZeroByte128OrTheEndOfTheProgram) {
    struct Case {
        const char* name;
        std::vector<int> program;
        int score;
    };
    const std::vector<Case> cases = {
        {"empty", {}, 0},
        {"token 0", {0}, 0},
        {"byte 128", {128}, 0},
        {"after token 0", {ADD_SCORE, 1, 0, ADD_SCORE, 1}, 1},
        {"after byte 128", {ADD_SCORE, 1, 128, ADD_SCORE, 1}, 1},
        {"no token 0, clause false at the end", {ADD_SCORE, 1, IN_ROOM, 9}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TokenTestbed bed;
        EXPECT_EQ(bed.failureOf(Bytes(c.program.begin(), c.program.end())), std::nullopt);
        EXPECT_EQ(bed.world.score, c.score);
        EXPECT_EQ(bed.runner.doneFlag, c.score != 0);
    }
}

// The position is a 16-bit number: a program runs up to its byte 32767, and a
// longer one fails when the position would pass it rather than end silently.
TEST(StepLoop, AProgramLongerThan32767BytesIsFailure5) {
    TokenTestbed bed;
    const Bytes longest(32767, static_cast<char>(LIGHT_IS_ON));
    EXPECT_EQ(bed.failureOf(longest), std::nullopt);
    EXPECT_EQ(bed.failureOf(longest + static_cast<char>(LIGHT_IS_ON)), 5);
    EXPECT_EQ(bed.failureOf(longest.substr(1) + TokenTestbed::program({ADD_SCORE, 1})), 5);
}

TEST(EndOfClause, ATrueClauseEndsTheRunAndAFalseOneStartsTheNext) {
    for (const int token : {END_OF_CLAUSE, END_OF_CLAUSE + MARK}) {
        SCOPED_TRACE(token);
        TokenTestbed bed;
        bed.run({ADD_SCORE, 1, token, ADD_SCORE, 2});
        EXPECT_EQ(bed.world.score, 1);

        TokenTestbed failing;
        failing.run({IN_ROOM, 9, token, ADD_SCORE, 2});
        EXPECT_EQ(failing.world.score, 2);
        EXPECT_TRUE(failing.runner.doneFlag);
    }
    TokenTestbed bed;
    bed.run({END_OF_CLAUSE});
    EXPECT_FALSE(bed.runner.doneFlag);
}

// A failing condition, plain A, marked B, token 56, plain C, token 0.
TEST(EndOfClause, MarkedActionsOfAFailedClauseAndTheNextClause) {
    TokenTestbed bed;
    bed.run({IN_ROOM, 9, ADD_SCORE, 1, ADD_SCORE + MARK, 2, END_OF_CLAUSE, ADD_SCORE, 4, 0});
    EXPECT_EQ(bed.world.score, 6);
}

// The last result survives the end of a clause, so a fold action at the start
// of the next clause makes it false.
TEST(EndOfClause, FoldActionAfterAFailedClauseFalsifiesTheNewClause) {
    TokenTestbed bed;
    bed.command.commandLine = "get lamp";
    bed.run({IN_ROOM, 9, END_OF_CLAUSE, 52, ADD_SCORE, 1, ADD_SCORE + MARK, 2, END_OF_CLAUSE});
    EXPECT_EQ(bed.row(1), " get lamp");
    EXPECT_EQ(bed.world.score, 2);
}

TEST(UndefinedTokens, ReportTheTokenNumberAndConsumeNoArgument) {
    struct Case {
        int byte;
        const char* row;
    };
    const std::vector<Case> cases = {
        {59, "Undefined token encountered: 59"},   {60, "Undefined token encountered: 60"},
        {127, "Undefined token encountered: 127"}, {187, "Undefined token encountered: 59"},
        {200, "Undefined token encountered: 72"},  {255, "Undefined token encountered: 127"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.byte);
        TokenTestbed bed;
        bed.run({c.byte});
        EXPECT_EQ(bed.row(1), c.row);
        EXPECT_EQ(bed.console.cursorRow(), 2);
        EXPECT_FALSE(bed.runner.doneFlag);
    }
    // The clause stays false across it and the last result stays false, so
    // the marked action runs and, in the next clause, the pause's fold makes
    // the clause false again.
    {
        TokenTestbed bed;
        bed.run({IN_ROOM, 9, 200, ADD_SCORE + MARK, 1, END_OF_CLAUSE, 200, PAUSE, 0, ADD_SCORE, 2});
        EXPECT_EQ(bed.world.score, 1);
    }
    TokenTestbed bed;
    bed.run({200, ADD_SCORE, 5});
    EXPECT_EQ(bed.world.score, 5);
}

TEST(ProgramCutShort, AnArgumentPastTheEndIsFailure5AndEarlierEffectsStay) {
    struct Case {
        const char* name;
        std::vector<int> program;
        std::optional<int> failure;
        int score;
    };
    const std::vector<Case> cases = {
        {"one argument missing", {ADD_SCORE}, 5, 0},
        {"second argument missing", {ADD_SCORE, 7, 4, 1}, 5, 7},
        {"skipped action still reads", {ADD_SCORE + MARK}, 5, 0},
        {"condition in a false clause still reads", {IN_ROOM, 9, 17, 1}, 5, 0},
        {"cut right after a complete token", {ADD_SCORE, 7}, std::nullopt, 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TokenTestbed bed;
        EXPECT_EQ(bed.failureOf(Bytes(c.program.begin(), c.program.end())), c.failure);
        EXPECT_EQ(bed.world.score, c.score);
    }
}

// Every defined token, marked so that actions are skipped, with all of its
// argument bytes and then byte 200: the undefined-token report proves the
// token took exactly its arguments; one byte fewer is failure 5. The token
// table, which qdb compiles and decodes by, says the same counts.
TEST(Dispatch, EveryTokenTakesExactlyItsArgumentBytes) {
    const std::vector<int> argumentCount = {
        -1, 1, 1, 1, 2, 1, 1, 2, 0, 0, 0, 1, 0, 1, 1, 1, 2, 2, 2, 2,  //  0-19
        1,  1, 0, 1, 1, 2, 2, 1, 1, 1, 2, 1, 1, 0, 0, 0, 1, 0, 1, 1,  // 20-39
        1,  1, 2, 2, 1, 1, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, -1, 0, 0,    // 40-58
    };
    for (int token = 1; token <= 58; ++token) {
        if (token == END_OF_CLAUSE) continue;
        SCOPED_TRACE(token);
        const int count = argumentCount[static_cast<std::size_t>(token)];
        ASSERT_NE(tokenByNumber(token), nullptr);
        EXPECT_EQ(tokenByNumber(token)->argCount, count);
        TokenTestbed bed;
        bed.command.nounObject = 1;
        Bytes program = TokenTestbed::program({token + MARK});
        program += Bytes(static_cast<std::size_t>(count), '\x01');
        EXPECT_EQ(bed.failureOf(program + '\xC8'), std::nullopt);
        EXPECT_EQ(bed.row(1), "Undefined token encountered: 72");
        EXPECT_FALSE(bed.runner.doneFlag);
        if (count > 0) {
            TokenTestbed cut;
            cut.command.nounObject = 1;
            EXPECT_EQ(cut.failureOf(program.substr(0, program.size() - 1)), 5);
        }
    }
}

}  // namespace
}  // namespace quorvan::testing
