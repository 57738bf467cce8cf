// Conditions 1-24 and the random generator. Each case runs the condition and
// then "add 1 to score": the score tells the result.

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
    std::vector<int> condition;
    bool result;
    std::function<void(TokenTestbed&)> setup = [](TokenTestbed&) {};
};

void expectResults(const std::vector<Case>& cases) {
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TokenTestbed bed;
        c.setup(bed);
        Bytes program(c.condition.begin(), c.condition.end());
        program += TokenTestbed::program({40, 1});
        ASSERT_EQ(bed.failureOf(program), std::nullopt);
        EXPECT_EQ(bed.world.score, c.result ? 1 : 0);
        EXPECT_FALSE(bed.runner.doneFlag && !c.result);
    }
}

auto noun(int object) {
    return [object](TokenTestbed& bed) { bed.command.nounObject = static_cast<Int16>(object); };
}

TEST(Conditions, WhereObjectsAre) {
    expectResults({
        {"1 carried", {1, 3}, true},
        {"1 in a room", {1, 1}, false},
        {"2 here", {2, 1}, true},
        {"2 carried is not here", {2, 3}, false},
        {"3 carried", {3, 3}, true},
        {"3 here", {3, 1}, true},
        {"3 elsewhere", {3, 2}, false},
        {"4 carried at 255", {4, 3, 255}, true},
        {"4 at its room", {4, 2, 2}, true},
        {"4 at another room", {4, 2, 1}, false},
        {"4 at a room the adventure lacks", {4, 2, 200}, false},
        {"5 at home", {5, 1}, true},
        {"5 carried, home elsewhere", {5, 3}, false},
        {"5 carried with home 255", {5, 3}, true,
         [](TokenTestbed& bed) { bed.setObjectByte(3, 1, CARRIED); }},
        {"6 nowhere", {6, 4}, true},
        {"6 somewhere", {6, 1}, false},
        {"7 same object", {7, 2, 2}, true},
        {"7 both carried", {7, 1, 3}, true, [](TokenTestbed& bed) { bed.world.restoreLocation(1, CARRIED); }},
        {"7 both nowhere", {7, 4, 1}, true, [](TokenTestbed& bed) { bed.world.restoreLocation(1, 0); }},
        {"7 apart", {7, 1, 2}, false},
    });
}

TEST(Conditions, TheNounsObject) {
    expectResults({
        {"8 carried", {8}, true, noun(3)},
        {"8 not carried", {8}, false, noun(1)},
        {"9 here", {9}, true, noun(1)},
        {"9 carried", {9}, false, noun(3)},
        {"10 carried", {10}, true, noun(3)},
        {"10 here", {10}, true, noun(1)},
        {"10 elsewhere", {10}, false, noun(2)},
        {"11 at 2", {11, 2}, true, noun(2)},
        {"11 not at 1", {11, 1}, false, noun(2)},
        {"12 at home", {12}, true, noun(2)},
        {"12 away", {12}, false, noun(3)},
        {"13 nowhere, byte ignored", {13, 1}, true, noun(4)},
        {"13 somewhere", {13, 0}, false, noun(1)},
        {"14 itself", {14, 2}, true, noun(2)},
        {"14 apart", {14, 1}, false, noun(2)},
        {"24 no third word, 0", {24, 0}, true},
        {"24 object 3", {24, 3}, true, [](TokenTestbed& bed) { bed.command.secondObject = 3; }},
        {"24 another object", {24, 2}, false, [](TokenTestbed& bed) { bed.command.secondObject = 3; }},
        {"24 needs no record", {24, 200}, true, [](TokenTestbed& bed) { bed.command.secondObject = 200; }},
    });
}

