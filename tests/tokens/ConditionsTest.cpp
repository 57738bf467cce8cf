// Conditions 1-24 and the random generator. Each case runs the condition and
// then "add-score 1": the score tells the result.

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "TokenTestbed.h"
#include "tokens/RandomGenerator.h"

namespace quorvan::testing {
namespace {

// The testbed's objects: 1 in room 1 (home 1), 2 in room 2 (home 2),
// 3 carried (home 3), 4 nowhere (home 4); the player is in room 1.
struct Case {
    const char* name;
    // Just the condition's bytes with no end token, because expectResults appends the probe action
    // straight after them.
    Bytes condition;
    bool result;
    // Runs on the fresh testbed before the program does; a case without one uses the standard
    // objects unchanged.
    std::function<void(TokenTestbed&)> setup = [](TokenTestbed&) {};
};

// A testbed per case keeps one setup from leaking into the next. The ASSERT returns from this
// function at the first program that fails, so the cases after it are not run.
void expectResults(const std::vector<Case>& cases) {
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TokenTestbed bed;
        c.setup(bed);
        ASSERT_EQ(bed.failureOf(c.condition + program({"add-score", 1})), std::nullopt);
        EXPECT_EQ(bed.world.score, c.result ? 1 : 0);
        // A false condition must skip the action, and a skipped action leaves doneFlag unset. For
        // a true condition this line demands nothing.
        EXPECT_FALSE(bed.runner.doneFlag && !c.result);
    }
}

// Gives a setup that puts an object number straight into the parsed command. The number is
// captured by value because the lambda outlives this call.
auto noun(int object) {
    return [object](TokenTestbed& bed) { bed.command.nounObject = static_cast<Int16>(object); };
}

// The number that opens a case name is the token's. Locations are compared as numbers, 0 for
// nowhere and 255 for the hands, so two carried or two nowhere objects are together, and a carried
// object is at home once its home byte is 255. A room the adventure lacks is merely unequal: "at"
// 2, 200 is false, not a failure.
TEST(Conditions, WhereObjectsAre) {
    expectResults({
        {"1 carried", program({"carried", 3}), true},
        {"1 in a room", program({"carried", 1}), false},
        {"2 here", program({"here", 1}), true},
        {"2 carried is not here", program({"here", 3}), false},
        {"3 carried", program({"present", 3}), true},
        {"3 here", program({"present", 1}), true},
        {"3 elsewhere", program({"present", 2}), false},
        {"4 carried at 255", program({"at", 3, 255}), true},
        {"4 at its room", program({"at", 2, 2}), true},
        {"4 at another room", program({"at", 2, 1}), false},
        {"4 at a room the adventure lacks", program({"at", 2, 200}), false},
        {"5 at home", program({"at-home", 1}), true},
        {"5 carried, home elsewhere", program({"at-home", 3}), false},
        {"5 carried with home 255", program({"at-home", 3}), true,
         [](TokenTestbed& bed) { bed.setObjectByte(3, 1, CARRIED); }},
        {"6 nowhere", program({"nowhere", 4}), true},
        {"6 somewhere", program({"nowhere", 1}), false},
        {"7 same object", program({"together", 2, 2}), true},
        {"7 both carried", program({"together", 1, 3}), true,
         [](TokenTestbed& bed) { bed.world.restoreLocation(1, CARRIED); }},
        {"7 both nowhere", program({"together", 4, 1}), true,
         [](TokenTestbed& bed) { bed.world.restoreLocation(1, 0); }},
        {"7 apart", program({"together", 1, 2}), false},
    });
}

// Tokens 8-14 work on the noun's object, which noun() chooses. Token 13 has an argument byte that
// must not sway it. Token 24 compares numbers only, which is why 200 matches without an object
// record and 0 matches a command with no second object.
TEST(Conditions, TheNounsObject) {
    expectResults({
        {"8 carried", program({"noun-carried"}), true, noun(3)},
        {"8 not carried", program({"noun-carried"}), false, noun(1)},
        {"9 here", program({"noun-here"}), true, noun(1)},
        {"9 carried", program({"noun-here"}), false, noun(3)},
        {"10 carried", program({"noun-present"}), true, noun(3)},
        {"10 here", program({"noun-present"}), true, noun(1)},
        {"10 elsewhere", program({"noun-present"}), false, noun(2)},
        {"11 at 2", program({"noun-at", 2}), true, noun(2)},
        {"11 not at 1", program({"noun-at", 1}), false, noun(2)},
        {"12 at home", program({"noun-at-home"}), true, noun(2)},
        {"12 away", program({"noun-at-home"}), false, noun(3)},
        {"13 nowhere, byte ignored", program({"noun-nowhere", 1}), true, noun(4)},
        {"13 somewhere", program({"noun-nowhere", 0}), false, noun(1)},
        {"14 itself", program({"with-noun", 2}), true, noun(2)},
        {"14 apart", program({"with-noun", 1}), false, noun(2)},
        {"24 no third word, 0", program({"third-is", 0}), true},
        {"24 object 3", program({"third-is", 3}), true, [](TokenTestbed& bed) { bed.command.secondObject = 3; }},
        {"24 another object", program({"third-is", 2}), false, [](TokenTestbed& bed) { bed.command.secondObject = 3; }},
        {"24 needs no record", program({"third-is", 200}), true,
         [](TokenTestbed& bed) { bed.command.secondObject = 200; }},
    });
}

TEST(Conditions, CountersFlagsRoomLightAndLoad) {
    // Counters are 16-bit and the argument is one byte, so the values are picked to expose
    // narrowing: 300 is 256 + 44 and would equal 44 as a byte, and -1 would equal 255.
    auto counter = [](int n, int value) {
        return [n, value](TokenTestbed& bed) { bed.world.counters[static_cast<std::size_t>(n)] = static_cast<Int16>(value); };
    };
    // Fills counters 1 and 2 for the tokens that compare two counters; -1 against 1 shows that the
    // comparison is signed.
    auto counters = [](int a, int b) {
        return [a, b](TokenTestbed& bed) {
            bed.world.counters[1] = static_cast<Int16>(a);
            bed.world.counters[2] = static_cast<Int16>(b);
        };
    };
    // The load must exceed the argument, not just reach it: 50 is over 49 but not over 50.
    auto load = [](int value) { return [value](TokenTestbed& bed) { bed.world.load = static_cast<Int16>(value); }; };
    auto light = [](int value) { return [value](TokenTestbed& bed) { bed.world.lightOn = static_cast<Int16>(value); }; };
    // Flag n is bit n % 8 of word n / 8. The value 2 in word 1 is bit 1, so it sets flag 9 (8 + 1)
    // and leaves flags 1 and 8 clear; flag 255 is bit 7 of word 31.
    auto flagWord1 = [](TokenTestbed& bed) { bed.world.flagWords[1] = 2; };
    expectResults({
        {"16 no truncation to a byte", program({"equals", 9, 44}), false, counter(9, 300)},
        {"17 300 at least 44", program({"at-least", 9, 44}), true, counter(9, 300)},
        {"16 equal", program({"equals", 9, 44}), true, counter(9, 44)},
        {"16 negative never equals a byte", program({"equals", 9, 255}), false, counter(9, -1)},
        {"17 negative never at least a byte", program({"at-least", 9, 0}), false, counter(9, -1)},
        {"17 equal is at least", program({"at-least", 255, 200}), true, counter(255, 200)},
        {"18 same counter", program({"equals-counter", 5, 5}), true, counter(5, -7)},
        {"18 different", program({"equals-counter", 1, 2}), false, counters(5, 6)},
        {"19 same counter", program({"at-least-counter", 5, 5}), true, counter(5, -7)},
        {"19 smaller", program({"at-least-counter", 1, 2}), false, counters(5, 6)},
        {"19 larger", program({"at-least-counter", 2, 1}), true, counters(5, 6)},
        {"19 signed", program({"at-least-counter", 1, 2}), false, counters(-1, 1)},
        {"20 flag 9 set", program({"flag", 9}), true, flagWord1},
        {"20 flag 1 clear", program({"flag", 1}), false, flagWord1},
        {"20 flag 8 clear", program({"flag", 8}), false, flagWord1},
        {"20 flag 255 is bit 7 of word 31", program({"flag", 255}), true,
         [](TokenTestbed& bed) { bed.world.flagWords[31] = 128; }},
        {"21 in room 1", program({"in-room", 1}), true},
        {"21 not in room 2", program({"in-room", 2}), false},
        {"21 a room the adventure lacks", program({"in-room", 200}), false},
        {"22 light on", program({"lit"}), true, light(-1)},
        {"22 light off", program({"lit"}), false, light(0)},
        {"22 any other number is on", program({"lit"}), true, light(5)},
        {"23 load above", program({"load-over", 49}), true, load(50)},
        {"23 load equal", program({"load-over", 50}), false, load(50)},
        {"23 negative load", program({"load-over", 0}), false, load(-1)},
    });
}

// Valid object numbers are 1 to 4 here: 0, the end mark 5 and 200 must stop the run. The last case
// shows that a condition is evaluated even when its clause is already false, since object 0 after
// the failed "in-room" 9 still fails.
TEST(Conditions, ObjectsTheAdventureLacksAreFailure5) {
    struct FailureCase {
        const char* name;
        Bytes program;
        int nounObject;
    };
    const std::vector<FailureCase> cases = {
        {"1 object 0", program({"carried", 0}), 1},          {"2 the end mark", program({"here", 5}), 1},
        {"3 above the table", program({"present", 200}), 1}, {"4 object 0", program({"at", 0, 1}), 1},
        {"5 object 0", program({"at-home", 0}), 1},          {"6 the end mark", program({"nowhere", 5}), 1},
        {"7 first 0", program({"together", 0, 1}), 1},        {"7 second the end mark", program({"together", 1, 5}), 1},
        {"8 no noun", program({"noun-carried"}), 0},              {"9 no noun", program({"noun-here"}), 0},
        {"10 no noun", program({"noun-present"}), 0},            {"11 no noun", program({"noun-at", 1}), 0},
        {"12 the end mark as noun", program({"noun-at-home"}), 5}, {"13 no noun", program({"noun-nowhere", 1}), 0},
        {"14 no noun", program({"with-noun", 1}), 0},         {"14 object 0", program({"with-noun", 0}), 1},
        {"in a clause already false", program({"in-room", 9, "carried", 0}), 1},
    };
    for (const FailureCase& c : cases) {
        SCOPED_TRACE(c.name);
        TokenTestbed bed;
        // Where an argument is the bad number, the noun is the valid object 1, so the failure can
        // only come from the argument.
        bed.command.nounObject = static_cast<Int16>(c.nounObject);
        EXPECT_EQ(bed.failureOf(c.program), 5);
    }
}

// A new generator starts from a fixed state. The first draw is the new state over 2^24: 11837123 /
// 16777216 is 0.7055475, within the tolerance. state() only reads, so the nextState() after it
// gives the second number.
TEST(RandomChance, FirstDrawsOfTheGenerator) {
    RandomGenerator generator;
    EXPECT_NEAR(generator.draw(), 0.705548, 1e-6);
    EXPECT_EQ(generator.state(), 11837123u);
    EXPECT_EQ(generator.nextState(), 8949370u);
    EXPECT_EQ(generator.nextState(), 9722709u);
    EXPECT_EQ(generator.nextState(), 4858052u);
}

// Draws r * 100: 70.55, 53.34, 57.95, 28.96, 30.19. The generator lives in the
// runner from run to run and is never reseeded.
TEST(RandomChance, OneDrawPerEvaluationAcrossRuns) {
    TokenTestbed bed;
    // Each percentage lies close to its draw, so a missing or extra draw shows up: one draw too
    // many would compare 70 with 53.34 and succeed.
    const std::vector<std::pair<int, bool>> draws = {{70, false}, {54, true}, {57, false}, {29, true}, {30, false}};
    int expected = 0;
    for (const auto& [percent, success] : draws) {
        SCOPED_TRACE(percent);
        bed.run({"chance", percent, "add-score", 1});
        expected += success ? 1 : 0;
        EXPECT_EQ(bed.world.score, expected);
    }
}

// The chance of 0 behind the failed "in-room" uses up the first draw, 70.55. Without that, 54
// would meet 70.55, fail, and leave the score at 0.
TEST(RandomChance, DrawsAlsoInAFailedClause) {
    TokenTestbed bed;
    bed.run({"in-room", 9, "chance", 0, "end", "chance", 54, "add-score", 1});
    EXPECT_EQ(bed.world.score, 1);  // the second draw, 53.34, was compared
}

TEST(RandomChance, HundredOrMoreAlwaysSucceedsAndZeroAlmostNever) {
    TokenTestbed bed;
    // All three chances sit in one clause. The first add-score runs when 100 and 255 both succeed;
    // the chance of 0 then turns the clause false and the second is skipped, so 50 passes give 50
    // points.
    for (int i = 0; i < 50; ++i) bed.run({"chance", 100, "chance", 255, "add-score", 1, "chance", 0, "add-score", 1});
    EXPECT_EQ(bed.world.score, 50);
    // Marked, a certain chance makes a true clause false.
    bed.run({"not chance", 100, "add-score", 1});
    EXPECT_EQ(bed.world.score, 50);
}

}  // namespace
}  // namespace quorvan::testing
