// qdb's command line as an author meets it: the messages of the usual
// mistakes, the names it accepts, and files that are replaced all or nothing.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "QdbTestSupport.h"
#include "commands/Commands.h"
#include "commands/Program.h"
#include "database/PairReplacement.h"
#include "support/FileIdentity.h"

namespace quorvan::qdb::testing {
namespace {

namespace fs = std::filesystem;

// A folder of its own for each test, removed afterwards; commands run in it.
class CommandTest : public ::testing::Test {
protected:
    // Clears the folder first, since an earlier run with the same process id may have left one
    // behind. The working directory belongs to the whole process, so these tests cannot run in
    // parallel threads; the old one is kept for TearDown.
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("qdb-command-" + std::to_string(::getpid()) + "-" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        previous_ = fs::current_path();
        fs::current_path(dir_);
    }
    // Leaves the folder before removing it, so that the process does not stay in a directory that
    // no longer exists.
    void TearDown() override {
        fs::current_path(previous_);
        fs::remove_all(dir_);
    }

    // Replaces the whole file. The temporary stream closes before the function returns, so a
    // command run next sees all the bytes.
    static void write(const fs::path& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }
    // Gives an empty string for a file that is missing, so a comparison with expected contents
    // fails instead of throwing.
    static std::string read(const fs::path& path) {
        std::ostringstream text;
        text << std::ifstream(path, std::ios::binary).rdbuf();
        return text.str();
    }
    // Clears both streams before the command, so each expectation sees the output of the latest
    // run only.
    int run(std::vector<std::string> args) {
        out_.str("");
        err_.str("");
        return runCommand(args, out_, err_);
    }
    // The names in the folder, sorted: what a command left behind.
    std::vector<std::string> names() const {
        // The iterator leaves out the entries for the folder itself and its parent but not other
        // names with a leading dot, so forgotten temporary and lock files show up. Its order is
        // unspecified, hence the sort, which puts dots before capitals and capitals before small
        // letters.
        std::vector<std::string> found;
        for (const auto& entry : fs::directory_iterator(dir_)) found.push_back(entry.path().filename().string());
        std::sort(found.begin(), found.end());
        return found;
    }

