// qdb trace on the real engine: the line of each program run, the clauses
// that held or acted, every kind of change to the World, and the transcript
// it is written among.
#include <fcntl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>

#include "QdbTestSupport.h"
#include "app/App.h"
#include "commands/Commands.h"
#include "commands/TraceCommand.h"
#include "common/Words.h"
#include "displays/StreamTerminal.h"
#include "support/GameHarness.h"
#include "trace/TraceOutput.h"

namespace quorvan::qdb::testing {
namespace {

using quorvan::testing::GameHarness;

// Every kind of change in one program; an auto action that acts in a clause
// that fails; a noun that names an object, for the built-in take.
const char* const VAULT = R"(verb take get
verb drop
verb go
verb pull
verb sleep
verb kick
noun lever
noun coin -> coin
counter pulls
flag pulled
room hall "Hall"
  north vault
  text "A hall.\n"
room vault "Vault"
  south hall
  text "A vault.\n"
object coin "a coin"
  at hall
  weight 3
  points 2
  text "A coin."
object lamp "a lamp"
  at carried
  weight 4
  text "A lamp."
message creak "Creak.\n"
message bye "Good night.\n"
action pull lever
  in-room vault: print creak, end
  add-counter pulls 1, set-flag pulled, move coin carried, add-score 10, add-health -5, light-off,
    go-to vault, print creak, end
action sleep: print bye, game-over, end
auto tick
  add-counter pulls 2, flag pulled, not lit: clear-flag pulled
)";

struct TraceRun {
    int status = 0;
    std::string out;
    std::string err;
    std::string traceFile;  // what -o wrote
};

// The lines of a run's output that carry the trace mark, without it.
std::vector<std::string> traceLines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    const std::string mark = std::string(TRACE_MARK) + " ";
    for (std::string line; std::getline(in, line);) {
        if (line.rfind(mark, 0) == 0) lines.push_back(line.substr(mark.size()));
    }
    return lines;
}

// The lines of a trace from the one starting with first up to (not including)
// the next program line (one that starts without indent) or the end.
std::vector<std::string> programAt(const std::vector<std::string>& lines, const std::string& first) {
    std::vector<std::string> program;
    for (const std::string& line : lines) {
        if (program.empty() && line != first) continue;
        if (!program.empty() && line[0] != ' ') break;
        program.push_back(line);
    }
    return program;
}

// Today's lines alone: the clauses that held or did something, by names.
const std::vector<std::string> QUIET = {"NAME", "--source", "SOURCE", "--quiet"};

class Trace : public ::testing::Test {
protected:
    // The source is written as name.qdb in lower case.
    void addDatabase(const char* source, const std::string& name = "VAULT") {
        const Image image = buildOk(source);
        files.writeFile(name + ".DAT", dataFileBytes(image));
        files.writeFile(name + ".REF", image.textFile);
        source_ = lowerCase(name) + ".qdb";
        files.writeFile(source_, source);
        name_ = name;
    }

    // Plays keys (a walkthrough: name line, space bar line, commands) with
    // the arguments after "trace", where NAME (the database added last),
    // SOURCE and OUT stand for the files in the test's folder.
    TraceRun trace(const std::string& keys, std::vector<std::string> args = {"NAME", "--source", "SOURCE"}) {
        for (std::string& arg : args) {
            if (arg == "NAME") arg = (files.directory() / name_).string();
            if (arg == "SOURCE") arg = (files.directory() / source_).string();
            if (arg == "OUT") arg = (files.directory() / "trace.txt").string();
        }
        args.insert(args.begin(), "trace");
        files.writeFile("keys", keys);
        TraceRun run;
        std::ostringstream out;
        std::ostringstream err;
        const auto request = parseTraceArguments(args);
        if (!request) {
            run.status = runCommand(args, out, err);
        } else {
            const int fd = open((files.directory() / "keys").c_str(), O_RDONLY);
            run.status = runTrace(*request, fd, out, err);
            close(fd);
        }
        // Places in the source as a trace run in the test's folder gives them.
        run.out = withoutFolder(out.str());
        run.err = err.str();
        if (files.fileExists("trace.txt")) run.traceFile = withoutFolder(files.readFile("trace.txt"));
        return run;
    }

