// The step decoder as qdb reads programs with it: each step's token, mark,
// argument bytes and place, the ends of a walk, and a walk that ends where a
// run of the same program ends.

#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "TokenTestbed.h"
#include "tokens/StepDecoder.h"

namespace quorvan::testing {
namespace {

// Decoding is checked one step at a time, from any offset, without a run. The step's next is where
// the following one would start, so it also tells how many bytes were taken.
TEST(StepDecoder, OneStepAtAnOffset) {
    struct Case {
        const char* name;
        Bytes program;
        std::size_t offset;
        StepStatus status;
        int number;
        bool negated;
        std::vector<int> args;
        std::size_t next;
    };
    // Offsets count from 0, so the "at" at offset MAX_PROGRAM_POSITION - 1 is the last token
    // within the limit. Its argument bytes are present but lie beyond it, so they are not read and
    // the step counts as cut short.
    const Bytes longProgram = Bytes(MAX_PROGRAM_POSITION - 1, toChar(tokenByte("lit"))) + program({"at", 1, 2});
    // Bit 7 of a token byte is the mark and the rest the number: 200 is token 72, marked. Byte 128
    // is therefore a marked 0 and stops the program like a plain 0.
    const std::vector<Case> cases = {
        {"a whole token", program({"lit", "at", 4, 255, 0}), 1, StepStatus::TOKEN, 4, false, {4, 255}, 4},
        {"marked", program({"not lit"}), 0, StepStatus::TOKEN, 22, true, {}, 1},
        {"undefined: no argument bytes", program({200, 7}), 0, StepStatus::TOKEN, 72, true, {}, 1},
        {"token 0", program({"lit", 0, "lit"}), 1, StepStatus::STOP, 0, false, {}, 2},
        {"byte 128", program({128}), 0, StepStatus::STOP, 0, true, {}, 1},
        {"cut short", program({"at", 4}), 0, StepStatus::CUT_SHORT, 4, false, {4}, 2},
        {"at the end", program({"lit"}), 1, StepStatus::END, 0, false, {}, 1},
        {"arguments past the position limit", longProgram, MAX_PROGRAM_POSITION - 1, StepStatus::CUT_SHORT, 4, false,
         {}, MAX_PROGRAM_POSITION},
        {"a token past the position limit", longProgram, MAX_PROGRAM_POSITION, StepStatus::TOO_LONG, 0, false, {},
         MAX_PROGRAM_POSITION},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const DecodedStep step = decodeStep(c.program, c.offset);
        EXPECT_EQ(step.status, c.status);
        EXPECT_EQ(step.offset, c.offset);
        EXPECT_EQ(step.number, c.number);
        EXPECT_EQ(step.negated, c.negated);
        // For number 0 and for undefined numbers tokenByNumber gives null, so the step must carry
        // a null token there too.
        EXPECT_EQ(step.token, tokenByNumber(c.number));
        ASSERT_EQ(step.argCount, static_cast<int>(c.args.size()));
        // The loop covers the whole array, beyond argCount: slots without an argument byte must
        // hold 0.
        for (std::size_t i = 0; i < step.args.size(); ++i) {
            EXPECT_EQ(step.args[i], i < c.args.size() ? c.args[i] : 0) << "argument " << i;
        }
        EXPECT_EQ(step.next, c.next);
    }
}

TEST(StepCursor, WalksTheTokensARunMeetsAndTellsHowItEnds) {
    struct Case {
        const char* name;
        Bytes program;
        std::vector<std::size_t> offsets;
        StepStatus ending;
        std::optional<std::size_t> stop;
    };
    // In the first program the steps start at 0, 2, 3 and 4, since in-room and add-score each take
    // one argument byte. Token 0 at 6 is reported by stop() and not as a step. A token cut short
    // is still handed out as the last step; one past the position limit is not.
    const std::vector<Case> cases = {
        {"to token 0", program({"in-room", 9, "end", 200, "add-score", 1, 0, "lit"}), {0, 2, 3, 4}, StepStatus::STOP, 6},
        {"to the end", program({"lit", "else end"}), {0, 1}, StepStatus::END, std::nullopt},
        {"the empty program", program({}), {}, StepStatus::END, std::nullopt},
        {"to a token cut short", program({"lit", "add-counter", 3}), {0, 1}, StepStatus::CUT_SHORT, std::nullopt},
        {"past the position limit", Bytes(MAX_PROGRAM_POSITION + 2, toChar(tokenByte("lit"))),
         {}, StepStatus::TOO_LONG, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StepCursor cursor(c.program);
        std::vector<std::size_t> offsets;
        while (const auto step = cursor.next()) offsets.push_back(step->offset);
        // Every step here is one byte, so the number of steps is compared in place of a long list
        // of offsets.
        if (c.ending == StepStatus::TOO_LONG) {
            EXPECT_EQ(offsets.size(), MAX_PROGRAM_POSITION);
        } else {
            EXPECT_EQ(offsets, c.offsets);
        }
        EXPECT_EQ(cursor.ending(), c.ending);
        EXPECT_EQ(cursor.stop(), c.stop);
        // A finished cursor stays finished: asking again gives no step.
        EXPECT_EQ(cursor.next(), std::nullopt);

        // A run of the same program fails exactly where the walk ends in a
        // failure, and ends normally otherwise.
        TokenTestbed bed;
        const bool fails = c.ending == StepStatus::CUT_SHORT || c.ending == StepStatus::TOO_LONG;
        // Both kinds of bad ending make the run fail with number 5, while token 0, the end of the
        // bytes and the undefined token 200 let it end normally.
        EXPECT_EQ(bed.failureOf(c.program), fails ? std::optional<int>(5) : std::nullopt);
    }
}

}  // namespace
}  // namespace quorvan::testing