    fs::path dir_, previous_;
    std::ostringstream out_, err_;
};

const std::string ROOM = "room hall \"Hall\"\n  text \"A hall.\"\n";

TEST_F(CommandTest, EachAuthoringMistakeGetsOneExactMessage) {
    struct Case {
        const char* what;
        std::string source;
        std::string messages;
    };
    const Case cases[] = {
        {"a verb word never declared", ROOM + "noun lamp\naction open lamp: light-on\n",
         "a.qdb:4:8: error: no verb has the word OPEN\n"},
        {"a room never declared", ROOM + "object lamp \"a lamp\"\n  at cellar\n  text \"A lamp.\"\n",
         "a.qdb:4:6: error: no room is named 'cellar' (declare it with 'room cellar')\n"},
        {"a token in words, the word after it not reported again",
         ROOM + "verb wave\naction wave: light on, add-score 1\n",
         "a.qdb:4:14: error: unknown token 'light' (did you mean 'light-on'?)\n"},
        {"an unknown token with arguments", ROOM + "verb wave\naction wave: shout hall loudly; light-on\n",
         "a.qdb:4:14: error: unknown token 'shout'\n"},
        {"a property line not indented", ROOM + "object lamp \"a lamp\"\nat hall\n  text \"A lamp.\"\n",
         "a.qdb:4:1: error: 'at' is a property of the room, object or message above: indent its line\n"},
        {"an unknown declaration", ROOM + "chamber vault\n",
         "a.qdb:3:1: error: unknown declaration 'chamber' (known: intro, verb, noun, room, object, message, counter, flag, "
         "start, action, auto)\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        write("a.qdb", c.source);
        EXPECT_EQ(run({"build", "a.qdb"}), EXIT_FAULTS);
        // Compares the whole error output, so a second message that merely follows from the first
        // mistake fails the case.
        EXPECT_EQ(err_.str(), c.messages);
        // The output is named after the source in capitals, a.qdb giving A.DAT; a source with
        // errors must not create it.
        EXPECT_FALSE(fs::exists("A.DAT"));
    }
}

TEST_F(CommandTest, FilesThatCannotBeReadAreNamedWithTheReason) {
    // DIR and ZERO get a text file, so their data file is the only thing wrong. NOSUCH and GONE
    // have neither file in usable form, yet the one message expected names the data file.
    fs::create_directory("DIR.DAT");
    write("DIR.REF", "");
    fs::create_symlink("/dev/zero", "ZERO.DAT");
    write("ZERO.REF", "");
    fs::create_symlink("nothing-here", "GONE.DAT");
    // The second case shows that a source name without an extension gets .qdb, and that the
    // message uses the completed name.
    const struct {
        std::vector<std::string> args;
        std::string message;
    } cases[] = {
        {{"build", "nosuch.qdb"}, "nosuch.qdb: cannot open: No such file or directory\n"},
        {{"build", "nosuch"}, "nosuch.qdb: cannot open: No such file or directory\n"},
        {{"check", "NOSUCH"}, "NOSUCH.DAT: cannot open: No such file or directory\n"},
        {{"dump", "DIR"}, "DIR.DAT: cannot open: not a regular file\n"},
        // An endless device is refused before a byte of it is read.
        {{"check", "ZERO"}, "ZERO.DAT: cannot open: not a regular file\n"},
        {{"check", "GONE"}, "GONE.DAT: cannot open: a symbolic link to nothing\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args[0] + " " + c.args[1]);
        EXPECT_EQ(run(c.args), EXIT_UNREADABLE);
        EXPECT_EQ(err_.str(), c.message);
    }
}

TEST_F(CommandTest, ADataFileOverTheInterpretersBoundIsRefused) {
    { std::ofstream("BIG.DAT").seekp(static_cast<std::streamoff>(64ull << 20) + 1).put('x'); }  // sparse
    // The byte put at offset 67108865 makes the data file 67108866 bytes, two more than the bound
    // of 64 x 1048576 = 67108864. The empty text file is there so that only the size can be the
    // reason.
    write("BIG.REF", "");
    EXPECT_EQ(run({"check", "BIG"}), EXIT_UNREADABLE);
    EXPECT_EQ(err_.str(), "BIG.DAT: cannot read: larger than 67108864 bytes, which no adventure needs\n");
}

TEST_F(CommandTest, NamesWithOrWithoutTheirExtensions) {
    write("tower.qdb", ROOM);
    ASSERT_EQ(run({"build", "tower"}), EXIT_OK) << err_.str();
    // The extension given to -o is taken off and both files of the pair are written under the
    // remaining name.
    ASSERT_EQ(run({"build", "tower.qdb", "-o", "COPY.DAT"}), EXIT_OK) << err_.str();
    EXPECT_TRUE(fs::exists("COPY.DAT") && fs::exists("COPY.REF"));
    // All four spellings lead to the same pair, the last one in small letters, and the output
    // shows the name without its extension.
    for (const char* name : {"TOWER", "TOWER.DAT", "TOWER.REF", "TOWER.dat"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(run({"check", name}), EXIT_OK);
        EXPECT_EQ(out_.str().substr(0, 14), "TOWER: 1 room,");
    }
}

TEST_F(CommandTest, HelpAndVersionGoToStandardOutput) {
    EXPECT_EQ(run({"--help"}), EXIT_OK);
    EXPECT_NE(out_.str().find("usage: qdb build SOURCE"), std::string::npos);
    EXPECT_EQ(err_.str(), "");
    EXPECT_EQ(run({"--version"}), EXIT_OK);
    EXPECT_EQ(out_.str(), "qdb 2.1\n");
    // An unknown command shares its status with unreadable input, and its usage goes to the error
    // stream, unlike the usage that --help asks for.
    EXPECT_EQ(run({"frobnicate"}), EXIT_UNREADABLE);
    EXPECT_NE(err_.str().find("usage:"), std::string::npos);
}

TEST_F(CommandTest, BuildReplacesNeitherFileWhenTheTextFileCannotBeReplaced) {
    write("a.qdb", ROOM);
    ASSERT_EQ(run({"build", "a.qdb"}), EXIT_OK);
    const std::string oldData = read("A.DAT");
    fs::remove("A.REF");
    fs::create_directory("A.REF");  // rename cannot put a file there
    // The exit is what makes the new data file differ: the room's north byte becomes 1. The new
    // text alone would change only the text file, as it still takes one record, and an A.DAT
    // replaced by mistake could go unnoticed.
    write("a.qdb", "room hall \"Hall\"\n  north hall\n  text \"Another hall.\"\n");
    EXPECT_EQ(run({"build", "a.qdb"}), EXIT_UNREADABLE);
    EXPECT_EQ(err_.str(), "A.REF: cannot replace: not a regular file; nothing was written\n");
    EXPECT_EQ(read("A.DAT"), oldData);
    // A.REF is still the directory, and no temporary or lock file of the refused build remains.
    EXPECT_EQ(names(), (std::vector<std::string>{"A.DAT", "A.REF", "a.qdb"}));
}

// A warning is printed by build and by check (of the source or of the
// database) and fails neither, unless --werror asks for it.
TEST_F(CommandTest, WarningsFailOnlyWithWerror) {
    write("a.qdb", ROOM + "message m \"M.\"\n");
    const std::string warning = "a.qdb:3:9: warning: message m is never printed [unused]\n";
    EXPECT_EQ(run({"build", "a.qdb", "--werror"}), EXIT_FAULTS);
    EXPECT_EQ(err_.str(), warning);
    EXPECT_FALSE(fs::exists("A.DAT"));
    EXPECT_EQ(run({"build", "a.qdb"}), EXIT_OK);
    EXPECT_EQ(err_.str(), warning);
    EXPECT_EQ(run({"check", "a.qdb"}), EXIT_OK);
    // Build prints warnings to the error stream, while check prints them to standard output as its
    // findings.
    EXPECT_EQ(out_.str(), warning);
    EXPECT_EQ(run({"check", "--werror", "a.qdb"}), EXIT_FAULTS);
    EXPECT_EQ(run({"check", "A"}), EXIT_OK);
    // Only the first line is compared, because the summary follows it. Read from the database, the
    // message is known by its number; from the source above it was known by its name.
    EXPECT_EQ(out_.str().substr(0, out_.str().find('\n') + 1), "A: warning: message 1: message 1 is never printed [unused]\n");
    EXPECT_EQ(run({"check", "A", "--werror"}), EXIT_FAULTS);
}

// What a killed build leaves: temporary files no writer holds, a link to an
// old file, its lock. The next build removes them, but never a temporary
// file that a live writer holds (locks).
TEST_F(CommandTest, ABuildRemovesWhatAKilledBuildLeftButNotWhatALiveWriterHolds) {
    write("a.qdb", ROOM);
    write(".A.DAT.tmp-Killed", "half");
    write(".A.REF.tmp-Killed", "half");
    write(".A.DAT.qdb-old", "old");
    write(".A.qdb-lock", "");
    write(".A.REF.tmp-Living", "being written");
    // A flock belongs to the open file description, so it holds against the build even though both
    // run in this process. It has to stay open until the build has returned.
    const int living = ::open(".A.REF.tmp-Living", O_RDONLY);
    ASSERT_EQ(::flock(living, LOCK_EX), 0);
    ASSERT_EQ(run({"build", "a.qdb"}), EXIT_OK) << err_.str();
    ::close(living);
    EXPECT_EQ(names(), (std::vector<std::string>{".A.REF.tmp-Living", "A.DAT", "A.REF", "a.qdb"}));
    EXPECT_EQ(run({"check", "A"}), EXIT_OK) << out_.str();
}

// A build killed while it replaced the pair left its mark. The next command
// on the name makes the pair whole and says so: the new pair when both new
// files are there, the old one when one of them is gone.
TEST_F(CommandTest, TheNextCommandMakesWholeAPairThatAKilledBuildLeft) {
    write("a.qdb", ROOM);
    write("b.qdb", ROOM + "room yard \"Yard\"\n  text \"A yard.\"\n");
    // Builds the new pair under another name just to get its bytes, then removes it so that the
    // folder listings below need not include it.
    ASSERT_EQ(run({"build", "b.qdb", "-o", "NEW"}), EXIT_OK);
    const std::string newData = read("NEW.DAT");
    const std::string newText = read("NEW.REF");
    fs::remove("NEW.DAT");
    fs::remove("NEW.REF");
    const std::string stopped = "P: a build was stopped while it replaced P.DAT and P.REF; ";
    const struct {
        const char* what;
        int renamed;    // of the two new files, how many the killed build put in place
        bool textGone;  // the new text file is gone since
        std::string note;
    } cases[] = {
        {"killed before it put either in place", 0, false, stopped + "its new files are now both in place\n"},
        {"killed between the two", 1, false, stopped + "its new files are now both in place\n"},
        {"killed before it removed its mark", 2, false, stopped + "its new files are now both in place\n"},
        {"the new text file gone", 1, true,
         stopped + "the old files are back in place (P.REF: No such file or directory)\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts from a freshly built old pair, whose contents are remembered for the
        // case that goes back to them.
        ASSERT_EQ(run({"build", "a.qdb", "-o", "P"}), EXIT_OK) << err_.str();
        const std::string oldData = read("P.DAT");
        const std::string oldText = read("P.REF");
        write(".P.DAT.tmp-Killed", newData);
        write(".P.REF.tmp-Killed", newText);
        // The identities must be read now, while the new files still have their temporary names;
        // the renames below take those names away.
        const std::vector<PairEntry> entries = {
            {"P.DAT", ".P.DAT.tmp-Killed", true, *identityOf(fs::path(".P.DAT.tmp-Killed"))},
            {"P.REF", ".P.REF.tmp-Killed", true, *identityOf(fs::path(".P.REF.tmp-Killed"))},
        };
        const int folder = ::open(".", O_PATH | O_DIRECTORY);
        // The mark goes in before any rename, the order in which a build would be stopped part
        // way. The cases then differ in how many of the renames were done.
        ASSERT_EQ(placePairMark(folder, "P", entries), 0);
        ::close(folder);
        // This overwrites the old P.DAT, and the test puts no copy of it in the folder. The last
        // case still expects the old contents to come back.
        if (c.renamed >= 1) fs::rename(".P.DAT.tmp-Killed", "P.DAT");
        if (c.renamed >= 2) fs::rename(".P.REF.tmp-Killed", "P.REF");
        if (c.textGone) fs::remove(".P.REF.tmp-Killed");

        // The repair is not a fault: check goes on with the whole pair and succeeds, and the note
        // goes to the error stream.
        EXPECT_EQ(run({"check", "P"}), EXIT_OK) << out_.str();
        EXPECT_EQ(err_.str(), c.note);
        // A missing new text file must bring back both old files, even though the new P.DAT was
        // already in place; a mix of the two pairs is never accepted.
        const bool completed = !c.textGone;
        EXPECT_EQ(read("P.DAT"), completed ? newData : oldData);
        EXPECT_EQ(read("P.REF"), completed ? newText : oldText);
        // After either outcome the temporary files, the mark and whatever else served the repair
        // must be gone.
        EXPECT_EQ(names(), (std::vector<std::string>{"P.DAT", "P.REF", "a.qdb", "b.qdb"}));
        EXPECT_EQ(run({"check", "P"}), EXIT_OK);
        EXPECT_EQ(err_.str(), "");  // said once
        fs::remove("P.DAT");
        fs::remove("P.REF");
    }
}

// An output that is one of the command's own inputs, under any name, is
// refused before anything is written.
TEST_F(CommandTest, AnOutputThatIsAnInputIsRefused) {
    write("a.qdb", ROOM);
    ASSERT_EQ(run({"build", "a.qdb"}), EXIT_OK);
    write("S.DAT", ROOM);  // a source named as a data file
    // A hard link and a symbolic link give an input a second name, so comparing paths would miss
    // them; the refusal has to recognise the file itself.
    fs::create_hard_link("a.qdb", "LINK.DAT");
    fs::create_symlink("A.DAT", "alias.qdb");
    const std::vector<std::string> files = {"A.DAT", "A.REF", "S.DAT", "a.qdb"};
    std::vector<std::string> before;
    for (const std::string& name : files) before.push_back(read(name));
    // Each message begins with the output as the command would name it, followed by the input it
    // turns out to be. A dump reads both files of the pair, so either of them is refused as its
    // output.
    const struct {
        std::vector<std::string> args;
        std::string message;
    } cases[] = {
        {{"build", "S.DAT"}, "S.DAT: is S.DAT itself"},
        {{"build", "a.qdb", "-o", "LINK"}, "LINK.DAT: is a.qdb itself"},
        {{"dump", "A", "-o", "A.DAT"}, "A.DAT: is A.DAT itself"},
        {{"dump", "A", "-o", "./A.REF"}, "./A.REF: is A.REF itself"},
        {{"dump", "A", "-o", "alias.qdb"}, "alias.qdb: is A.DAT itself"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args[0] + " " + c.args.back());
        EXPECT_EQ(run(c.args), EXIT_UNREADABLE);
        EXPECT_EQ(err_.str(), c.message + ", an input of this command; nothing was written\n");
        // Contents are compared after each case, since a refusal that came after the file was
        // opened for writing would already have emptied it.
        for (std::size_t i = 0; i < files.size(); ++i) EXPECT_EQ(read(files[i]), before[i]) << files[i];
    }
}

// Output that cannot be written (/dev/full: a full disk) is a message naming
// the reason and status 2, whatever the command found.
TEST_F(CommandTest, OutputThatCannotBeWrittenIsAFailure) {
    write("a.qdb", ROOM);
    ASSERT_EQ(run({"build", "a.qdb"}), EXIT_OK);
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"check", "A"}, {"dump", "A"}, {"--help"}}) {
        SCOPED_TRACE(args[0]);
        std::ostringstream err;
        // Uses a real descriptor through runProgram, because the string streams of run() cannot
        // fail like a full disk. Writing to /dev/full always fails with "No space left on device".
        EXPECT_EQ(runProgram(args, ::open("/dev/full", O_WRONLY), err), EXIT_UNREADABLE);
        EXPECT_NE(err.str().find("qdb: standard output: cannot write: No space left on device\n"), std::string::npos)
            << err.str();
    }
    std::ostringstream err;
    // The counterpart with a file that can be written: the status is that of the command again,
    // and the output has arrived by the time runProgram returns.
    EXPECT_EQ(runProgram({"check", "A"}, ::open("out", O_WRONLY | O_CREAT, 0644), err), EXIT_OK);
    EXPECT_EQ(read("out").substr(0, 10), "A: 1 room,");
}

TEST_F(CommandTest, DumpToAFileKeepsTheOldFileWhenTheDumpFails) {
    write("a.qdb", ROOM);
    ASSERT_EQ(run({"build", "a.qdb"}), EXIT_OK);
    write("kept.qdb", "earlier source\n");
    // The first 100 bytes end inside the verb table, which begins at offset 5 behind the empty
    // introduction, so the load fails early.
    write("BROKEN.DAT", read("A.DAT").substr(0, 100));
    write("BROKEN.REF", read("A.REF"));
    EXPECT_EQ(run({"dump", "BROKEN", "-o", "kept.qdb"}), EXIT_FAULTS);
    // rfind with position 0 finds the text only at the very start, so this tests how the message
    // begins and leaves the reason after it open.
    EXPECT_EQ(err_.str().rfind("BROKEN: the database does not load: ", 0), 0u) << err_.str();
    EXPECT_EQ(read("kept.qdb"), "earlier source\n");
    ASSERT_EQ(run({"dump", "A", "-o", "kept.qdb"}), EXIT_OK) << err_.str();
    EXPECT_NE(read("kept.qdb").find("room hall \"Hall\""), std::string::npos);
    // Neither the failed dump nor the successful one may leave a temporary file next to its
    // output.
    EXPECT_EQ(names(), (std::vector<std::string>{"A.DAT", "A.REF", "BROKEN.DAT", "BROKEN.REF", "a.qdb", "kept.qdb"}));
}

}  // namespace
}  // namespace quorvan::qdb::testing