    std::string withoutFolder(std::string text) const {
        const std::string folder = files.directory().string() + "/";
        for (auto at = text.find(folder); at != std::string::npos; at = text.find(folder, at)) text.erase(at, folder.size());
        return text;
    }

    GameHarness files;  // only for its folder
    std::string name_ = "VAULT";
    std::string source_ = "vault.qdb";
};

TEST_F(Trace, AnActionEntryShowsTheClauseThatHeldAndEveryKindOfChange) {
    addDatabase(VAULT);
    const TraceRun run = trace("VAULT\n \npull lever\n", QUIET);
    ASSERT_EQ(run.status, EXIT_OK) << run.err;
    EXPECT_EQ(run.err, "");
    const std::vector<std::string> expected = {
        "action pull lever",
        "  held: add-counter pulls 1, set-flag pulled, move coin carried, add-score 10, add-health -5, light-off, "
        "go-to vault, print creak, end",
        "    player: hall -> vault",
        "    object coin: hall -> carried",
        "    counter pulls: 2 -> 3",
        "    flag pulled: clear -> set",
        "    score: 0 -> 10",
        "    load: 4 -> 7",
        "    health: 100 -> 95",
        "    light: on -> off",
    };
    // The first clause failed and did nothing: quiet, it is not shown.
    EXPECT_EQ(programAt(traceLines(run.out), "action pull lever"), expected) << run.out;
}

TEST_F(Trace, AnAutoActionRunsEveryTurnAndAClauseThatFailedIsShownForWhatItDid) {
    addDatabase(VAULT);
    const TraceRun run = trace("VAULT\n \npull lever\n", QUIET);
    ASSERT_EQ(run.status, EXIT_OK) << run.err;
    const std::vector<std::string> lines = traceLines(run.out);
    // Before the first command: the flag is clear, so the clause fails after
    // its counter was raised. After the lever: it holds.
    EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + 3),
              (std::vector<std::string>{"auto 1 tick", "  failed: add-counter pulls 2, flag pulled, not lit: clear-flag pulled",
                                        "    counter pulls: 0 -> 2"}))
        << run.out;
    EXPECT_EQ(std::vector<std::string>(lines.end() - 4, lines.end()),
              (std::vector<std::string>{"auto 1 tick", "  held: add-counter pulls 2, flag pulled, not lit: clear-flag pulled",
                                        "    counter pulls: 3 -> 5", "    flag pulled: set -> clear"}))
        << run.out;
}

TEST_F(Trace, ABuiltInCommandsChangesComeBeforeTheRoomIsDescribedWithoutTheMove) {
    addDatabase(VAULT);
    const TraceRun run = trace("VAULT\n \ntake coin\nn\n");
    ASSERT_EQ(run.status, EXIT_OK) << run.err;
    EXPECT_NE(run.out.find(">take coin\nThe coin taken.\n"
                           "¦ built-in command\n"
                           "¦     object coin: hall -> carried\n"
                           "¦     score: 0 -> 2\n"
                           "¦     load: 4 -> 7\n"
                           "¦ auto 1 tick\n"),
              std::string::npos)
        << run.out;
    EXPECT_NE(run.out.find(">n\n¦ built-in command\n¦     player: hall -> vault\nVault\n"), std::string::npos) << run.out;
}

TEST_F(Trace, WithoutASourceEverythingIsNamedByNumber) {
    addDatabase(VAULT);
    const TraceRun run = trace("VAULT\n \npull lever\n", {"NAME", "--quiet"});
    ASSERT_EQ(run.status, EXIT_OK) << run.err;
    const std::vector<std::string> lines = traceLines(run.out);
    const std::vector<std::string> program = programAt(lines, "action verb 4 noun 2 (PULL LEVER)");
    ASSERT_GE(program.size(), 4U) << run.out;
    EXPECT_EQ(program[1], "  held: add-counter 1 1, set-flag 1, move 1 carried, add-score 10, add-health -5, light-off, "
                          "go-to 2, print 1, end");
    EXPECT_EQ(program[2], "    player: room 1 -> room 2");
    EXPECT_EQ(program[3], "    object 1: room 1 -> carried");
    EXPECT_EQ(lines.front(), "auto 1");
}

