// qdb test on the real engine: expectations and error markers in the KEYS
// file, the kept transcript, --update, the files it cannot read, and the
// demo's own walkthrough.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "QdbTestSupport.h"
#include "commands/Commands.h"
#include "support/GameHarness.h"

namespace quorvan::qdb::testing {
namespace {

namespace fs = std::filesystem;
using quorvan::testing::GameHarness;

// A coin to take, a lever whose program fails (a move cut short of its
// destination byte, failure 5), a save, and a game over.
const char* const LEVER = R"(as-found
verb take get
verb drop
verb go
verb pull
verb save
verb sleep
noun lever
noun coin -> coin
room hall "Hall"
  text "A hall with a lever.\n"
object coin "a coin"
  at hall
  weight 1
  text "A coin."
message bye "Good night.\n"
action pull lever: add-score 1, byte 25
action save: save-game
action sleep: print bye, game-over
)";

// What one call of the command gave back: the exit status and both output streams, with the path
// of the test's folder already cut out of them, so the expected texts can name plain files such as
// "keys".
struct TestRun {
    int status = 0;
    std::string out;
    std::string err;
};

// Runs the command on files in a folder that belongs to one test. GoogleTest builds a new fixture
// for each test, so no KEYS file, kept transcript or database carries over from one test to the
// next.
class WalkthroughTest : public ::testing::Test {
protected:
    void SetUp() override { addDatabase(LEVER, "LEVER"); }

    // Builds the source and writes the two data files of the adventure as a pair. A second call
    // with the same name replaces both, which the Cottage test uses to change a game under an
    // unchanged KEYS file.
    void addDatabase(const std::string& source, const std::string& name) {
        const Image image = buildOk(source);
        files.writeFile(name + ".DAT", dataFileBytes(image));
        files.writeFile(name + ".REF", image.textFile);
    }
    std::string path(const std::string& name) const { return (files.directory() / name).string(); }

    // qdb test with the arguments after "test"; a name of the test's folder
    // (the adventure, a KEYS file) stands for its path there.
    TestRun test(std::vector<std::string> args) {
        // Only arguments that start with a dash stay as they are: "--update" is passed on
        // unchanged, while "LEVER" becomes the folder's path followed by LEVER. Names that exist
        // nowhere get a path too, so the tests for missing files look inside the folder.
        for (std::string& arg : args) {
            if (arg[0] != '-') arg = path(arg);
        }
        // Put in front only after the loop, or "test" itself would be turned into a path.
        args.insert(args.begin(), "test");
        std::ostringstream out, err;
        TestRun run;
        run.status = runCommand(args, out, err);
        run.out = out.str();
        run.err = err.str();
        // The output names the files by the paths given: show them by name.
        for (std::string* text : {&run.out, &run.err}) {
            const std::string folder = files.directory().string() + "/";
            // Looks again from the start after each cut, and ends because every cut shortens the
            // text. The slash goes with the folder, so its path followed by "keys:3:" is left as
            // "keys:3:".
            for (std::size_t at; (at = text->find(folder)) != std::string::npos;) text->erase(at, folder.size());
        }
        return run;
    }

