// The transcript file of --transcript: the plain stream's bytes, written
// through before every wait for a key, appended to what the file holds; and
// the names it refuses before the game starts.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "DescriptorText.h"
#include "console/Console.h"
#include "displays/MemoryTerminal.h"
#include "displays/StreamTerminal.h"
#include "displays/TranscriptFile.h"
#include "displays/WriteThroughTerminal.h"
#include "support/CaseNames.h"
#include "support/ProgramEnd.h"

namespace quorvan {
namespace {

namespace fs = std::filesystem;

// A fresh folder for one test, removed with its contents when the test leaves its scope, also
// after a failed ASSERT or a skip.
class Folder {
public:
    Folder() {
        std::string pattern = (fs::temp_directory_path() / "quorvan-transcript-XXXXXX").string();
        // mkdtemp replaces the X's in place, so the pattern must be a writable string, and the
        // path is taken from it only afterwards.
        if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp");
        path_ = pattern;
    }
    ~Folder() {
        // A destructor must not throw, so the overloads that report through an error code are
        // used. The owner's rights are added first because entries cannot be removed from a folder
        // without write permission.
        std::error_code ignored;
        fs::permissions(path_, fs::perms::owner_all, fs::perm_options::add, ignored);
        fs::remove_all(path_, ignored);
    }
    fs::path operator/(const std::string& name) const { return path_ / name; }
    const fs::path& path() const { return path_; }

private:
    fs::path path_;
};

// Reads what has reached the file, not what a TranscriptFile still holds back. A file that cannot
// be opened also gives "", so an empty result does not show that the file exists.
std::string contents(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::vector<std::string> entries(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
    // A directory is listed in no particular order; sorting lets two listings be compared.
    std::sort(names.begin(), names.end());
    return names;
}

// A refusal marks the test as failed but does not stop it, and the result is then null. Callers
// therefore follow with ASSERT_TRUE before using the file.
std::unique_ptr<TranscriptFile> openOrFail(const fs::path& path) {
    TranscriptFile::Opened opened = TranscriptFile::open(path);
    EXPECT_TRUE(opened.file) << opened.refusal;
    return std::move(opened.file);
}

// A memory terminal that notes what the transcript file holds each time a
// key is read.
class NotingTerminal : public MemoryTerminal {
public:
    explicit NotingTerminal(fs::path file) : file_(std::move(file)) {}
    std::optional<Key> readKey(bool wait) override {
        // The note is taken before the key is handed over, so it shows what was in the file while
        // the player was still to type. Reads with no key queued are not noted, which gives one
        // entry for each key.
        if (keysWaiting() > 0) seenAtKeys.push_back(contents(file_));
        return MemoryTerminal::readKey(wait);
    }
    std::vector<std::string> seenAtKeys;

private:
    fs::path file_;
};

TEST(TranscriptFile, WhatWasShownIsInTheFileBeforeEachKeyIsRead) {
    Folder folder;
    const fs::path path = folder / "play.txt";
    const std::unique_ptr<TranscriptFile> file = openOrFail(path);
    ASSERT_TRUE(file);
    NotingTerminal display(path);
    // The console reads its keys through this wrapper, which has the file written through before
    // the wait; the text itself reaches the file by the subscription below. Both are needed for
    // the file to be up to date at a prompt.
    WriteThroughTerminal terminal(display, *file);
    Console console(terminal);
    console.transcript().subscribe(*file);
    display.type("go\r");

    console.printText("A hall\x01\xB0.", true);
    EXPECT_EQ(contents(path), "") << "a turn's text waits for the prompt";
    console.readLine(">");
    // Three keys were typed: g, o and Enter. The note at index 2 is from just before Enter, when
    // "go" was typed but not yet entered, so the file still ends at the prompt.
    ASSERT_EQ(display.seenAtKeys.size(), 3u);
    EXPECT_EQ(display.seenAtKeys[0], "A hall☺░.\n>") << "code page 437 in UTF-8, the prompt written through";
    EXPECT_EQ(display.seenAtKeys[2], "A hall☺░.\n>") << "the line is written once, when entered";
    console.locate(25, 1, false);
    console.printText("Location:Hall");
    console.finish();
    EXPECT_EQ(contents(path), "A hall☺░.\n>go\nLocation:Hall\n") << "the last status line at the end";
}

// The same console session through the plain stream and into the file.
TEST(TranscriptFile, HoldsExactlyWhatThePlainStreamWrites) {
    Folder folder;
    const fs::path path = folder / "play.txt";
    const std::unique_ptr<TranscriptFile> file = openOrFail(path);
    ASSERT_TRUE(file);
    int keys[2];
    ASSERT_EQ(pipe(keys), 0);
    // Covers blanks at the end of a command, a rubbed-out letter, an answer of blanks only and a
    // last command without Enter.
    const std::string input = "look  \rn\x08s\r  \rgo";
    // These few bytes fit into the pipe, so they can be written before anyone reads, without a
    // thread. Closing the write end then marks the end of the input.
    ASSERT_EQ(write(keys[1], input.data(), input.size()), static_cast<ssize_t>(input.size()));
    close(keys[1]);
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> output(std::tmpfile(), &std::fclose);
    {
        StreamTerminal stream(keys[0], fileno(output.get()));
        WriteThroughTerminal terminal(stream, *file);
        Console console(terminal);
        // Both receivers listen to the same console, so a difference between the two outputs can
        // only come from how each one writes.
        console.transcript().subscribe(stream);
        console.transcript().subscribe(*file);
        console.printText("You are in a hall.   ", true);
        console.readLine(">");
        console.printText(std::string(85, 'y'), true);
        console.readLine("Save file");
        console.tabTo(10);
        console.printText("indented");
        console.readLine(">");
        console.clearScreen();
        console.locate(25, 1, false);
        console.printText("Location:Hall");
        console.locate(3, 1, true);
        // The last readLine runs out of input after "go". The exception is caught so that finish()
        // still writes the typed text and the status line to both.
        try {
            console.readLine(">");
        } catch (const ProgramEnd&) {
        }
        console.finish();
    }
    close(keys[0]);
    const std::string stream = testing::descriptorText(fileno(output.get()));
    // The status line is written last, so finding it rules out that the comparison below passes on
    // two outputs that are both empty or cut short.
    EXPECT_NE(stream.find("Location:Hall"), std::string::npos) << stream;
    EXPECT_EQ(contents(path), stream);
}

TEST(TranscriptFile, AppendsToWhatTheFileHolds) {
    Folder folder;
    const fs::path path = folder / "play.txt";
    std::ofstream(path) << "an earlier game\n";
    {
        // Nothing is written through in this block; the text reaches the file when the object is
        // destroyed at its end, which is why the contents are checked outside.
        const std::unique_ptr<TranscriptFile> file = openOrFail(path);
        ASSERT_TRUE(file);
        file->transcriptText("Cliff Path");
        file->transcriptLineEnd();
    }
    EXPECT_EQ(contents(path), "an earlier game\nCliff Path\n") << "the rest is written at the end";
}

TEST(TranscriptFile, AFailedWriteIsReportedAndNothingFollowsIt) {
    // On Linux each write to /dev/full fails with "No space left on device", which gives a full
    // disk without filling one.
    const int full = ::open("/dev/full", O_WRONLY);
    if (full < 0) GTEST_SKIP() << "no /dev/full";
    TranscriptFile file(full, "disk.txt");
    file.transcriptText("lost");
    // The text is only collected by transcriptText; the failure comes to light when it is written
    // through.
    file.writeThrough();
    EXPECT_NE(file.failure().find("'disk.txt' is incomplete: No space left on device"), std::string::npos)
        << file.failure();
    // The first failure is kept: later text and another write-through neither replace the message
    // nor add to it.
    const std::string first = file.failure();
    file.transcriptText("more");
    file.writeThrough();
    EXPECT_EQ(file.failure(), first);
}

TEST(TranscriptFile, ANewFileAndALinkToAFileAreTaken) {
    Folder folder;
    {
        const std::unique_ptr<TranscriptFile> file = openOrFail(folder / "new.txt");
        ASSERT_TRUE(file);
        file->transcriptText("x");
    }
    EXPECT_EQ(contents(folder / "new.txt"), "x");
    // The link's target is relative to the folder the link is in. Opening through the link must
    // append to new.txt, so "x" becomes "xy".
    fs::create_symlink("new.txt", folder / "link.txt");
    {
        const std::unique_ptr<TranscriptFile> file = openOrFail(folder / "link.txt");
        ASSERT_TRUE(file);
        file->transcriptText("y");
    }
    EXPECT_EQ(contents(folder / "new.txt"), "xy");
}

struct Refusal {
    std::string what;
    std::string name;  // in the test's folder; "" is the empty name itself
    // Only a part of the refusal, so that the wording around it may change.
    std::string reason;
};

class TranscriptRefusal : public ::testing::TestWithParam<Refusal> {};

TEST_P(TranscriptRefusal, IsRefusedWithItsReasonAndLeavesNothing) {
    Folder folder;
    // One obstacle for each kind of refusal that needs something on disk. The listing is taken
    // after they are made, so that any later difference comes from the attempt to open.
    fs::create_directory(folder / "saves");
    std::ofstream(folder / "notes") << "x";
    ::mkfifo((folder / "pipe").c_str(), 0600);
    fs::create_symlink("nowhere", folder / "dangling");
    const std::vector<std::string> before = entries(folder.path());
    const Refusal& refusal = GetParam();
    fs::path path;
    // An absolute name such as /dev/null is used as it stands. The empty name must stay an empty
    // path, since joining it to the folder would name the folder itself and test another refusal.
    if (!refusal.name.empty()) path = refusal.name[0] == '/' ? fs::path(refusal.name) : folder / refusal.name;

    // A FIFO is never opened: the open would wait for a reader.
    const TranscriptFile::Opened opened = TranscriptFile::open(path);
    EXPECT_FALSE(opened.file);
    EXPECT_NE(opened.refusal.find(refusal.reason), std::string::npos) << opened.refusal;
    if (!refusal.name.empty()) {
        // The refusal quotes the path as it was given; the empty name has nothing to quote.
        EXPECT_NE(opened.refusal.find("'" + path.string() + "'"), std::string::npos) << opened.refusal;
    }
    // Opening a dangling link with permission to create would make the file "nowhere", which this
    // comparison would show.
    EXPECT_EQ(entries(folder.path()), before) << "nothing made, not even a dangling link's target";
}

// No file with one of the three game names exists in the folder, so these are refused for the name
// alone, in upper, mixed or lower case.
INSTANTIATE_TEST_SUITE_P(
    Names, TranscriptRefusal,
    ::testing::Values(Refusal{"a folder", "saves", "it is a folder"},
                      Refusal{"a FIFO", "pipe", "it is not a regular file"},
                      Refusal{"a device", "/dev/null", "it is not a regular file"},
                      Refusal{"a missing folder", "gone/play.txt", "there is no folder"},
                      Refusal{"a file as a folder", "notes/play.txt", "is not a folder"},
                      Refusal{"a link to nothing", "dangling", "it is a link to nothing"},
                      Refusal{"a data file", "DEMO.DAT", "the name is that of a game file"},
                      Refusal{"a text file", "demo.Ref", "the name is that of a game file"},
                      Refusal{"a save file", "game1.sav", "the name is that of a game file"},
                      Refusal{"no name", "", "--transcript needs the name of a file"}),
    testing::NameByWhat{});

// Root passes every permission, but not an immutable file.
TEST(TranscriptRefusal, AFileWithoutPermissionIsRefused) {
    Folder folder;
    const fs::path path = folder / "kept.txt";
    std::ofstream(path) << "kept\n";
    int locked = -1;
    if (geteuid() == 0) {
        locked = ::open(path.c_str(), O_RDONLY);
        int flags = 0;
        // The comma expression adds the immutable flag to those just read and then sets them; it
        // runs only if the file was opened and its flags could be read. From here on, locked >= 0
        // means that the flag is set.
        if (locked < 0 || ioctl(locked, FS_IOC_GETFLAGS, &flags) != 0 ||
            (flags |= FS_IMMUTABLE_FL, ioctl(locked, FS_IOC_SETFLAGS, &flags) != 0)) {
            if (locked >= 0) close(locked);
            GTEST_SKIP() << "running as root on a file system without immutable files";
        }
    } else {
        // For other users, leaving only the owner's read permission is enough: opening to write
        // fails, yet contents() can still read the file.
        fs::permissions(path, fs::perms::owner_read);
    }
    const TranscriptFile::Opened opened = TranscriptFile::open(path);
    // The flag is taken off before the checks, because an immutable file cannot be deleted, even
    // by root, and the folder would be left behind.
    if (locked >= 0) {
        int flags = 0;
        ioctl(locked, FS_IOC_GETFLAGS, &flags);
        flags &= ~FS_IMMUTABLE_FL;
        ioctl(locked, FS_IOC_SETFLAGS, &flags);
        close(locked);
    }
    EXPECT_FALSE(opened.file);
    // Missing write permission gives the first message, the immutable flag the second.
    const bool said = opened.refusal.find("Permission denied") != std::string::npos ||
                      opened.refusal.find("Operation not permitted") != std::string::npos;
    EXPECT_TRUE(said) << opened.refusal;
    EXPECT_EQ(contents(path), "kept\n");
}

}  // namespace
}  // namespace quorvan