// The run ends inside a clause: by game over, or by a failure the error trap
// reports (a move cut short of its destination byte).
TEST_F(Trace, AClauseARunStopsInIsShownUpToWhereItStopped) {
    addDatabase(VAULT);
    TraceRun run = trace("VAULT\n \nsleep\n", QUIET);
    ASSERT_EQ(run.status, EXIT_OK) << run.err;
    EXPECT_EQ(programAt(traceLines(run.out), "action sleep"),
              (std::vector<std::string>{"action sleep", "  game over: print bye, game-over"}))
        << run.out;

    const std::string cutShort = std::string(VAULT) + "as-found\naction kick: add-score 1, byte 25\n";
    addDatabase(cutShort.c_str());
    run = trace("VAULT\n \nkick\n\r", QUIET);
    ASSERT_EQ(run.status, EXIT_OK) << run.err;
    EXPECT_EQ(programAt(traceLines(run.out), "action kick"),
              (std::vector<std::string>{"action kick", "  stopped: add-score 1, move 0 (cut short)",
                                        "    score: 0 -> 1"}))
        << run.out;
}

// A world in which every clause of "look" fails, each at another kind of
// test; the first auto action sets it up once.
const char* const TESTS = R"(verb look
verb rub
noun coin -> coin
counter oil
flag shut
flag begun
room hall "Hall"
  text "A hall.\n"
room cellar "Cellar"
  text "A cellar.\n"
object coin "a coin"
  at cellar
  text "A coin."
object lamp "a lamp"
  at carried
  text "A lamp."
message said "Said.\n"
auto start
  not flag begun: set-flag begun, set-counter oil 8, light-off
action rub coin
  noun-carried: print said, end
action look
)";

struct FailedClause {
    const char* clause;    // a clause of "look"
    const char* expected;  // its trace line after the place
};

const std::vector<FailedClause> FAILED_CLAUSES = {
    {"equals oil 3: print said, end", "failed: equals oil 3 (oil is 8)"},
    {"not carried lamp: print said, end", "failed: not carried lamp (lamp is carried)"},
    {"here coin: print said, end", "failed: here coin (coin is in cellar, player is in hall)"},
    {"together coin lamp: print said, end", "failed: together coin lamp (coin is in cellar, lamp is carried)"},
    {"at-least oil 1, flag shut: print said, end", "failed: flag shut (shut is clear)"},
    {"in-room cellar: print said, end", "failed: in-room cellar (player is in hall)"},
    {"lit: print said, end", "failed: lit (light is off)"},
    {"load-over 50: print said, end", "failed: load-over 50 (load is 0)"},
    // Numbers where the source writes numbers, with the names they stand for.
    {"equals 1 3: print said, end", "failed: equals 1 (oil) 3 (oil is 8)"},
    // A clause that acted before its test failed shows what it did too.
    {"add-counter oil 1, equals oil 3: print said, end",
     "failed: equals oil 3 (oil is 9), in: add-counter oil 1, equals oil 3: print said, end"},
    {"print 1, end", "held: print 1 (said), end"},
};

TEST_F(Trace, AClauseThatFailedIsShownByItsFailedTestWithWhatItFoundAtItsPlace) {
    std::string source = TESTS;
    const int firstLine = static_cast<int>(std::count(source.begin(), source.end(), '\n')) + 1;
    for (const FailedClause& c : FAILED_CLAUSES) source += std::string("  ") + c.clause + "\n";
    addDatabase(source.c_str(), "TESTS");
    const TraceRun run = trace("TESTS\n \nlook\n");
    ASSERT_EQ(run.status, EXIT_OK) << run.err;
    std::vector<std::string> expected = {"action look"};
    for (std::size_t i = 0; i < FAILED_CLAUSES.size(); ++i) {
        expected.push_back("  tests.qdb:" + std::to_string(firstLine + static_cast<int>(i)) + ": " +
                           FAILED_CLAUSES[i].expected);
    }
    std::vector<std::string> shown = programAt(traceLines(run.out), "action look");
    std::erase_if(shown, [](const std::string& line) { return line.rfind("    ", 0) == 0; });  // the changes
    EXPECT_EQ(shown, expected) << run.out;
}