    GameHarness files;  // only for its folder
};

// An expectation sees only what came out after the key line before it. That is why the hall's
// description is found after the space bar line but not before it, and why the echo of a typed
// command does not count.
TEST_F(WalkthroughTest, EachExpectationIsLookedForInTheOutputSinceTheLineBeforeIt) {
    struct Case {
        const char* what;
        std::string keys;
        int status;
        std::string out;  // the whole output
    };
    const std::vector<Case> cases = {
        {"every expectation met, before the space bar line and after commands",
         "# the hall\n? QUORVAN DATABASE INTERPRETER\n \n? A hall with a lever.\n? A coin.\ntake coin\n? The coin taken.\n",
         EXIT_OK, "1 passed, 0 failed\n"},
        {"a text the output misses",
         " \ntake coin\n? The coin is taken.\ni\n",
         EXIT_FAULTS,
         "keys:3: after \"take coin\": no line of the output holds \"The coin is taken.\"\n"
         "  output: The coin taken.\n"
         "0 passed, 1 failed\n"},
        {"the command's own line is no output of it",
         " \ntake coin\n? take coin\n",
         EXIT_FAULTS,
         "keys:3: after \"take coin\": no line of the output holds \"take coin\"\n"
         "  output: The coin taken.\n"},
        {"the room shown at the start of play is the space bar line's output",
         "? A hall with a lever.\n \n",
         EXIT_FAULTS,
         "keys:1: at the start: no line of the output holds \"A hall with a lever.\"\n"},
        {"an unknown marker",
         " \n! eror\n",
         EXIT_FAULTS,
         "keys:2: \"! eror\" is no marker: write \"! error\" or \"! error N\"\n0 passed, 1 failed\n"},
        {"key lines after game over",
         " \nsleep\ntake coin\ni\n",
         EXIT_FAULTS,
         "keys:3: the run ended in game over before this line was typed (2 key lines never played)\n"
         "0 passed, 1 failed\n"},
    };
    for (const Case& c : cases) {
        // Each case overwrites the same file, and no keys.expected is ever written here, so the
        // verdict rests on the KEYS lines alone.
        files.writeFile("keys", c.keys);
        const TestRun run = test({"LEVER", "keys"});
        EXPECT_EQ(run.status, c.status) << c.what;
        // Compares only as many characters as the case gives, so a case may leave out the closing
        // count. If the output is shorter, substr returns what there is and the comparison fails
        // without an exception.
        EXPECT_EQ(run.out.substr(0, c.out.size()), c.out) << c.what << "\n" << run.out;
        EXPECT_EQ(run.err, "") << c.what;
    }
}

TEST_F(WalkthroughTest, AnErrorReportFailsTheTestUnlessAMarkerExpectsIt) {
    struct Case {
        const char* what;
        std::string keys;
        int status;
        // Stops before the line number inside the interpreter's report, which these cases leave
        // open.
        std::string first;  // the start of the output's first line
    };
    const std::vector<Case> cases = {
        {"no marker", " \npull lever\n\ni\n", EXIT_FAULTS,
         "keys:2: after \"pull lever\": an error report: <*** ERROR 5 has occured in line "},
        {"a marker of its number", " \npull lever\n! error 5\n\ni\n", EXIT_OK, "1 passed, 0 failed"},
        {"a marker of any number", " \npull lever\n! error\n\ni\n", EXIT_OK, "1 passed, 0 failed"},
        {"a marker of another number", " \npull lever\n! error 6\n\ni\n", EXIT_FAULTS,
         "keys:3: after \"pull lever\": no error report, where \"! error 6\" expects one"},
        {"a marker after another command", " \npull lever\n\ni\n! error\n", EXIT_FAULTS,
         "keys:2: after \"pull lever\": an error report: <*** ERROR 5 has occured in line "},
        {"a marker where nothing fails", " \ni\n! error\n", EXIT_FAULTS,
         "keys:3: after \"i\": no error report, where \"! error\" expects one"},
    };
    for (const Case& c : cases) {
        files.writeFile("keys", c.keys);
        const TestRun run = test({"LEVER", "keys"});
        EXPECT_EQ(run.status, c.status) << c.what;
        EXPECT_EQ(run.out.substr(0, c.first.size()), c.first) << c.what << "\n" << run.out;
    }
}

// The steps build on each other: the first --update creates the transcript, and the later variants
// are all made from that text.
TEST_F(WalkthroughTest, TheKeptTranscriptIsWrittenByUpdateAndComparedWholeAfterwards) {
    files.writeFile("keys", " \ntake coin\n? The coin taken.\ni\n");
    TestRun run = test({"LEVER", "keys", "--update"});
    ASSERT_EQ(run.status, EXIT_OK) << run.out << run.err;
    EXPECT_EQ(run.out, "keys.expected: written\n1 passed, 0 failed\n");
    // Read before anything overwrites the file, since the changed, shortened and lengthened
    // versions below are all derived from it.
    const std::string kept = files.readFile("keys.expected");
    // The whole plain stream, but for the name typed at the prompt.
    EXPECT_EQ(kept.substr(0, kept.find('\n')), "QUORVAN DATABASE INTERPRETER 2.1");
    // The prompt's line ends without the typed name. This is what lets the same transcript fit the
    // adventure when it is called RENAMED.
    EXPECT_NE(kept.find("\nAdventure name\n"), std::string::npos) << kept;
    EXPECT_NE(kept.find("\n>take coin\nThe coin taken.\n>i\nYou are carrying:\n  a coin\n"), std::string::npos) << kept;

    EXPECT_EQ(test({"LEVER", "keys"}).status, EXIT_OK);
    EXPECT_EQ(test({"LEVER", "keys", "--update"}).out, "1 passed, 0 failed\n") << "unchanged: not written again";
    // The same adventure under another name passes the same test.
    addDatabase(LEVER, "RENAMED");
    EXPECT_EQ(test({"RENAMED", "keys"}).out, "1 passed, 0 failed\n");

    std::string changed = kept;
    // The 8 characters replaced are the two spaces of the inventory's indent and "a coin". The
    // expectation in the KEYS file still holds, so the failure can only come from the comparison
    // with the transcript.
    changed.replace(changed.find("  a coin"), 8, "  a penny");
    files.writeFile("keys.expected", changed);
    run = test({"LEVER", "keys"});
    EXPECT_EQ(run.status, EXIT_FAULTS);
    const auto line = std::count(kept.begin(), kept.begin() + static_cast<long>(kept.find("  a coin")), '\n') + 1;
    EXPECT_EQ(run.out, "keys:4: after \"i\": line " + std::to_string(line) + " differs from keys.expected\n"
                       "  expected:   a penny\n"
                       "  output:     a coin\n"
                       "0 passed, 1 failed\n");

    // A transcript that ends early and one that goes on.
    files.writeFile("keys.expected", kept.substr(0, kept.find(">i\n")));
    EXPECT_NE(test({"LEVER", "keys"}).out.find("keys:4: after \"i\": line " ), std::string::npos);
    files.writeFile("keys.expected", kept + "More.\n");
    EXPECT_NE(test({"LEVER", "keys"}).out.find("  expected: More.\n  output:   (the transcript ends here)\n"),
              std::string::npos);
}

// A failing run must not become the new reference, so the old text has to survive --update
// unchanged.
TEST_F(WalkthroughTest, UpdateLeavesTheKeptTranscriptOfAFailingTestAlone) {
    files.writeFile("keys", " \ntake coin\n? The coin is gone.\n");
    files.writeFile("keys.expected", "old\n");
    const TestRun run = test({"LEVER", "keys", "--update"});
    EXPECT_EQ(run.status, EXIT_FAULTS);
    EXPECT_NE(run.out.find("keys.expected: not written, since the test fails\n"), std::string::npos) << run.out;
    EXPECT_EQ(files.readFile("keys.expected"), "old\n");
}

TEST_F(WalkthroughTest, EachFileIsJudgedAndOneThatCannotBeReadGivesStatus2) {
    files.writeFile("good", " \ni\n");
    files.writeFile("bad", " \ni\n? nothing of the kind\n");
    // A directory in the place of the kept transcript makes it unreadable, although the KEYS file
    // "folder" itself can be read.
    fs::create_directory(files.directory() / "folder.expected");
    files.writeFile("folder", " \n");
    // "bad" stands after "missing" on purpose: a file that cannot be read must not keep the later
    // ones from being judged. The four files give 1 passed, 1 failed and 2 not read, and the
    // unreadable status outranks that of the failed test.
    const TestRun run = test({"LEVER", "good", "missing", "bad", "folder"});
    EXPECT_EQ(run.status, EXIT_UNREADABLE);
    EXPECT_NE(run.err.find("missing"), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("folder.expected"), std::string::npos) << run.err;
    EXPECT_NE(run.out.find("bad:3: after \"i\""), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("1 passed, 1 failed, 2 not read\n"), std::string::npos) << run.out;

    EXPECT_EQ(test({"LEVER", "good", "bad"}).status, EXIT_FAULTS);
    EXPECT_EQ(test({"LEVER", "good"}).status, EXIT_OK);
    EXPECT_EQ(test({"NOTHING", "good"}).status, EXIT_UNREADABLE);
    EXPECT_EQ(test({"LEVER"}).status, EXIT_UNREADABLE) << "no KEYS file";
    EXPECT_EQ(test({"LEVER", "good", "--fast"}).status, EXIT_UNREADABLE);
}

// The play has a folder of its own: what a walkthrough saves stays there.
TEST_F(WalkthroughTest, ASaveFileNeverLandsBesideTheAdventure) {
    files.writeFile("keys", " \nsave\ngame1\n");
    // Counted after the KEYS file is written, so that file is not taken for a new one. The count
    // covers the folder's direct entries only.
    const auto before = std::distance(fs::directory_iterator(files.directory()), fs::directory_iterator());
    EXPECT_EQ(test({"LEVER", "keys"}).status, EXIT_OK);
    EXPECT_EQ(std::distance(fs::directory_iterator(files.directory()), fs::directory_iterator()), before);
}

// The demo's walkthrough, as quorvan plays it (its name line is passed over
// by the wait for the space bar), against the transcript kept for quorvan.
class DemoWalkthrough : public WalkthroughTest {
protected:
    // Replaces the base class's SetUp without calling it, so only DEMO exists in the folder, not
    // LEVER.
    void SetUp() override {
        std::ifstream source(std::string(QUORVAN_SOURCE_DIR) + "/examples/demo.qdb", std::ios::binary);
        addDatabase(std::string(std::istreambuf_iterator<char>(source), {}), "DEMO");
        for (const char* name : {"walkthrough.txt", "walkthrough.transcript"}) {
            std::ifstream in(std::string(QUORVAN_SOURCE_DIR) + "/examples/demo-" + name, std::ios::binary);
            std::string text(std::istreambuf_iterator<char>(in), {});
            if (std::string(name) == "walkthrough.transcript") {
                // The demo's transcript shows the name after the prompt, whereas the command
                // leaves it out of what it compares, so it is removed here. If the prompt's text
                // is not found, replace throws and the test fails at once.
                const std::string typed = "\nAdventure name DEMO\n";
                text.replace(text.find(typed), typed.size(), "\nAdventure name\n");
                transcript = text;
                files.writeFile("walkthrough.expected", text);
            } else {
                files.writeFile("walkthrough", text);
            }
        }
    }
    // The text after that removal, from which the test makes its changed version and works out the
    // line number.
    std::string transcript;
};

TEST_F(DemoWalkthrough, PassesAndAChangedLineIsReportedWithTheCommandThatMadeIt) {
    TestRun run = test({"DEMO", "walkthrough"});
    ASSERT_EQ(run.status, EXIT_OK) << run.out << run.err;

    const std::string said = ">take hook\nThe hook taken.\n";
    const std::size_t at = transcript.find(said);
    ASSERT_NE(at, std::string::npos) << transcript;
    std::string changed = transcript;
    changed.replace(at + said.find("The"), 3, "Your");
    files.writeFile("walkthrough.expected", changed);
    run = test({"DEMO", "walkthrough"});
    EXPECT_EQ(run.status, EXIT_FAULTS);
    const auto line = std::count(transcript.begin(), transcript.begin() + static_cast<long>(at), '\n') + 2;
    // The 9 is the place of "take hook" in the demo's walkthrough, so adding or removing lines
    // above it there changes this number.
    EXPECT_EQ(run.out, "walkthrough:9: after \"take hook\": line " + std::to_string(line) +
                           " differs from walkthrough.expected\n"
                           "  expected: Your hook taken.\n"
                           "  output:   The hook taken.\n"
                           "0 passed, 1 failed\n");
}

// The guide's walkthrough test of the Cottage passes, and with more oil in
// the lamp fails as the guide shows.
TEST_F(WalkthroughTest, TheGuidesExampleIsARealRun) {
    const std::string cottage = guideBlock("cottage.qdb");
    addDatabase(cottage, "COTTAGE");
    files.writeFile("cottage.test", guideBlock("cottage.test"));
    TestRun run = test({"COTTAGE", "cottage.test", "--update"});
    // Has to succeed before going on: the transcript written here from the unchanged game is what
    // the run with more oil is compared with.
    ASSERT_EQ(run.out, "cottage.test.expected: written\n1 passed, 0 failed\n") << run.err;

    std::string moreOil = cottage;
    const std::string oil = "set-counter oil 6";
    ASSERT_NE(moreOil.find(oil), std::string::npos);
    moreOil.replace(moreOil.find(oil), oil.size(), "set-counter oil 9");
    addDatabase(moreOil, "COTTAGE");
    run = test({"COTTAGE", "cottage.test"});
    EXPECT_EQ(run.status, EXIT_FAULTS);
    EXPECT_EQ(run.out, guideBlock("test.out"));
}

}  // namespace
}  // namespace quorvan::qdb::testing
