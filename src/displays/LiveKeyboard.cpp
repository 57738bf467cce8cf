/*
 * Switches the terminal to handing over single keys unechoed, and draws the typed line by
 * comparing it with what was drawn before. The old modes are registered with fatalSignals before
 * they are changed, and restore puts them back once. echo and settle share shown_, which has to
 * match what stands on the terminal.
 */
#include "displays/LiveKeyboard.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>

#include "displays/CodePage437.h"
#include "displays/FatalSignals.h"
#include "support/WriteAll.h"

namespace quorvan {

namespace {

// A backspace only moves the cursor, so a space overwrites the symbol and a second backspace
// returns to its place.
constexpr std::string_view RUB_OUT = "\b \b";

std::string symbols(std::string_view bytes) {
    std::string text;
    for (char c : bytes) text += codePage437Utf8(static_cast<std::uint8_t>(c));
    return text;
}

// Standard input is usually the terminal opened for reading and writing;
// otherwise the terminal is opened again by its name.
int openForWriting(int input, bool& owned) {
    const int flags = fcntl(input, F_GETFL);
    if (flags >= 0 && (flags & O_ACCMODE) != O_RDONLY) return input;
    const char* name = ttyname(input);
    if (name == nullptr) return -1;
    const int fd = open(name, O_WRONLY | O_NOCTTY | O_CLOEXEC);
    owned = fd >= 0;
    return fd;
}

}  // namespace

LiveKeyboard::LiveKeyboard(int input, int output, const termios& modes)
    : input_(input), intoOutput_(isatty(output) != 0), saved_(modes), endOfInput_(modes.c_cc[VEOF]) {
    if (!intoOutput_) echoDescriptor_ = openForWriting(input, ownsEchoDescriptor_);
    termios keys = modes;
    // Without ISIG, Ctrl+C arrives as a byte instead of raising a signal; without IXON, so do
    // Ctrl+S and Ctrl+Q.
    keys.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO | ISIG | IEXTEN);
    keys.c_iflag &= ~static_cast<tcflag_t>(IXON);
    keys.c_iflag |= ICRNL;  // Enter arrives as a line feed
    keys.c_cc[VMIN] = 1;
    keys.c_cc[VTIME] = 0;
    fatalSignals::restoreTerminalOn(input_, "", input_, saved_);
    tcsetattr(input_, TCSANOW, &keys);
}

LiveKeyboard::~LiveKeyboard() {
    restore();
    if (ownsEchoDescriptor_) close(echoDescriptor_);
}

void LiveKeyboard::restore() {
    // The destructor calls this again after an explicit restore; the flag makes the second call do
    // nothing.
    if (restored_) return;
    restored_ = true;
    tcsetattr(input_, TCSANOW, &saved_);
    fatalSignals::release();
}

// A lost echo is no reason to stop the game.
void LiveKeyboard::writeToTerminal(std::string_view bytes) const {
    if (echoDescriptor_ >= 0) writeAll(echoDescriptor_, bytes);
}

// Only what changed is rubbed out and written again.
std::string LiveKeyboard::echo(std::string_view shown) {
    const auto differ = std::mismatch(shown_.begin(), shown_.end(), shown.begin(), shown.end());
    // From "look" to "lock" the first 2 bytes agree, so two symbols are rubbed out and "ck" is
    // written. shown_ holds code page bytes, so its size counts symbols, not UTF-8 bytes.
    const auto same = static_cast<std::size_t>(differ.first - shown_.begin());
    std::string bytes;
    for (std::size_t i = same; i < shown_.size(); ++i) bytes += RUB_OUT;
    bytes += symbols(shown.substr(same));
    shown_.assign(shown);
    if (echoesIntoOutput()) return bytes;
    writeToTerminal(bytes);
    return {};
}

void LiveKeyboard::settle() {
    if (!intoOutput_) {
        std::string bytes;
        for (std::size_t i = 0; i < shown_.size(); ++i) bytes += RUB_OUT;
        writeToTerminal(bytes);
    }
    shown_.clear();
}

void LiveKeyboard::discardTyped() const { tcflush(input_, TCIFLUSH); }

}  // namespace quorvan
