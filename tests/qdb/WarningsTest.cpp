// qdb's warnings: what builds but is most likely a mistake, each at its place
// in the source with the word that silences it, and none where the source
// cannot prove it.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "QdbTestSupport.h"
#include "check/Warnings.h"
#include "commands/Commands.h"

namespace quorvan::qdb::testing {
namespace {

// The warnings of a source that must build.
std::vector<std::string> warningsOf(const std::string& source, const std::string& file = "test.qdb") {
    Diagnostics diagnostics(file);
    const auto image = buildSource(source, diagnostics);
    EXPECT_TRUE(image.has_value()) << joined(diagnostics.messages());
    return diagnostics.messages();
}

std::string fixture(const std::string& name) {
    std::ifstream file(std::string(QUORVAN_SOURCE_DIR) + "/tests/qdb/fixtures/" + name, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

// The author's first adventure: the test of the boat where the oar was meant
// and the oil that never goes down are found by their lines; the message
// that the wrong number leaves unprinted is named too, and the room the
// source marks as meant to be unreachable is not.
TEST(Warnings, ThePlantedBugsAreFoundByTheirLines) {
    const std::vector<std::string> expected = {
        "planted.qdb:40:9: warning: message lit is never printed [unused]",
        "planted.qdb:45:33: warning: 'not carried boat' tests an object that is never carried: boat is fixed, and "
        "no program gives it to the player, so the test always holds [never-carried]",
        "planted.qdb:48:56: warning: 'add-counter oil -1' can never happen: 'equals oil 3' before it never holds "
        "(oil is only ever 0 or 8) [never-happens]",
    };
    EXPECT_EQ(warningsOf(fixture("planted.qdb"), "planted.qdb"), expected);
}

const std::string HALL = "room hall \"Hall\"\n  text \"A hall.\"\nverb wait\n";  // lines 1-3

struct WarningCase {
    const char* name;
    std::string source;
    const char* says;  // the one warning, or "" for none
};
void PrintTo(const WarningCase& c, std::ostream* os) { *os << c.name; }

const WarningCase CASES[] = {
    {"UnreachableRoom", HALL + "room vault \"Vault\"\n  text \"A vault.\"\n",
     "4:6: warning: room vault cannot be reached: no exit and no program leads there from the start room "
     "[unreachable]"},
    {"RoomReachedByAProgram", HALL + "room vault \"Vault\"\n  text \"A vault.\"\naction wait: go-to vault\n", ""},
    {"RoomReachedThroughAnotherRoom",
     HALL + "room vault \"Vault\"\n  up cave\n  text \"A vault.\"\nroom cave \"Cave\"\n  text \"A cave.\"\n"
            "action wait: go-to vault\n",
     ""},
    {"AnyRoomThroughAnObject",  // the object may be anywhere: no warning can be sure
     HALL + "room vault \"Vault\"\n  text \"A vault.\"\nobject gem \"a gem\"\n  text \"A gem.\"\n"
            "action wait: go-to-object gem\n",
     ""},
    {"MessageNeverPrinted", HALL + "message m \"M.\"\n", "4:9: warning: message m is never printed [unused]"},
    {"CounterDeclaredNeverUsed", HALL + "counter c\n", "4:9: warning: counter c is declared but never used [unused]"},
    {"FlagDeclaredNeverUsed", HALL + "flag f\n", "4:6: warning: flag f is declared but never used [unused]"},
    {"FlagTestedNeverSet", HALL + "flag f\naction wait: flag f, light-on\n",
     "5:14: warning: flag f is tested but never set: it is always clear [never-set]"},
    {"FlagSetNeverTested", HALL + "flag f\naction wait: set-flag f\n",
     "5:14: warning: flag f is set but never tested [never-tested]"},
    {"CounterTestedNeverChanged", HALL + "counter c\naction wait: not equals c 2, light-on\n",
     "5:14: warning: counter c is tested but never changed: it is always 0 [never-set]"},
    {"CounterChangedNeverTested", HALL + "counter c\naction wait: add-counter c 1\n",
     "5:14: warning: counter c is changed but never tested [never-tested]"},
    {"CarriedTestOfAFixedObject",
     HALL + "object statue \"a statue\"\n  at hall\n  weight fixed\n  text \"A statue.\"\naction wait: carried statue, light-on\n",
     "8:14: warning: 'carried statue' tests an object that is never carried: statue is fixed, and no program gives "
     "it to the player, so the test never holds [never-carried]"},
    {"FixedObjectAProgramGives",
     HALL + "object statue \"a statue\"\n  at hall\n  weight fixed\n  text \"A statue.\"\n"
            "action wait: carried statue, light-on\nauto: chance 1, bring statue\n",
     ""},
    {"FixedObjectANounsProgramGives",
     HALL + "object statue \"a statue\"\n  at hall\n  weight fixed\n  text \"A statue.\"\nnoun statue -> statue\n"
            "action wait statue: carried statue, light-on\nverb get\naction get statue: bring-noun\n",
     ""},
    {"FixedObjectThatStartsCarried",
     HALL + "object statue \"a statue\"\n  at carried\n  weight fixed\n  text \"A statue.\"\n"
            "action wait: carried statue, light-on\n",
     ""},
    {"AChangeBehindAConditionThatNeverHolds",
     HALL + "counter c\naction wait: set-counter c 5\nauto: equals c 4, add-counter c 1\n",
     "6:19: warning: 'add-counter c 1' can never happen: 'equals c 4' before it never holds (c is only ever 0 or 5) "
     "[never-happens]"},
    {"ANegatedConditionThatNeverHolds",
     HALL + "counter c\naction wait: set-counter c 5\nauto: at-least c 1, not equals c 5, set-counter c 9\n",
     "6:37: warning: 'set-counter c 9' can never happen: 'not equals c 5' before it never holds (c is only ever 0 "
     "or 5) [never-happens]"},
    {"ValuesReachedStepByStep",  // 0 -> 1 -> 2 -> 3: equals c 3 can hold
     HALL + "counter c\nauto: not at-least c 3, add-counter c 1\nauto: equals c 3, set-counter c 4\n", ""},
    {"AChangeInTheClauseBeforeTheTest",
     HALL + "counter c\nauto: not at-least c 1, set-counter c 3, equals c 3, set-counter c 1\n", ""},
    {"TheElseOfAClauseMayRun",  // a marked action runs when the clause is false
     HALL + "counter c\naction wait: set-counter c 5\nauto: equals c 4, else add-counter c 1\n"
            "auto: equals c 6, light-on\n",
     ""},
    {"ACounterThatCanTakeAnyValue", HALL + "counter c\nauto: add-counter c 1\nauto: equals c 200, light-on\n", ""},
    {"ObjectRecordsRunTogether",  // the first string is 32 characters: no blank after "in"
     HALL + "object boat \"a boat\"\n  at hall\n  text \"A small boat lies half buried in\" \"sand.\"\n",
     "6:8: warning: the text of object boat has no blank where record 1 ends and the next begins: printed record "
     "by record, 'in' and 'sand.' run together on one row or are split between two [text]"},
    {"ObjectRecordsWithABlankBetween",
     HALL + "object boat \"a boat\"\n  at hall\n  text \"A small boat lies half buried\" \"in sand.\"\n", ""},
    {"ARowWiderThanFortyWhereTheSourceAsksForForty",
     "layout 40\n" + HALL + "message m \"Forty characters fit on a row at forty..\\n"
                            "But this row of the message passes forty.\\n\"\naction wait: print m\n",
     "5:11: warning: message m has a row of 41 characters, wider than the 40 columns the source lays its texts out "
     "for: 'But this row of the message passes forty.' [wide]"},
    {"ARowWiderThanFortyAtEighty",
     "layout 80\n" + HALL + "message m \"But this row of the message passes forty.\"\naction wait: print m\n", ""},
    {"QuietWithTheReason",
     HALL + "message m \"M.\"  # quiet: unused (printed by the second part's programs)\n", ""},
    {"QuietOfAnotherKindKeepsTheWarning", HALL + "message m \"M.\"  # quiet: unreachable\n",
     "4:9: warning: message m is never printed [unused]"},
};

class WarningCases : public ::testing::TestWithParam<WarningCase> {};

TEST_P(WarningCases, OneWarningAtItsPlaceOrNone) {
    const WarningCase& c = GetParam();
    const std::string expected = *c.says ? "test.qdb:" + std::string(c.says) + "\n" : "";
    EXPECT_EQ(joined(warningsOf(c.source)), expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, WarningCases, ::testing::ValuesIn(CASES),
                         [](const ::testing::TestParamInfo<WarningCase>& param) { return std::string(param.param.name); });

// The demo and every adventure the guide shows build without a warning.
TEST(Warnings, TheDemoAndTheGuidesAdventuresHaveNone) {
    std::ifstream file(std::string(QUORVAN_SOURCE_DIR) + "/examples/demo.qdb", std::ios::binary);
    std::ostringstream demo;
    demo << file.rdbuf();
    EXPECT_EQ(joined(warningsOf(demo.str(), "demo.qdb")), "");
    EXPECT_EQ(joined(warningsOf(guideBlock("cottage.qdb"), "cottage.qdb")), "");
}

// The guide's example of the warnings is what qdb says of its source.
TEST(Warnings, TheGuidesExampleOfTheWarnings) {
    EXPECT_EQ(joined(warningsOf(guideBlock("warnings.qdb"), "warnings.qdb")), guideBlock("warnings.out"));
}

// A database without its source names what it warns of by numbers, and
// names the records' names.
TEST(Warnings, ADatabaseWithoutItsSource) {
    const Image image = buildOk(fixture("planted.qdb"));
    const std::vector<std::string> expected = {
        "room 4 (Cellar): room 4 (Cellar) cannot be reached: no exit and no program leads there from the start room "
        "[unreachable]",
        "message 3: message 3 is never printed [unused]",
        "action table entry 11, token 2: 'not carried 1 (a rowing boat)' tests an object that is never carried: 1 "
        "(a rowing boat) is fixed, and no program gives it to the player, so the test always holds [never-carried]",
        "auto action 1, token 4: 'add-counter 1 -1' can never happen: 'equals 1 3' before it never holds (1 is only "
        "ever 0 or 8) [never-happens]",
    };
    EXPECT_EQ(databaseWarnings(image), expected);
}

}  // namespace
}  // namespace quorvan::qdb::testing
