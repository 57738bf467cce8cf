// The plain stream: keys from the bytes of the input, and the transcript the
// console reports to it.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <memory>
#include <string>
#include <thread>

#include "displays/CodePage437.h"
#include "DescriptorText.h"
#include "console/Console.h"
#include "displays/StreamTerminal.h"
#include "support/ProgramEnd.h"

namespace quorvan {
namespace {

// A stream terminal reading the given bytes through a pipe and writing into
// a temporary file.
class StreamBench {
public:
    explicit StreamBench(std::string input) : output_(std::tmpfile(), &std::fclose) {
        int fds[2];
        if (pipe(fds) != 0) throw std::runtime_error("pipe");
        readEnd_ = fds[0];
        // The input is written from a thread of its own because a pipe holds a limited amount: a
        // long input would block the constructor before anything reads. The thread owns its copy
        // of the bytes and the write end.
        writer_ = std::thread([fd = fds[1], bytes = std::move(input)] {
            std::size_t done = 0;
            while (done < bytes.size()) {
                // A write may take only part of the bytes, so the loop goes on from where the last
                // one stopped.
                const ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
                if (n <= 0) break;
                done += static_cast<std::size_t>(n);
            }
            // Closing the write end is what gives the reader its end of input; without it the
            // tests that expect END_OF_INPUT would wait forever.
            close(fd);
        });
        terminal = std::make_unique<StreamTerminal>(readEnd_, fileno(output_.get()));
        console = std::make_unique<Console>(*terminal);
        console->transcript().subscribe(*terminal);
    }
    ~StreamBench() {
        // The console holds on to the terminal and the terminal reads from the pipe, so they go in
        // that order. The read end closes before the join, since a writer blocked on a full pipe
        // would otherwise keep the join waiting.
        console.reset();
        terminal.reset();
        close(readEnd_);
        writer_.join();
    }

    std::string output() const { return testing::descriptorText(fileno(output_.get())); }

