// qdb words: the vocabulary as an author reads it, with and without the
// source, and the words no program uses.
#include <gtest/gtest.h>

#include <sstream>

#include "QdbTestSupport.h"
#include "commands/Commands.h"
#include "support/GameHarness.h"

namespace quorvan::qdb::testing {
namespace {

using quorvan::testing::GameHarness;

// Take has a program of its own, drop and go none (their built-ins answer);
// wave answers alone and with the wand; xyzzy answers nothing. The hat is
// only taken and dropped, the coin is what a third word may name.
const char* const WAND = R"(verb take get
verb drop
verb go walk
verb wave shake
verb xyzzy
noun wand stick -> wand
noun hat -> hat
noun coin -> coin
noun north
room hall "Hall"
  text "A hall.\n"
object wand "a magic wand"
  at hall
  text "A wand."
object hat "a hat"
  at hall
  text "A hat."
object coin "a coin"
  at hall
  text "A coin."
message magic "Magic.\n"
action take wand: print magic
action wave: third-is coin: print magic
action wave wand: print magic
)";

class WordsTest : public ::testing::Test {
protected:
    void addDatabase(const std::string& source, const std::string& name = "WAND") {
        const Image image = buildOk(source);
        files.writeFile(name + ".DAT", dataFileBytes(image));
        files.writeFile(name + ".REF", image.textFile);
        files.writeFile(name == "WAND" ? "wand.qdb" : "source.qdb", source);
    }
    int words(std::vector<std::string> args) {
        for (std::string& arg : args) {
            if (arg[0] != '-') arg = (files.directory() / arg).string();
        }
        args.insert(args.begin(), "words");
        out.str("");
        err.str("");
        return runCommand(args, out, err);
    }

    GameHarness files;  // only for its folder
    std::ostringstream out, err;
};

TEST_F(WordsTest, EachVerbAndNounLineTheirProgramsAndTheWordsNoneUses) {
    addDatabase(WAND);
    ASSERT_EQ(words({"WAND", "--source", "wand.qdb"}), EXIT_OK) << err.str();
    EXPECT_EQ(err.str(), "");
    EXPECT_EQ(out.str(), R"(Verbs
  1    take get    built-in take where no program answers
  2    drop        built-in drop where no program answers
  3    go walk     built-in go where no program answers
  4    wave shake
  5    xyzzy

Nouns
  2-3     wand stick  -> wand (a magic wand)
  4       hat         -> hat (a hat)
  5       coin        -> coin (a coin)
  6       north

Programs: each verb and the nouns it has a program for (* its column 1, for the verb alone
and for every noun without a program of its own)
  take  wand
  wave  * wand

Words no program uses
  verbs  drop (built-in drop), go (built-in go), xyzzy
  nouns  hat (built-in take and drop only), north
)");
}

TEST_F(WordsTest, WithoutTheSourceObjectsAreNumberedAndNounsGroupedByWhatTheyAnswer) {
    addDatabase(WAND);
    ASSERT_EQ(words({"WAND"}), EXIT_OK) << err.str();
    EXPECT_NE(out.str().find("  2-3     wand stick  -> object 1 (a magic wand)\n"), std::string::npos) << out.str();
    EXPECT_NE(out.str().find("  4       hat         -> object 2 (a hat)\n"), std::string::npos) << out.str();
}

TEST_F(WordsTest, FaultsOfTheCommandLineTheFilesAndTheSource) {
    addDatabase(WAND);
    EXPECT_EQ(words({"MISSING"}), EXIT_UNREADABLE);
    EXPECT_NE(err.str().find("MISSING"), std::string::npos) << err.str();
    EXPECT_EQ(words({"WAND", "--source", "none.qdb"}), EXIT_UNREADABLE);
    EXPECT_EQ(words({"WAND", "--fast", "x"}), EXIT_UNREADABLE);
    EXPECT_NE(err.str().find("usage:"), std::string::npos);

    files.writeFile("wand.qdb", std::string(WAND) + "action wave hat: print nothing\n");
    EXPECT_EQ(words({"WAND", "--source", "wand.qdb"}), EXIT_FAULTS);
    EXPECT_NE(err.str().find("wand.qdb:"), std::string::npos) << err.str();
    EXPECT_EQ(out.str(), "");
    // A source that builds into other files: the names may be wrong, and
    // the words are shown all the same.
    files.writeFile("wand.qdb", std::string(WAND) + "message later \"Later.\\n\"\n");
    EXPECT_EQ(words({"WAND", "--source", "wand.qdb"}), EXIT_OK);
    EXPECT_NE(err.str().find("does not build into"), std::string::npos) << err.str();
    EXPECT_NE(out.str().find("wand stick"), std::string::npos);

    files.writeFile("WAND.DAT", "");
    EXPECT_EQ(words({"WAND"}), EXIT_FAULTS);
    EXPECT_NE(err.str().find("cannot load"), std::string::npos) << err.str();
}

TEST_F(WordsTest, TheGuidesExampleIsARealRun) {
    addDatabase(guideBlock("cottage.qdb"), "COTTAGE");
    ASSERT_EQ(words({"COTTAGE", "--source", "source.qdb"}), EXIT_OK) << err.str();
    EXPECT_EQ(out.str(), guideBlock("cottage.words"));
}

}  // namespace
}  // namespace quorvan::qdb::testing
