#include "console/StreamTerminal.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>

#include "console/CodePage437.h"
#include "console/SignalWatch.h"
#include "support/ProgramEnd.h"

namespace quorvan {

namespace {

constexpr std::size_t OUTPUT_CHUNK = 64 * 1024;

Key keyOfByte(std::uint8_t byte) {
    if (byte == 127) return Key::character(keys::BACKSPACE);
    if (byte == '\n') return Key::character(keys::ENTER);
    return Key::character(byte);
}

}  // namespace

StreamTerminal::StreamTerminal(int input, int output)
    : input_(input), output_(output), typingShown_(isatty(input) != 0 && isatty(output) != 0) {
    outputBuffer_.reserve(OUTPUT_CHUNK);
}

StreamTerminal::~StreamTerminal() { flush(); }

void StreamTerminal::flush() {
    std::size_t done = 0;
    while (done < outputBuffer_.size() && !outputBroken_) {
        const ssize_t n = write(output_, outputBuffer_.data() + done, outputBuffer_.size() - done);
        if (n > 0) {
            done += static_cast<std::size_t>(n);
        } else if (n < 0 && errno != EINTR) {
            outputBroken_ = true;  // the reader went away; the run goes on without output
        }
    }
    outputBuffer_.clear();
}

void StreamTerminal::append(std::string_view bytes) {
    outputBuffer_.append(bytes);
    if (outputBuffer_.size() >= OUTPUT_CHUNK) flush();
}

// One read of as much input as is there, after the output has gone out.
void StreamTerminal::fill() {
    if (isatty(input_) != 0) writePendingBlanks();  // a player types after the prompt's blank
    flush();
    for (;;) {
        if (signalWatch::terminationRequested()) throw ProgramEnd(ProgramEnd::Reason::SIGNAL);
        pollfd waits[2] = {{input_, POLLIN, 0}, {signalWatch::wakeDescriptor(), POLLIN, 0}};
        const nfds_t count = waits[1].fd >= 0 ? 2 : 1;
        if (poll(waits, count, -1) < 0) {
            if (errno == EINTR) continue;
            throw ProgramEnd(ProgramEnd::Reason::END_OF_INPUT);
        }
        if (count == 2 && waits[1].revents != 0) signalWatch::drainWake();
        if (waits[0].revents == 0) continue;
        const ssize_t n = read(input_, inputBuffer_.data(), inputBuffer_.size());
        if (n > 0) {
            inputNext_ = 0;
            inputEnd_ = static_cast<std::size_t>(n);
            return;
        }
        if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
        throw ProgramEnd(ProgramEnd::Reason::END_OF_INPUT);
    }
}

std::optional<Key> StreamTerminal::readKey(bool) {
    for (;;) {
        if (inputNext_ == inputEnd_) fill();
        const auto byte = static_cast<std::uint8_t>(inputBuffer_[inputNext_++]);
        const bool lineFeedOfPair = byte == '\n' && afterCarriageReturn_;
        afterCarriageReturn_ = byte == '\r';
        if (lineFeedOfPair || byte == 0) continue;  // CR LF is one Enter; a 0 byte is no key
        return keyOfByte(byte);
    }
}

// Blanks wait until something follows them on the line, so that no line
// of the transcript ends in blanks.
void StreamTerminal::transcriptByte(std::uint8_t byte) {
    lineOpen_ = true;
    const std::string_view symbol = codePage437Utf8(byte);
    if (symbol == " ") {
        ++pendingBlanks_;
        return;
    }
    writePendingBlanks();
    append(symbol);
}

void StreamTerminal::writePendingBlanks() {
    outputBuffer_.append(pendingBlanks_, ' ');
    pendingBlanks_ = 0;
}

void StreamTerminal::transcriptLineEnd() {
    pendingBlanks_ = 0;
    append("\n");
    lineOpen_ = false;
}

// On a terminal that runs without curses, the terminal itself has already
// shown the line as it was typed.
void StreamTerminal::transcriptLine(std::string_view typed) {
    if (typingShown_) {
        pendingBlanks_ = 0;
        lineOpen_ = false;
        return;
    }
    for (char c : typed) transcriptByte(static_cast<std::uint8_t>(c));
    transcriptLineEnd();
}

// The bottom row as a line of its own, without its trailing blanks.
void StreamTerminal::appendBottomRow(std::string_view row) {
    const std::size_t last = row.find_last_not_of(' ');
    if (last == std::string_view::npos) return;
    if (lineOpen_) transcriptLineEnd();
    // Not through transcriptLine: on a terminal that one leaves the typed
    // lines to the terminal's echo, but this row is the program's own.
    for (char c : row.substr(0, last + 1)) transcriptByte(static_cast<std::uint8_t>(c));
    transcriptLineEnd();
}

void StreamTerminal::transcriptBottomRow(std::string_view row) { appendBottomRow(row); }

void StreamTerminal::finish(const Screen& screen) {
    if (lineOpen_) transcriptLineEnd();
    appendBottomRow(screen.rowBytes(Screen::ROWS));
    flush();
}

}  // namespace quorvan