TEST_F(Trace, ANounsObjectIsShownByNameOrByNumberWithoutASource) {
    addDatabase(TESTS, "TESTS");
    TraceRun run = trace("TESTS\n \nrub coin\n");
    ASSERT_EQ(run.status, EXIT_OK) << run.err;
    EXPECT_EQ(programAt(traceLines(run.out), "action rub coin"),
              (std::vector<std::string>{"action rub coin", "  tests.qdb:21: failed: noun-carried (noun coin is in cellar)"}))
        << run.out;

    run = trace("TESTS\n \nrub coin\n", {"NAME"});
    EXPECT_EQ(programAt(traceLines(run.out), "action verb 2 noun 2 (RUB COIN)"),
              (std::vector<std::string>{"action verb 2 noun 2 (RUB COIN)", "  failed: noun-carried (noun 1 is in room 2)"}))
        << run.out;
}

// A trace line never shares a line with the transcript: one that comes while
// a line is open (a description without a line end) ends it first.
TEST_F(Trace, TraceLinesStandOnLinesOfTheirOwn) {
    addDatabase(R"(room hall "Hall"
  text "A hall."
auto: add-score 1
)");
    const TraceRun run = trace("VAULT\n \n", {"NAME"});
    EXPECT_NE(run.out.find("Hall\nA hall.\n¦ auto 1\n¦   held: add-score 1\n¦     score: 0 -> 1\n>"), std::string::npos)
        << run.out;
}

// With -o the transcript is exactly what the interpreter writes through the
// plain stream, and the trace file carries each typed line.
TEST_F(Trace, ATraceFileLeavesTheTranscriptAsTheInterpreterWritesIt) {
    addDatabase(VAULT);
    const std::string keys = "VAULT\n \npull lever\ntake coin\n";
    const TraceRun run = trace(keys, {"NAME", "--source", "SOURCE", "-o", "OUT"});
    ASSERT_EQ(run.status, EXIT_OK) << run.err;

    files.writeFile("played", "");
    const int in = open((files.directory() / "keys").c_str(), O_RDONLY);
    const int out = open((files.directory() / "played").c_str(), O_WRONLY);
    {
        StreamTerminal stream(in, out);
        App(stream, files.directory(), &stream).run();
    }
    close(in);
    close(out);
    EXPECT_EQ(run.out, files.readFile("played"));

    const std::vector<std::string> lines = traceLines(run.traceFile);
    const auto command = std::find(lines.begin(), lines.end(), ">pull lever");
    ASSERT_NE(command, lines.end()) << run.traceFile;
    EXPECT_EQ(*(command + 1), "action pull lever");
}

TEST_F(Trace, FaultsOfTheCommandLineTheFilesAndTheSource) {
    addDatabase(VAULT);
    struct Case {
        const char* what;
        std::vector<std::string> args;
        int status;
        const char* err;  // a part of what is reported
    };
    const std::vector<Case> cases = {
        {"no name", {}, EXIT_UNREADABLE, "usage:"},
        {"an option without its value", {"NAME", "-o"}, EXIT_UNREADABLE, "usage:"},
        {"an unknown option", {"NAME", "--fast", "x"}, EXIT_UNREADABLE, "usage:"},
        {"no such database", {"MISSING"}, EXIT_UNREADABLE, "MISSING"},
        {"no such source", {"NAME", "--source", "nothing.qdb"}, EXIT_UNREADABLE, "nothing.qdb: cannot open"},
    };
    for (const Case& c : cases) {
        const TraceRun run = trace("VAULT\n \n", c.args);
        EXPECT_EQ(run.status, c.status) << c.what;
        EXPECT_NE(run.err.find(c.err), std::string::npos) << c.what << ": " << run.err;
        EXPECT_EQ(run.out, "") << c.what;
    }
}

