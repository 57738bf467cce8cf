#include "displays/StreamTerminal.h"

#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

#include "displays/CodePage437.h"
#include "displays/SignalWatch.h"
#include "support/ProgramEnd.h"
#include "support/WriteAll.h"

namespace quorvan {

namespace {

constexpr std::size_t OUTPUT_CHUNK = 64 * 1024;

Key keyOfByte(std::uint8_t byte) {
    if (byte == 127) return Key::character(keys::BACKSPACE);
    if (byte == '\n') return Key::character(keys::ENTER);
    return Key::character(byte);
}

// The input descriptor, watched together with the signals that end the run.
class DescriptorInput : public StreamInput {
public:
    explicit DescriptorInput(int input) : input_(input) {}

    std::size_t read(std::span<char> buffer, bool wait) override {
        return wait ? readWaiting(buffer) : readWhatHasCome(buffer);
    }

private:
    std::size_t readWaiting(std::span<char> buffer) const {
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
            const ssize_t n = ::read(input_, buffer.data(), buffer.size());
            if (n > 0) return static_cast<std::size_t>(n);
            if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
            throw ProgramEnd(ProgramEnd::Reason::END_OF_INPUT);
        }
    }

    std::size_t readWhatHasCome(std::span<char> buffer) const {
        pollfd wait{input_, POLLIN, 0};
        if (poll(&wait, 1, 0) <= 0 || (wait.revents & POLLIN) == 0) return 0;
        const ssize_t n = ::read(input_, buffer.data(), buffer.size());
        return n > 0 ? static_cast<std::size_t>(n) : 0;
    }

    int input_;
};

}  // namespace

std::unique_ptr<StreamInput> descriptorInput(int input) { return std::make_unique<DescriptorInput>(input); }

StreamTerminal::StreamTerminal(int input, int output, std::unique_ptr<StreamInput> bytes)
    : output_(output), bytes_(std::move(bytes)) {
    if (!bytes_) bytes_ = descriptorInput(input);
    outputBuffer_.reserve(OUTPUT_CHUNK);
    termios modes{};
    if (isatty(input) != 0 && tcgetattr(input, &modes) == 0) live_ = std::make_unique<LiveKeyboard>(input, output, modes);
}

StreamTerminal::~StreamTerminal() { flush(); }

// A reader that went away gets nothing more; the run goes on without output.
void StreamTerminal::flush() {
    if (!outputBroken_ && writeAll(output_, outputBuffer_) != 0) outputBroken_ = true;
    outputBuffer_.clear();
}

void StreamTerminal::append(std::string_view bytes) {
    outputBuffer_.append(bytes);
    if (outputBuffer_.size() >= OUTPUT_CHUNK) flush();
}

// One read of as much input as is there, after the output has gone out.
void StreamTerminal::fill() {
    flush();
    const std::size_t n = bytes_->read(inputBuffer_, true);
    if (n == 0) throw ProgramEnd(ProgramEnd::Reason::END_OF_INPUT);
    inputNext_ = 0;
    inputEnd_ = n;
}

std::optional<Key> StreamTerminal::readKey(bool) {
    for (;;) {
        if (inputNext_ == inputEnd_) fill();
        const auto byte = static_cast<std::uint8_t>(inputBuffer_[inputNext_++]);
        const bool lineFeedOfPair = byte == '\n' && afterCarriageReturn_;
        afterCarriageReturn_ = byte == '\r';
        if (lineFeedOfPair || byte == 0) continue;  // CR LF is one Enter; a 0 byte is no key
        if (live_) {
            const bool enter = byte == '\n' || byte == '\r';
            if (std::exchange(dropEnter_, false) && enter) continue;
            if (byte == live_->endOfInputByte()) throw ProgramEnd(ProgramEnd::Reason::END_OF_INPUT);
            if (byte == keys::ESC && skipKeySequence()) continue;
        }
        return keyOfByte(byte);
    }
}

// A cursor or function key sends Esc and more at once, which no one types
// that fast: the keys of the stream have no use for it, so it is dropped
// whole (a lone Esc stays Esc). A sequence cut across reads goes on into
// what has come since; a byte that cannot be part of it (Enter, say) is a
// key of its own. True when one was dropped.
bool StreamTerminal::skipKeySequence() {
    if (inputNext_ == inputEnd_ && !fillWithoutWaiting()) return false;
    const char introducer = inputBuffer_[inputNext_];
    if (introducer != '[' && introducer != 'O') return false;
    ++inputNext_;
    for (;;) {
        if (inputNext_ == inputEnd_ && !fillWithoutWaiting()) return true;
        const auto c = static_cast<std::uint8_t>(inputBuffer_[inputNext_]);
        if (c >= 0x20 && c <= 0x3F) {  // parameters and intermediates
            ++inputNext_;
            continue;
        }
        if (c >= 0x40 && c <= 0x7E) ++inputNext_;  // the final byte
        return true;
    }
}

std::optional<Key> StreamTerminal::readSingleKey(bool wait) {
    const std::optional<Key> key = readKey(wait);
    if (live_ && key && key->code != keys::ENTER) dropRestOfLine();
    return key;
}

// A player answers a single-key prompt as a line (the space bar, then
// Enter): what else of that line has come is dropped, and the Enter that
// ends it when it is the next key. Ctrl+D in it still ends the input.
void StreamTerminal::dropRestOfLine() {
    for (;;) {
        if (inputNext_ == inputEnd_ && !fillWithoutWaiting()) break;
        if (static_cast<std::uint8_t>(inputBuffer_[inputNext_]) == live_->endOfInputByte()) return;
        const char c = inputBuffer_[inputNext_++];
        if (c == '\n' || c == '\r') {
            afterCarriageReturn_ = c == '\r';
            return;
        }
    }
    dropEnter_ = true;
}

// Reads what has come without waiting for more; false when nothing has.
bool StreamTerminal::fillWithoutWaiting() {
    const std::size_t n = bytes_->read(inputBuffer_, false);
    if (n == 0) return false;
    inputNext_ = 0;
    inputEnd_ = n;
    return true;
}

void StreamTerminal::discardTypedKeys() {
    if (!live_) return;
    inputNext_ = inputEnd_ = 0;
    dropEnter_ = false;
    live_->discardTyped();
}

void StreamTerminal::transcriptText(std::string_view bytes) {
    for (char c : bytes) append(codePage437Utf8(static_cast<std::uint8_t>(c)));
}

void StreamTerminal::transcriptLineEnd() { append("\n"); }

void StreamTerminal::transcriptTyping(std::string_view shown) {
    if (live_) append(live_->echo(shown));
}

// A terminal that is the output keeps the echo as the line; elsewhere the
// echo gives way to the line as the output carries it.
void StreamTerminal::transcriptTyped(std::string_view text, bool entered) {
    if (live_) {
        live_->settle();
        if (live_->echoesIntoOutput()) {
            if (entered) transcriptLineEnd();
            return;
        }
    }
    TranscriptReader::transcriptTyped(text, entered);
}

void StreamTerminal::finish(const Screen&) {
    flush();
    if (live_) live_->restore();
}

}  // namespace quorvan
