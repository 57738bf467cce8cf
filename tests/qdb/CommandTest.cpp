// qdb's command line as an author meets it: the messages of the usual
// mistakes, the names it accepts, and files that are replaced all or nothing.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "QdbTestSupport.h"
#include "commands/Commands.h"

namespace quorvan::qdb::testing {
namespace {

namespace fs = std::filesystem;

// A folder of its own for each test, removed afterwards; commands run in it.
class CommandTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("qdb-command-" + std::to_string(::getpid()) + "-" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        previous_ = fs::current_path();
        fs::current_path(dir_);
    }
    void TearDown() override {
        fs::current_path(previous_);
        fs::remove_all(dir_);
    }

    static void write(const fs::path& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }
    static std::string read(const fs::path& path) {
        std::ostringstream text;
        text << std::ifstream(path, std::ios::binary).rdbuf();
        return text.str();
    }
    int run(std::vector<std::string> args) {
        out_.str("");
        err_.str("");
        return runCommand(args, out_, err_);
    }
    // The names in the folder, sorted: what a command left behind.
    std::vector<std::string> names() const {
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
        EXPECT_EQ(err_.str(), c.messages);
        EXPECT_FALSE(fs::exists("A.DAT"));
    }
}

TEST_F(CommandTest, FilesThatCannotBeReadAreNamedWithTheReason) {
    fs::create_directory("DIR.DAT");
    write("DIR.REF", "");
    fs::create_symlink("/dev/zero", "ZERO.DAT");
    write("ZERO.REF", "");
    fs::create_symlink("nothing-here", "GONE.DAT");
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
    write("BIG.REF", "");
    EXPECT_EQ(run({"check", "BIG"}), EXIT_UNREADABLE);
    EXPECT_EQ(err_.str(), "BIG.DAT: cannot read: larger than 67108864 bytes, which no adventure needs\n");
}

TEST_F(CommandTest, NamesWithOrWithoutTheirExtensions) {
    write("tower.qdb", ROOM);
    ASSERT_EQ(run({"build", "tower"}), EXIT_OK) << err_.str();
    ASSERT_EQ(run({"build", "tower.qdb", "-o", "COPY.DAT"}), EXIT_OK) << err_.str();
    EXPECT_TRUE(fs::exists("COPY.DAT") && fs::exists("COPY.REF"));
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
    EXPECT_EQ(run({"frobnicate"}), EXIT_UNREADABLE);
    EXPECT_NE(err_.str().find("usage:"), std::string::npos);
}

TEST_F(CommandTest, BuildReplacesNeitherFileWhenTheTextFileCannotBeReplaced) {
    write("a.qdb", ROOM);
    ASSERT_EQ(run({"build", "a.qdb"}), EXIT_OK);
    const std::string oldData = read("A.DAT");
    fs::remove("A.REF");
    fs::create_directory("A.REF");  // rename cannot put a file there
    write("a.qdb", "room hall \"Hall\"\n  north hall\n  text \"Another hall.\"\n");
    EXPECT_EQ(run({"build", "a.qdb"}), EXIT_UNREADABLE);
    EXPECT_EQ(err_.str(), "A.REF: cannot replace: not a regular file; nothing was written\n");
    EXPECT_EQ(read("A.DAT"), oldData);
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
    EXPECT_EQ(out_.str(), warning);
    EXPECT_EQ(run({"check", "--werror", "a.qdb"}), EXIT_FAULTS);
    EXPECT_EQ(run({"check", "A"}), EXIT_OK);
    EXPECT_EQ(out_.str().substr(0, out_.str().find('\n') + 1), "A: warning: message 1: message 1 is never printed [unused]\n");
    EXPECT_EQ(run({"check", "A", "--werror"}), EXIT_FAULTS);
}

TEST_F(CommandTest, ABuildRemovesWhatAKilledBuildLeft) {
    write("a.qdb", ROOM);
    write("A.DAT.qdb-new", "half");
    write("A.REF.qdb-new", "half");
    write("A.DAT.qdb-old", "old");
    ASSERT_EQ(run({"build", "a.qdb"}), EXIT_OK) << err_.str();
    EXPECT_EQ(names(), (std::vector<std::string>{"A.DAT", "A.REF", "a.qdb"}));
    EXPECT_EQ(run({"check", "A"}), EXIT_OK) << out_.str();
}

TEST_F(CommandTest, DumpToAFileKeepsTheOldFileWhenTheDumpFails) {
    write("a.qdb", ROOM);
    ASSERT_EQ(run({"build", "a.qdb"}), EXIT_OK);
    write("kept.qdb", "earlier source\n");
    write("BROKEN.DAT", read("A.DAT").substr(0, 100));
    write("BROKEN.REF", read("A.REF"));
    EXPECT_EQ(run({"dump", "BROKEN", "-o", "kept.qdb"}), EXIT_FAULTS);
    EXPECT_EQ(err_.str().rfind("BROKEN: the database does not load: ", 0), 0u) << err_.str();
    EXPECT_EQ(read("kept.qdb"), "earlier source\n");
    ASSERT_EQ(run({"dump", "A", "-o", "kept.qdb"}), EXIT_OK) << err_.str();
    EXPECT_NE(read("kept.qdb").find("room hall \"Hall\""), std::string::npos);
    EXPECT_EQ(names(), (std::vector<std::string>{"A.DAT", "A.REF", "BROKEN.DAT", "BROKEN.REF", "a.qdb", "kept.qdb"}));
}

}  // namespace
}  // namespace quorvan::qdb::testing