    std::unique_ptr<StreamTerminal> terminal;
    std::unique_ptr<Console> console;

private:
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> output_;
    int readEnd_ = -1;
    std::thread writer_;
};

// Runs the action and hands back the reason carried by its ProgramEnd. If the action returns
// normally the test is marked as failed, and GAME_OVER is only there because something must be
// returned; other exceptions pass through.
ProgramEnd::Reason endReason(const std::function<void()>& action) {
    try {
        action();
    } catch (const ProgramEnd& end) {
        return end.reason();
    }
    ADD_FAILURE() << "the program did not end";
    return ProgramEnd::Reason::GAME_OVER;
}

TEST(StreamKeys, BytesOfTheInput) {
    // The length is given because the bytes include a zero, where a plain literal would be cut off
    // before the z.
    StreamBench bench(std::string("ab\r\ncd\n\re\x08\x7f\x1b\x03\t\xe9\x00z", 17));
    // The 17 bytes make 15 keys: CR LF is one Enter, but LF CR is two; 0x7f becomes backspace (8);
    // the zero byte is dropped. Ctrl+C arrives here as the plain key 3, and only the console's
    // line reading turns it into a break.
    const Key expected[] = {Key::character('a'), Key::character('b'), Key::character(13), Key::character('c'),
                            Key::character('d'), Key::character(13), Key::character(13), Key::character('e'),
                            Key::character(8),   Key::character(8),   Key::character(27), Key::character(3),
                            Key::character(9),   Key::character(0xe9), Key::character('z')};
    bool wait = true;
    for (const Key key : expected) {
        EXPECT_EQ(bench.terminal->readKey(wait), key);
        wait = !wait;  // polling waits for the next byte too
    }
    // At the end of the input even a polling read throws instead of reporting that no key is
    // there.
    EXPECT_EQ(endReason([&] { bench.terminal->readKey(false); }), ProgramEnd::Reason::END_OF_INPUT);
}

TEST(StreamKeys, LongInputArrivesInOrder) {
    std::string input;
    // The repeating alphabet makes a stretch that is lost or out of place show up as a mismatch.
    for (int i = 0; i < 30000; ++i) input.push_back(static_cast<char>('a' + i % 26));
    StreamBench bench(input);
    std::string read;
    for (std::size_t i = 0; i < input.size(); ++i) read.push_back(static_cast<char>(bench.terminal->readKey(true)->code));
    EXPECT_EQ(read, input);
}

TEST(StreamTranscript, PromptsCommandsAndTextInOrder) {
    // The last command has no Enter, so the third readLine takes "go" and then meets the end of
    // the input.
    StreamBench bench("look\r\nn\rgo");
    Console& console = *bench.console;
    console.printText("You are in a hall.", true);
    // Text on row 25 is kept apart from the running transcript; the last state of that row is
    // written by finish().
    console.locate(25, 1, false);
    console.printText("Location:Hall");
    console.locate(2, 1, true);
    EXPECT_EQ(console.readLine(">"), "look");
    // After 71 columns, ten more characters would need 81, so the whole text moves to a new line.
    // The 85 characters below are longer than a line by themselves and are split 80 and 5.
    console.printText(std::string(71, 'x'));
    console.printText("0123456789");  // does not fit: a line end first
    console.printText("", true);
    console.printText(std::string(85, 'y'));  // breaks at the right edge
    console.printText("", true);
    EXPECT_EQ(console.readLine("Save file"), "n");
    // Column 10 is reached with nine blanks, which are written because text follows them.
    console.tabTo(10);
    console.printText("indented");
    const std::string before = "You are in a hall.\n>look\n" + std::string(71, 'x') + "\n0123456789\n" +
                               std::string(80, 'y') + "\n" + std::string(5, 'y') + "\nSave filen\n         indented>";
    EXPECT_EQ(endReason([&] { console.readLine(">"); }), ProgramEnd::Reason::END_OF_INPUT);
    EXPECT_EQ(bench.output(), before) << "flushed before the end; the row-25 text stays out";
    console.finish();
    EXPECT_EQ(bench.output(), before + "go\nLocation:Hall\n")
        << "what was typed, the line closed, then the last status line";
}

TEST(StreamTranscript, EchoAndEditingAreNotRepeated) {
    // In a stream Esc is the key itself, never the start of a key sequence.
    StreamBench bench(std::string("tale") + "\x1b[D" + "\x08\x08ke lamp\r");
    // Esc empties the line, so "tale" is gone; "[D" is then typed as two ordinary characters and
    // removed by the two backspaces, leaving "ke lamp". The transcript gets only the finished
    // line.
    EXPECT_EQ(bench.console->readLine(">"), "ke lamp");
    bench.console->printText("Taken.", true);
    bench.console->finish();
    EXPECT_EQ(bench.output(), ">ke lamp\nTaken.\n");
}

TEST(StreamTranscript, BottomRowShownWhenAKeyIsAwaitedOnIt) {
    StreamBench bench("x \r");
    Console& console = *bench.console;
    console.printText("Welcome.");
    // Starting in column 5 gives the four blanks before the text in the expected output.
    console.locate(25, 5);
    console.printText("[Depress space bar to begin play.]");
    EXPECT_EQ(console.waitKey(), "x");
    EXPECT_EQ(console.waitKey(), " ");  // the same row again is not repeated
    console.clearScreen();
    console.printText("Hall", true);
    console.locate(25, 1);
    console.printText("Press");
    console.locate(3, 1);
    // "Press" is not written at this wait, but it is still on row 25 at finish(), which writes it
    // as the last status line.
    EXPECT_EQ(console.waitKey(), "\r");  // the cursor is not on row 25
    console.finish();
    EXPECT_EQ(bench.output(), "Welcome.\n    [Depress space bar to begin play.]\nHall\nPress\n");
}

TEST(StreamTranscript, OverflowOfTheBottomRowStaysOut) {
    StreamBench bench("");
    Console& console = *bench.console;
    console.setWidth(40);
    console.printText("text", true);
    console.locate(25, 1, false);
    // The formatted text is wider than the 40 columns set above, so it runs over the end of row
    // 25; the part beyond the edge must not reach the transcript either.
    console.printFormatted("Location:\\                     \\ Exits: \\    \\", {"Hall", "NS"});
    console.locate(2, 1, true);
    console.printText("more", true);
    // finish() is not called here, so the status line is missing from the expected output too.
    EXPECT_EQ(endReason([&] { console.waitKey(); }), ProgramEnd::Reason::END_OF_INPUT);
    EXPECT_EQ(bench.output(), "text\nmore\n");
}

TEST(StreamTranscript, ClearingClosesAnOpenLine) {
    StreamBench bench("");
    Console& console = *bench.console;
    console.printText("One moment please...");
    console.clearScreen();
    console.printText("Intro");
    // A printed form feed clears the screen as clearScreen() does, and likewise ends the open
    // "Intro" line.
    console.printText("\f");
    // These control codes leave no trace in the transcript: neither a symbol nor a blank nor a
    // line end.
    console.printText("Hall\x0b\x1c\x1d\x1e\x1f.", true);
    console.finish();
    EXPECT_EQ(bench.output(), "One moment please...\nIntro\nHall.\n");
}

TEST(StreamTranscript, NoLineEndsInBlanks) {
    StreamBench bench("\r  \r");
    Console& console = *bench.console;
    console.printText("Adventure name ");
    // An empty answer ends the line, and the blank after "name" is dropped with it. In the next
    // prompt the blank before ">" stays because ">" follows, while the two blanks typed after it
    // go.
    console.readLine("");
    console.printText("Press ENTER to attempt recovery or ESC to stop run ");
    console.readLine(">");
    // Blanks are only dropped if nothing follows: the three after "b" and the twelve up to column
    // 19 are all written, as "c" comes in column 20.
    console.printText("a  b   ");
    console.tabTo(20);
    console.printText("c", true);
    // Byte 0xff shows as a blank, so this line comes out empty.
    console.printText("\xff\x00 ", true);
    console.finish();
    EXPECT_EQ(bench.output(), "Adventure name\nPress ENTER to attempt recovery or ESC to stop run >\n"
                              "a  b               c\n\n");
}

TEST(StreamTranscript, BreakShowsTheTypedText) {
    StreamBench bench("quit\x03");
    bench.console->printText("Prompt:", true);
    // Ctrl+C ends the reading at once, without Enter; the typed "quit" is still written, followed
    // by the break mark.
    EXPECT_EQ(endReason([&] { bench.console->readLine(">"); }), ProgramEnd::Reason::BREAK);
    bench.console->finish();
    EXPECT_EQ(bench.output(), "Prompt:\n>quit*Break*\n");
}

TEST(StreamTranscript, BytesAsCodePage437InUtf8) {
    StreamBench bench("");
    // The length keeps the zero byte in the text. Printed, it is a blank, and 0x1b is an arrow
    // rather than the start of a terminal sequence.
    bench.console->printText(std::string("\x01\x82\xb3\x7f\xff|\x00|\x1b", 9), true);
    bench.console->finish();
    EXPECT_EQ(bench.output(), "\u263A\u00E9\u2502\u2302 | |\u2190\n");
}

TEST(CodePage437, SymbolsAndLookAlikes) {
    const std::tuple<std::uint8_t, char32_t, char> cases[] = {
        {0, U' ', ' '},        {1, U'\u263A', '@'},    {13, U'\u266A', 'd'},   {65, U'A', 'A'},
        {127, U'\u2302', '^'}, {128, U'\u00C7', 'C'},  {154, U'\u00DC', 'U'},  {176, U'\u2591', '#'},
        {196, U'\u2500', '-'}, {205, U'\u2550', '='},  {219, U'\u2588', '#'},  {224, U'\u03B1', 'a'},
        {227, U'\u03C0', 'p'}, {248, U'\u00B0', 'o'},  {254, U'\u25A0', '#'},  {255, U' ', ' '},
    };
    for (const auto& [byte, symbol, ascii] : cases) {
        EXPECT_EQ(codePage437Symbol(byte), symbol) << int{byte};
        EXPECT_EQ(codePage437Ascii(byte), ascii) << int{byte};
    }
    // The counter is an int because an 8-bit one would wrap from 255 to 0 and the loop would not
    // end. Each of the 256 bytes needs a printable ASCII look-alike, from 32 to 126, and a UTF-8
    // form.
    for (int b = 0; b < 256; ++b) {
        const auto byte = static_cast<std::uint8_t>(b);
        EXPECT_NE(codePage437Ascii(byte), '\0');
        EXPECT_GE(static_cast<unsigned char>(codePage437Ascii(byte)), 32u);
        EXPECT_LT(static_cast<unsigned char>(codePage437Ascii(byte)), 127u);
        EXPECT_FALSE(codePage437Utf8(byte).empty());
    }
}

}  // namespace
}  // namespace quorvan