// The trace file may be none of the trace's inputs, under any name.
TEST_F(Trace, ATraceFileThatIsAnInputIsRefused) {
    addDatabase(VAULT);
    const std::string keys = "VAULT\n \npull lever\n";
    for (const std::string input : {"VAULT.DAT", "VAULT.REF", "vault.qdb", "keys"}) {
        SCOPED_TRACE(input);
        const std::string before = input == "keys" ? keys : files.readFile(input);
        const TraceRun run = trace(keys, {"NAME", "--source", "SOURCE", "-o", (files.directory() / input).string()});
        EXPECT_EQ(run.status, EXIT_UNREADABLE);
        EXPECT_NE(run.err.find("itself, an input of this command; nothing was written"), std::string::npos) << run.err;
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(files.readFile(input), before);
    }
}

// A source that gives number 26 to a room on purpose (use-26) builds, and so
// it traces: the names' numbers are those its own build gave them.
TEST_F(Trace, ASourceThatUsesNumber26IsTracedByItsNames) {
    std::string source = "use-26 rooms\nverb jump\n";
    for (int r = 1; r <= 26; ++r) source += "room r" + std::to_string(r) + " \"Room\"\n  text \"A room.\\n\"\n";
    source += "action jump: go-to r26\n";
    addDatabase(source.c_str());
    const TraceRun run = trace("VAULT\n \njump\n");
    ASSERT_EQ(run.status, EXIT_OK) << run.err;
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(programAt(traceLines(run.out), "action jump"),
              (std::vector<std::string>{"action jump", "  vault.qdb:55: held: go-to r26", "    player: r1 -> r26"}))
        << run.out;
}

TEST_F(Trace, ASourceThatDoesNotBuildStopsTheTraceAndAStaleOneIsReported) {
    addDatabase(VAULT);
    files.writeFile("vault.qdb", std::string(VAULT) + "action pull coin: print nothing\n");
    TraceRun run = trace("VAULT\n \n");
    EXPECT_EQ(run.status, EXIT_FAULTS);
    EXPECT_NE(run.err.find("vault.qdb:"), std::string::npos) << run.err;
    EXPECT_EQ(run.out, "");

    files.writeFile("vault.qdb", std::string(VAULT) + "message later \"Later.\\n\"\n");
    run = trace("VAULT\n \n");
    EXPECT_EQ(run.status, EXIT_OK);
    EXPECT_NE(run.err.find("does not build into"), std::string::npos) << run.err;
    EXPECT_NE(run.out.find("¦ auto 1 tick"), std::string::npos);
}

}  // namespace
}  // namespace quorvan::qdb::testing

namespace quorvan::qdb::testing {
namespace {

TEST_F(Trace, TheGuidesExampleIsARealRun) {
    addDatabase(guideBlock("cottage.qdb").c_str(), "COTTAGE");
    const TraceRun run = trace(guideBlock("trace.keys"));
    ASSERT_EQ(run.status, EXIT_OK) << run.err;
    const std::string start = "[Depress space bar to begin play.]\n";
    const auto shown = run.out.find(start);
    ASSERT_NE(shown, std::string::npos) << run.out;
    EXPECT_EQ(run.out.substr(shown + start.size()), guideBlock("trace.out"));
}

// The fault of the guide's "A way that opens later": the shut stair is
// described before the auto action moves the player to the open one.
TEST_F(Trace, TheGuidesHatchShowsWhyTheHookIsMissing) {
    addDatabase(R"(verb take get
verb drop
verb go
verb open
noun hook -> hook
noun hatch
flag hatch-open
room landing "Landing"
  down stair-shut
  text "A landing. A hatch leads down.\n"
room stair-shut "Stair"
  up landing
  text "A narrow stair.\n"
room stair-open "Stair"
  up landing
  down cellar
  text "A narrow stair.\n"
room cellar "Cellar"
  up stair-shut
  text "A cellar.\n"
object hook "a hook"
  at carried
  weight 5
  text "A hook lies here."
message opened "The hatch opens.\n"
action open hatch: in-room landing: set-flag hatch-open, print opened
auto
  in-room stair-shut, flag hatch-open: go-to stair-open
)",
                "HATCH");
    const TraceRun run = trace("HATCH\n \nopen hatch\nd\ndrop hook\nd\nu\n");
    ASSERT_EQ(run.status, EXIT_OK) << run.err;
    EXPECT_NE(run.out.find(guideBlock("hatch.trace")), std::string::npos) << run.out;
}

}  // namespace
}  // namespace quorvan::qdb::testing