TEST(Conditions, CountersFlagsRoomLightAndLoad) {
    auto counter = [](int n, int value) {
        return [n, value](TokenTestbed& bed) { bed.world.counters[static_cast<std::size_t>(n)] = static_cast<Int16>(value); };
    };
    auto counters = [](int a, int b) {
        return [a, b](TokenTestbed& bed) {
            bed.world.counters[1] = static_cast<Int16>(a);
            bed.world.counters[2] = static_cast<Int16>(b);
        };
    };
    auto load = [](int value) { return [value](TokenTestbed& bed) { bed.world.load = static_cast<Int16>(value); }; };
    auto light = [](int value) { return [value](TokenTestbed& bed) { bed.world.lightOn = static_cast<Int16>(value); }; };
    auto flagWord1 = [](TokenTestbed& bed) { bed.world.flagWords[1] = 2; };
    expectResults({
        {"16 no truncation to a byte", {16, 9, 44}, false, counter(9, 300)},
        {"17 300 at least 44", {17, 9, 44}, true, counter(9, 300)},
        {"16 equal", {16, 9, 44}, true, counter(9, 44)},
        {"16 negative never equals a byte", {16, 9, 255}, false, counter(9, -1)},
        {"17 negative never at least a byte", {17, 9, 0}, false, counter(9, -1)},
        {"17 equal is at least", {17, 255, 200}, true, counter(255, 200)},
        {"18 same counter", {18, 5, 5}, true, counter(5, -7)},
        {"18 different", {18, 1, 2}, false, counters(5, 6)},
        {"19 same counter", {19, 5, 5}, true, counter(5, -7)},
        {"19 smaller", {19, 1, 2}, false, counters(5, 6)},
        {"19 larger", {19, 2, 1}, true, counters(5, 6)},
        {"19 signed", {19, 1, 2}, false, counters(-1, 1)},
        {"20 flag 9 set", {20, 9}, true, flagWord1},
        {"20 flag 1 clear", {20, 1}, false, flagWord1},
        {"20 flag 8 clear", {20, 8}, false, flagWord1},
        {"20 flag 255 is bit 7 of word 31", {20, 255}, true,
         [](TokenTestbed& bed) { bed.world.flagWords[31] = 128; }},
        {"21 in room 1", {21, 1}, true},
        {"21 not in room 2", {21, 2}, false},
        {"21 a room the adventure lacks", {21, 200}, false},
        {"22 light on", {22}, true, light(-1)},
        {"22 light off", {22}, false, light(0)},
        {"22 any other number is on", {22}, true, light(5)},
        {"23 load above", {23, 49}, true, load(50)},
        {"23 load equal", {23, 50}, false, load(50)},
        {"23 negative load", {23, 0}, false, load(-1)},
    });
}

TEST(Conditions, ObjectsTheAdventureLacksAreFailure5) {
    struct FailureCase {
        const char* name;
        std::vector<int> program;
        int nounObject;
    };
    const std::vector<FailureCase> cases = {
        {"1 object 0", {1, 0}, 1},          {"2 the end mark", {2, 5}, 1},
        {"3 above the table", {3, 200}, 1}, {"4 object 0", {4, 0, 1}, 1},
        {"5 object 0", {5, 0}, 1},          {"6 the end mark", {6, 5}, 1},
        {"7 first 0", {7, 0, 1}, 1},        {"7 second the end mark", {7, 1, 5}, 1},
        {"8 no noun", {8}, 0},              {"9 no noun", {9}, 0},
        {"10 no noun", {10}, 0},            {"11 no noun", {11, 1}, 0},
        {"12 the end mark as noun", {12}, 5}, {"13 no noun", {13, 1}, 0},
        {"14 no noun", {14, 1}, 0},         {"14 object 0", {14, 0}, 1},
        {"in a clause already false", {21, 9, 1, 0}, 1},
    };
    for (const FailureCase& c : cases) {
        SCOPED_TRACE(c.name);
        TokenTestbed bed;
        bed.command.nounObject = static_cast<Int16>(c.nounObject);
        EXPECT_EQ(bed.failureOf(Bytes(c.program.begin(), c.program.end())), 5);
    }
}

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
    const std::vector<std::pair<int, bool>> draws = {{70, false}, {54, true}, {57, false}, {29, true}, {30, false}};
    int expected = 0;
    for (const auto& [percent, success] : draws) {
        SCOPED_TRACE(percent);
        bed.run({15, percent, 40, 1});
        expected += success ? 1 : 0;
        EXPECT_EQ(bed.world.score, expected);
    }
}

TEST(RandomChance, DrawsAlsoInAFailedClause) {
    TokenTestbed bed;
    bed.run({21, 9, 15, 0, 56, 15, 54, 40, 1});
    EXPECT_EQ(bed.world.score, 1);  // the second draw, 53.34, was compared
}

TEST(RandomChance, HundredOrMoreAlwaysSucceedsAndZeroAlmostNever) {
    TokenTestbed bed;
    for (int i = 0; i < 50; ++i) bed.run({15, 100, 15, 255, 40, 1, 15, 0, 40, 1});
    EXPECT_EQ(bed.world.score, 50);
    // Marked, a certain chance makes a true clause false.
    bed.run({15 + 128, 100, 40, 1});
    EXPECT_EQ(bed.world.score, 50);
}

}  // namespace
}  // namespace quorvan::testing
