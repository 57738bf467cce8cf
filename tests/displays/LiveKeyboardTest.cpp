// The plain stream with a terminal for its input: a pseudo-terminal stands
// for the player's keyboard and screen, a temporary file for the piped output.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <termios.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "DescriptorText.h"
#include "console/Console.h"
#include "displays/StreamTerminal.h"
#include "support/ProgramEnd.h"

namespace quorvan {
namespace {

// Keys typed ahead, handed over in the reads given: each read gets the next
// part, whether or not it waits; after the last, the input has ended.
class ScriptedReads : public StreamInput {
public:
    explicit ScriptedReads(std::vector<std::string> parts) : parts_(std::move(parts)) {}
    std::size_t read(std::span<char> buffer, bool wait) override {
        if (next_ == parts_.size()) {
            if (wait) throw ProgramEnd(ProgramEnd::Reason::END_OF_INPUT);
            return 0;
        }
        const std::string& part = parts_[next_++];
        std::memcpy(buffer.data(), part.data(), part.size());
        return part.size();
    }

private:
    std::vector<std::string> parts_;
    std::size_t next_ = 0;
};

class LiveBench {
public:
    // With reads given, the keys come from them rather than from the terminal.
    explicit LiveBench(std::unique_ptr<StreamInput> reads = nullptr) : output_(std::tmpfile(), &std::fclose) {
        master_ = posix_openpt(O_RDWR | O_NOCTTY);
        if (master_ < 0 || grantpt(master_) != 0 || unlockpt(master_) != 0) throw std::runtime_error("no pty");
        terminal_ = open(ptsname(master_), O_RDWR | O_NOCTTY);
        if (terminal_ < 0) throw std::runtime_error("no pty");
        stream = std::make_unique<StreamTerminal>(terminal_, fileno(output_.get()), std::move(reads));
        console = std::make_unique<Console>(*stream);
        console->transcript().subscribe(*stream);
    }
    ~LiveBench() {
        console.reset();
        stream.reset();
        close(terminal_);
        close(master_);
    }

    void type(std::string_view keys) const { ASSERT_EQ(write(master_, keys.data(), keys.size()), ssize_t(keys.size())); }

    // What the program wrote on the terminal (the echo) since the last call.
    std::string shownOnTerminal() const {
        std::string text;
        char buffer[256];
        pollfd wait{master_, POLLIN, 0};
        while (poll(&wait, 1, 50) > 0) {
            const ssize_t n = read(master_, buffer, sizeof buffer);
            if (n <= 0) break;
            text.append(buffer, static_cast<std::size_t>(n));
        }
        return text;
    }

    std::string output() const { return testing::descriptorText(fileno(output_.get())); }

    termios modes() const {
        termios now{};
        tcgetattr(terminal_, &now);
        return now;
    }

