#include "displays/StreamTerminal.h"

#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "displays/CodePage437.h"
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

void StreamTerminal::transcriptText(std::string_view bytes) {
    for (char c : bytes) append(codePage437Utf8(static_cast<std::uint8_t>(c)));
}

void StreamTerminal::transcriptLineEnd() { append("\n"); }

// A player at a terminal types after the prompt's last blank.
void StreamTerminal::transcriptTyping(std::string_view shown) {
    if (isatty(input_) == 0 || typing_) return;
    typing_ = true;
    blanksShown_ = std::min(shown.find_first_not_of(' '), shown.size());
    outputBuffer_.append(blanksShown_, ' ');
}

// On a terminal that runs without curses, the terminal itself has already
// shown the line as it was typed, its line end included.
void StreamTerminal::transcriptTyped(std::string_view text, bool entered) {
    const std::size_t shown = std::min(blanksShown_, text.find_first_not_of(' '));
    blanksShown_ = 0;
    typing_ = false;
    if (typingShown_ && entered) return;
    TranscriptReader::transcriptTyped(text.substr(std::min(shown, text.size())), entered);
}

void StreamTerminal::finish(const Screen&) { flush(); }

}  // namespace quorvan
