// The step loop, the result fold, the action gate, token 56, token 0, the
// undefined tokens, programs cut short and the argument bytes of every token.

#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "TokenTestbed.h"
#include "tokens/RunObserver.h"

namespace quorvan::testing {
namespace {

// "lit" is a condition without arguments, "in-room" 9 one that fails (the
// player is in room 1), "add-score" the probe of most tests and "pause" an
// action that ends with the fold.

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
        Bytes bytes;
        if (c.falseClauseBefore) bytes += program({"in-room", 9});
        bytes += program({c.marked ? "not lit" : "lit", "add-score", 1, "end", "pause", 0, "add-score", 2});
        bed.run(bytes);
        EXPECT_EQ(bed.world.score, c.score);
    }
}

TEST(ActionGate, MarkAndClauseTruthDecideWhetherAnActionTakesEffect) {
    struct Case {
        const char* name;
        Bytes program;
        int score;
        bool done;
    };
    const std::vector<Case> cases = {
        {"plain, true clause", program({"add-score", 3}), 3, true},
        {"marked, true clause", program({"else add-score", 3}), 0, false},
        {"plain, false clause", program({"in-room", 9, "add-score", 3}), 0, false},
        {"marked, false clause", program({"in-room", 9, "else add-score", 3}), 3, true},
        {"action before a failing condition", program({"add-score", 3, "in-room", 9}), 3, true},
        {"zero change still counts", program({"add-score", 128}), 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TokenTestbed bed;
        bed.run(c.program);
        EXPECT_EQ(bed.world.score, c.score);
        EXPECT_EQ(bed.runner.doneFlag, c.done);
    }
}

TEST(ActionGate, NothingInTheRunnerClearsTheDoneFlag) {
    TokenTestbed bed;
    bed.runner.doneFlag = true;
    bed.run({"in-room", 9});
    EXPECT_TRUE(bed.runner.doneFlag);
}

TEST(StepLoop, EndsAtTokenZeroByte128OrTheEndOfTheProgram) {
    struct Case {
        const char* name;
        Bytes program;
        int score;
    };
    const std::vector<Case> cases = {
        {"empty", program({}), 0},
        {"token 0", program({0}), 0},
        {"byte 128", program({128}), 0},
        {"after token 0", program({"add-score", 1, 0, "add-score", 1}), 1},
        {"after byte 128", program({"add-score", 1, 128, "add-score", 1}), 1},
        {"no token 0, clause false at the end", program({"add-score", 1, "in-room", 9}), 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TokenTestbed bed;
        EXPECT_EQ(bed.failureOf(c.program), std::nullopt);
        EXPECT_EQ(bed.world.score, c.score);
        EXPECT_EQ(bed.runner.doneFlag, c.score != 0);
    }
}

// The position is a 16-bit number: a program runs up to its byte 32767, and a
// longer one fails when the position would pass it rather than end silently.
TEST(StepLoop, AProgramLongerThan32767BytesIsFailure5) {
    TokenTestbed bed;
    const Bytes longest(32767, toChar(tokenByte("lit")));
    EXPECT_EQ(bed.failureOf(longest), std::nullopt);
    EXPECT_EQ(bed.failureOf(longest + program({"lit"})), 5);
    EXPECT_EQ(bed.failureOf(longest.substr(1) + program({"add-score", 1})), 5);
}

TEST(EndOfClause, ATrueClauseEndsTheRunAndAFalseOneStartsTheNext) {
    for (const char* token : {"end", "else end"}) {
        SCOPED_TRACE(token);
        TokenTestbed bed;
        bed.run({"add-score", 1, token, "add-score", 2});
        EXPECT_EQ(bed.world.score, 1);

        TokenTestbed failing;
        failing.run({"in-room", 9, token, "add-score", 2});
        EXPECT_EQ(failing.world.score, 2);
        EXPECT_TRUE(failing.runner.doneFlag);
    }
    TokenTestbed bed;
    bed.run({"end"});
    EXPECT_FALSE(bed.runner.doneFlag);
}

// A failing condition, plain A, marked B, token 56, plain C, token 0.
TEST(EndOfClause, MarkedActionsOfAFailedClauseAndTheNextClause) {
    TokenTestbed bed;
    bed.run({"in-room", 9, "add-score", 1, "else add-score", 2, "end", "add-score", 4, 0});
    EXPECT_EQ(bed.world.score, 6);
}

// The last result survives the end of a clause, so a fold action at the start
// of the next clause makes it false.
TEST(EndOfClause, FoldActionAfterAFailedClauseFalsifiesTheNewClause) {
    TokenTestbed bed;
    bed.command.commandLine = "get lamp";
    bed.run({"in-room", 9, "end", "echo-line", "add-score", 1, "else add-score", 2, "end"});
    EXPECT_EQ(bed.row(1), " get lamp");
    EXPECT_EQ(bed.world.score, 2);
}

// What a watched run tells its observer: the token that turned a clause
// false with the score as it stood right after it ran, and how each clause
// closed.
class ClauseLog final : public RunObserver {
public:
    void runStarts(const Bytes&, const World&) override {}
    void clauseFails(const FailedTest& test, const World& world, const ParsedCommand&) noexcept override {
        failed.emplace_back(test.offset, world.score);
    }
    void clauseEnds(const ClauseEnd& clause, const World&) noexcept override { held.push_back(clause.held); }

    std::vector<std::pair<std::size_t, int>> failed;  // offset, score
    std::vector<bool> held;
};

TEST(ObservedRun, TheTokenThatTurnsAClauseFalseIsToldOnceRightAfterItRan) {
    struct Case {
        const char* name;
        Bytes program;
        std::vector<std::pair<std::size_t, int>> failed;
        std::vector<bool> held;
    };
    // Object 3 is carried, object 1 lies in room 1.
    const std::vector<Case> cases = {
        {"a clause that holds", program({"carried", 3, "end"}), {}, {true}},
        {"the first failed condition only", program({"carried", 3, "in-room", 9, "in-room", 8, "end"}), {{2, 0}},
         {false}},
        {"a marked condition", program({"not carried", 3, "end", "add-score", 1}), {{0, 0}}, {false, true}},
        {"before the actions that run in the failed clause",
         program({"add-score", 1, "in-room", 9, "else add-score", 2, "end"}), {{2, 1}}, {false}},
        {"an action whose fold falsifies the next clause",
         program({"in-room", 9, "end", "echo-line", "add-score", 1, "end"}), {{0, 0}, {3, 0}}, {false, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TokenTestbed bed;
        ClauseLog log;
        bed.runner.run(c.program, log);
        EXPECT_EQ(log.failed, c.failed);
        EXPECT_EQ(log.held, c.held);
    }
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
        bed.run({"in-room", 9, 200, "else add-score", 1, "end", 200, "pause", 0, "add-score", 2});
        EXPECT_EQ(bed.world.score, 1);
    }
    TokenTestbed bed;
    bed.run({200, "add-score", 5});
    EXPECT_EQ(bed.world.score, 5);
}

TEST(ProgramCutShort, AnArgumentPastTheEndIsFailure5AndEarlierEffectsStay) {
    struct Case {
        const char* name;
        Bytes program;
        std::optional<int> failure;
        int score;
    };
    const std::vector<Case> cases = {
        {"one argument missing", program({"add-score"}), 5, 0},
        {"second argument missing", program({"add-score", 7, "at", 1}), 5, 7},
        {"skipped action still reads", program({"else add-score"}), 5, 0},
        {"condition in a false clause still reads", program({"in-room", 9, "at-least", 1}), 5, 0},
        {"cut right after a complete token", program({"add-score", 7}), std::nullopt, 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TokenTestbed bed;
        EXPECT_EQ(bed.failureOf(c.program), c.failure);
        EXPECT_EQ(bed.world.score, c.score);
    }
}

// Every defined token by number, marked so that actions are skipped, with all
// of its argument bytes and then byte 200: the undefined-token report proves
// the token took exactly its arguments; one byte fewer is failure 5. The
// token table, which qdb compiles and decodes by, says the same counts.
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
        Bytes bytes(1, toChar(static_cast<std::uint8_t>(token | NEGATION_MARK)));
        bytes += Bytes(static_cast<std::size_t>(count), '\x01');
        EXPECT_EQ(bed.failureOf(bytes + '\xC8'), std::nullopt);
        EXPECT_EQ(bed.row(1), "Undefined token encountered: 72");
        EXPECT_FALSE(bed.runner.doneFlag);
        if (count > 0) {
            TokenTestbed cut;
            cut.command.nounObject = 1;
            EXPECT_EQ(cut.failureOf(bytes.substr(0, bytes.size() - 1)), 5);
        }
    }
}

}  // namespace
}  // namespace quorvan::testing