    std::unique_ptr<StreamTerminal> stream;
    std::unique_ptr<Console> console;

private:
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> output_;
    int master_ = -1;
    int terminal_ = -1;
};

TEST(LiveKeyboard, KeysOneAtATimeWithoutTheTerminalsEchoAndModesBackAtTheEnd) {
    LiveBench bench;
    EXPECT_EQ(bench.modes().c_lflag & (ICANON | ECHO), 0u);
    bench.console->finish();
    EXPECT_EQ(bench.modes().c_lflag & (ICANON | ECHO), tcflag_t{ICANON | ECHO});
}

TEST(LiveKeyboard, ASingleKeyWaitDropsTheRestOfItsLine) {
    LiveBench bench;
    bench.type(" x\r");  // typed ahead in one go
    EXPECT_EQ(bench.console->waitKey(), " ");
    bench.type("look\r");
    EXPECT_EQ(bench.console->readLine(">"), "look");
    bench.type("q");  // on its own: the Enter that follows belongs to its line
    EXPECT_EQ(bench.console->waitKey(), "q");
    bench.type("\rgo\r");
    EXPECT_EQ(bench.console->readLine(">"), "go");
    bench.type("\r");
    EXPECT_EQ(bench.console->waitKey(), "\r") << "Enter itself drops nothing";
    bench.type("\rn\r");
    EXPECT_EQ(bench.console->readLine(">"), "") << "nor does it drop the next Enter";
}

TEST(LiveKeyboard, ATypedLineIsEchoedOnTheTerminalRubbedOutAndWrittenOnce) {
    LiveBench bench;
    bench.console->printText("Adventure name ");
    bench.type("CAX\x7fSTLE\r");
    EXPECT_EQ(bench.console->readLine(""), "CASTLE");
    std::string rubOut;
    for (int i = 0; i < 7; ++i) rubOut += "\b \b";
    EXPECT_EQ(bench.shownOnTerminal(), " CAX\b \bSTLE" + rubOut) << "the prompt's blank, the typing, then all rubbed out";
    bench.console->finish();
    EXPECT_EQ(bench.output(), "Adventure name CASTLE\n");
}

TEST(LiveKeyboard, KeySequencesAreDroppedAndCtrlDEndsTheInput) {
    LiveBench bench;
    bench.type("ab\x1b[Dc\x1bOHd\r");
    EXPECT_EQ(bench.console->readLine(">"), "abcd");
    bench.type("\x04");
    try {
        bench.console->readLine(">");
        ADD_FAILURE() << "the input did not end";
    } catch (const ProgramEnd& end) {
        EXPECT_EQ(end.reason(), ProgramEnd::Reason::END_OF_INPUT);
    }
}

// The characters of the keys read until the input ends (single-key waits at
// the calls given), "$" for the end.
std::string keysUntilTheEnd(std::vector<std::string> reads, std::vector<bool> singleKeyAt = {}) {
    LiveBench bench(std::make_unique<ScriptedReads>(std::move(reads)));
    std::string keys;
    try {
        for (std::size_t call = 0; keys.size() < 100; ++call) {
            const bool single = call < singleKeyAt.size() && singleKeyAt[call];
            const auto key = single ? bench.stream->readSingleKey(true) : bench.stream->readKey(true);
            keys += static_cast<char>(key->code);
        }
    } catch (const ProgramEnd&) {
        keys += '$';
    }
    return keys;
}

TEST(LiveKeyboard, ASequenceCutAcrossReadsIsDroppedWhole) {
    const std::pair<std::vector<std::string>, std::string> cases[] = {
        {{"a\x1b[1;", "5Db"}, "ab$"},
        {{"a\x1b[", "Db"}, "ab$"},
        {{"a\x1b", "[A", "b"}, "ab$"},
        {{"a\x1b[1", ";", "5", "Cb"}, "ab$"},
        {{"a\x1bO2Pb"}, "ab$"},         // a sequence with parameters after O
        {{"a\x1b[1;"}, "a$"},            // cut off by the end of the input
        {{"a\x1b[\rb"}, "a\rb$"},        // Enter is no part of a sequence
        {{"a\x1b[1\x04b"}, "a$"},         // nor is Ctrl+D, which still ends the input
        {{"a\x1bxb"}, "a\x1bxb$"},        // Alt+x: Esc and x
    };
    for (const auto& [reads, keys] : cases) EXPECT_EQ(keysUntilTheEnd(reads), keys) << reads[0];
}

TEST(LiveKeyboard, ASingleKeyWaitDropsTheRestOfItsLineWhateverTheReads) {
    EXPECT_EQ(keysUntilTheEnd({" x", "yz", "\rn"}, {true}), " n$");
    EXPECT_EQ(keysUntilTheEnd({" x\r\nn"}, {true}), " n$") << "CR LF ends the line as one Enter";
    EXPECT_EQ(keysUntilTheEnd({" x\x04yz\r"}, {true}), " $") << "Ctrl+D in the line still ends the input";
}

}  // namespace
}  // namespace quorvan
