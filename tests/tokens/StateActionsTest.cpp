// State, message and flow actions 40-55: the arithmetic and its wrap, the
// health clamp, flags, the light, messages, game over, the health report, the
// pause and the echoes, as the player sees them on the screen.

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "TokenTestbed.h"
#include "support/ProgramEnd.h"

namespace quorvan::testing {
namespace {

// Each case presets the world, runs one short program and checks what it left. Cases whose preset
// does nothing start from the testbed's own values, such as a score of 0.
TEST(StateActions, ScoreHealthAndCounters) {
    struct Case {
        const char* name;
        Bytes program;
        std::function<void(World&)> before;
        std::function<void(const World&)> check;
    };
    // Amount bytes are signed-magnitude: bit 7 is the sign and the low seven bits the size. So 200
    // means -72 and takes a score of 10 to -62; 138 means -10 and takes a health of 3 to -7, which
    // the clamp raises to 0. Score and counters wrap at 16 bits instead: 32767 + 127 gives -32642.
    // Flag n is bit n % 8 of word n / 8, so flag 9 has the value 2 in word 1, and flag 255 falls
    // in word 31.
    const std::vector<Case> cases = {
        {"40 signed-magnitude minus", program({"add-score", 200}), [](World& w) { w.score = 10; },
         [](const World& w) { EXPECT_EQ(w.score, -62); }},
        {"40 byte 128 adds 0", program({"add-score", 128}), [](World& w) { w.score = 10; },
         [](const World& w) { EXPECT_EQ(w.score, 10); }},
        {"40 byte 255 is -127", program({"add-score", 255}), [](World&) {},
         [](const World& w) { EXPECT_EQ(w.score, -127); }},
        {"40 wraps", program({"add-score", 1}), [](World& w) { w.score = 32767; },
         [](const World& w) { EXPECT_EQ(w.score, -32768); }},
        {"41 clamps at 100", program({"add-health", 10}), [](World& w) { w.health = 95; },
         [](const World& w) { EXPECT_EQ(w.health, 100); }},
        {"41 clamps at 0", program({"add-health", 138}), [](World& w) { w.health = 3; },
         [](const World& w) { EXPECT_EQ(w.health, 0); }},
        {"41 inside the range", program({"add-health", 130}), [](World& w) { w.health = 50; },
         [](const World& w) { EXPECT_EQ(w.health, 48); }},
        {"42 counter 255 minus 1", program({"add-counter", 255, 129}), [](World& w) { w.counters[255] = 7; },
         [](const World& w) { EXPECT_EQ(w.counters[255], 6); }},
        {"42 wraps", program({"add-counter", 3, 127}), [](World& w) { w.counters[3] = 32767; },
         [](const World& w) { EXPECT_EQ(w.counters[3], -32642); }},
        {"43 sets -127", program({"set-counter", 0, 255}), [](World& w) { w.counters[0] = 500; },
         [](const World& w) { EXPECT_EQ(w.counters[0], -127); }},
        {"43 sets 127", program({"set-counter", 1, 127}), [](World&) {},
         [](const World& w) { EXPECT_EQ(w.counters[1], 127); }},
        {"44 flag 9", program({"set-flag", 9}), [](World&) {}, [](const World& w) { EXPECT_EQ(w.flagWords[1], 2); }},
        {"44 keeps the other bits", program({"set-flag", 9}), [](World& w) { w.flagWords[1] = -256; },
         [](const World& w) { EXPECT_EQ(w.flagWords[1], -254); }},
        {"45 flag 9", program({"clear-flag", 9}), [](World& w) { w.flagWords[1] = -1; },
         [](const World& w) { EXPECT_EQ(w.flagWords[1], -3); }},
        {"44 then 45", program({"set-flag", 255, "clear-flag", 255}), [](World&) {},
         [](const World& w) { EXPECT_EQ(w.flagWords[31], 0); }},
        {"44 then token 20", program({"set-flag", 9, "flag", 9, "add-score", 1}), [](World&) {},
         [](const World& w) { EXPECT_EQ(w.score, 1); }},
        {"48 light on", program({"light-on"}), [](World& w) { w.lightOn = 0; },
         [](const World& w) { EXPECT_EQ(w.lightOn, -1); }},
        {"49 light off", program({"light-off"}), [](World&) {}, [](const World& w) { EXPECT_EQ(w.lightOn, 0); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new testbed for each case keeps a score, flag or screen from leaking into the next
        // one.
        TokenTestbed bed;
        c.before(bed.world);
        bed.run(c.program);
        c.check(bed.world);
        EXPECT_TRUE(bed.runner.doneFlag);
        // These actions change state silently; only the message, report and echo tokens below
        // write to the screen.
        EXPECT_EQ(bed.text(), "");
    }
}

// Messages are numbered from 1 in the order given. Objects, rooms and the starting room keep the
// defaults of TestbedSetup.
TestbedSetup withMessages(std::vector<std::string> messages) {
    TestbedSetup setup;
    setup.messages = std::move(messages);
    return setup;
}

// All the runs share one testbed, so each print goes on from where the last one left the cursor.
TEST(Messages, TrailingBlanksGoAndTheTextIsOneItemWithoutLineEnd) {
    TokenTestbed bed(withMessages({"Hello there.   ", "And on.", std::string(40, ' '), std::string(70, 'x')}));
    bed.run({"print", 1});
    EXPECT_EQ(bed.row(1), "Hello there.");
    // The text has 12 characters, so the cursor waits in column 13. Neither the three blanks of
    // the message nor its padding to a 32-byte record moved it.
    EXPECT_EQ(bed.console.cursorColumn(), 13);
    bed.run({"print", 2});
    EXPECT_EQ(bed.row(1), "Hello there.And on.");
    bed.run({"print", 3});  // all blanks: nothing printed, cursor unmoved
    EXPECT_EQ(bed.console.cursorColumn(), 20);
    EXPECT_TRUE(bed.runner.doneFlag);
    // Row 1 already holds 12 + 7 = 19 characters, and 19 + 70 is more than the 80 columns, so the
    // whole item moves to row 2 and is not split.
    bed.run({"print", 4});  // does not fit the rest of the row
    EXPECT_EQ(bed.row(2), std::string(70, 'x'));
}

TEST(Messages, LineEndsInsideTheTextBreakTheLine) {
    TokenTestbed bed(withMessages({"One\rTwo"}));
    bed.run({"print", 1});
    // text() joins rows with "|", so the bar stands for the line break that the carriage return
    // made.
    EXPECT_EQ(bed.text(), "One|Two");
}

// The two failures differ: 5 when the number lies outside the pointer list, 63 when a pointer is
// read but leads to no text.
TEST(Messages, NumbersWithoutAPointerOrWithoutAText) {
    TokenTestbed bed(withMessages({"Only one."}));
    EXPECT_EQ(bed.failureOf({"print", 3}), 5);  // beyond the pointer list
    // The flag is set before the message is looked up, so it stays set although the print failed.
    EXPECT_TRUE(bed.runner.doneFlag);
    EXPECT_EQ(bed.failureOf({"print", 2}), 63);  // the one spare position after the list holds 0
    EXPECT_EQ(bed.failureOf({"print", 0}), 63);  // the pointer there names no text
    EXPECT_EQ(bed.text(), "");
    // The mark keeps the action from running in a clause that is still true, so message 200 is not
    // looked up and nothing fails.
    EXPECT_EQ(bed.failureOf({"else print", 200}), std::nullopt);
}

TEST(GameOver, PrintsTheScoreAndEndsTheProgram) {
    struct Case {
        int score;
        const char* row;
    };
    // A number prints with a leading blank in the place of its sign, and a minus takes that place.
    // Hence "is 30." but "is-5.", with no blank before the minus.
    for (const Case& c : std::vector<Case>{{0, "The game is over.  Your final score is 0."},
                                           {30, "The game is over.  Your final score is 30."},
                                           {-5, "The game is over.  Your final score is-5."}}) {
        SCOPED_TRACE(c.score);
        TokenTestbed bed;
        bed.world.score = static_cast<Int16>(c.score);
        // The game's end arrives as a ProgramEnd exception, so the test catches it itself; a run
        // that returns normally reaches ADD_FAILURE.
        try {
            bed.run({"game-over", "add-score", 1});
            ADD_FAILURE() << "the run went on";
        } catch (const ProgramEnd& end) {
            EXPECT_EQ(end.reason(), ProgramEnd::Reason::GAME_OVER);
        }
        EXPECT_EQ(bed.row(1), c.row);
        EXPECT_EQ(bed.console.cursorRow(), 2);
        // An unchanged score shows that the add-score after game-over was not reached.
        EXPECT_EQ(bed.world.score, c.score);
    }
}

// The marked token is skipped without ending the run: the add-score behind it still counts.
TEST(GameOver, MarkedInATrueClauseDoesNothing) {
    TokenTestbed bed;
    bed.run({"else game-over", "add-score", 1});
    EXPECT_EQ(bed.world.score, 1);
    EXPECT_EQ(bed.text(), "");
}

TEST(HealthReport, FiveTexts) {
    // Both ends of each band are tried. A band includes its upper end, so 20 is still "just plain
    // awful." and 21 is already "lousy."
    const std::vector<std::pair<int, const char*>> cases = {
        {0, "just plain awful."}, {20, "just plain awful."}, {21, "lousy."},       {40, "lousy."},
        {41, "a bit poorly."},   {60, "a bit poorly."},     {61, "pretty well."}, {80, "pretty well."},
        {81, "just fine."},      {100, "just fine."},
    };
    for (const auto& [health, text] : cases) {
        SCOPED_TRACE(health);
        TokenTestbed bed;
        bed.world.health = static_cast<Int16>(health);
        bed.run({"report-health"});
        EXPECT_EQ(bed.row(1), std::string("You feel ") + text);
        // The report ends its line, unlike print, which leaves the cursor behind the text.
        EXPECT_EQ(bed.console.cursorRow(), 2);
        EXPECT_TRUE(bed.runner.doneFlag);
    }
}

TEST(Pause, PrintsNothingAndEndsWithTheFold) {
    TokenTestbed bed;
    // The argument byte does not disturb the walk: the add-score after it runs and brings the
    // score to 1.
    bed.run({"pause", 255, "add-score", 1});
    EXPECT_EQ(bed.text(), "");
    EXPECT_EQ(bed.world.score, 1);
    EXPECT_TRUE(bed.runner.doneFlag);
    bed.run({"in-room", 9, "end", "pause", 0, "add-score", 1});  // after a failed clause the fold falsifies
    // A score of 2 would mean that the last add-score had run. It did not, although "end" had
    // already closed the clause that in-room 9 failed.
    EXPECT_EQ(bed.world.score, 1);
}

TEST(Echoes, ABlankTheFieldAndABlank) {
    struct Case {
        const char* token;
        const char* row;
        int column;
    };
    // The column counts both blanks: " get the Lamp " is 14 characters, so the cursor stands in
    // column 15. An empty field still prints its two blanks, which gives column 3.
    const std::vector<Case> cases = {
        {"echo-line", " get the Lamp", 15}, {"echo-verb", " get", 6}, {"echo-noun", " Lamp", 7}, {"echo-third", "", 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.token);
        TokenTestbed bed;
        bed.command.commandLine = "get the Lamp";
        bed.command.verbTyped = "get";
        bed.command.nounTyped = "Lamp";
        bed.run({c.token});
        EXPECT_EQ(bed.row(1), c.row);
        // row() drops trailing blanks, so only the cursor shows that the closing blank was
        // printed.
        EXPECT_EQ(bed.console.cursorColumn(), c.column);
        EXPECT_TRUE(bed.runner.doneFlag);
    }
}

// After 70 characters the blank takes column 71, and the 12 letters would end in column 83, beyond
// the 80. Only the letters move down; were blank and field one item, row 2 would begin with the
// blank.
TEST(Echoes, TheFieldIsItsOwnItemForTheFitRule) {
    TokenTestbed bed(withMessages({std::string(70, 'x')}));
    bed.command.verbTyped = "abcdefghijkl";
    bed.run({"print", 1, "echo-verb"});
    EXPECT_EQ(bed.row(1), std::string(70, 'x'));  // the leading blank stays here
    EXPECT_EQ(bed.console.screen().at(1, 71).byte, ' ');
    EXPECT_EQ(bed.row(2), "abcdefghijkl");
}

}  // namespace
}  // namespace quorvan::testing
