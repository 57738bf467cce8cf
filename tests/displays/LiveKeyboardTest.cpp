// The plain stream with a terminal for its input: a pseudo-terminal stands
// for the player's keyboard and screen, a temporary file for the piped output.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <termios.h>
#include <unistd.h>

#include <cstdio>
#include <memory>
#include <string>

#include "DescriptorText.h"
#include "console/Console.h"
#include "displays/StreamTerminal.h"
#include "support/ProgramEnd.h"

namespace quorvan {
namespace {

class LiveBench {
public:
    LiveBench() : output_(std::tmpfile(), &std::fclose) {
        master_ = posix_openpt(O_RDWR | O_NOCTTY);
        if (master_ < 0 || grantpt(master_) != 0 || unlockpt(master_) != 0) throw std::runtime_error("no pty");
        terminal_ = open(ptsname(master_), O_RDWR | O_NOCTTY);
        if (terminal_ < 0) throw std::runtime_error("no pty");
        stream = std::make_unique<StreamTerminal>(terminal_, fileno(output_.get()));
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

}  // namespace
}  // namespace quorvan
