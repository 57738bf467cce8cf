#pragma once
// The plain stream's keyboard when its input is a terminal (standard output
// piped into `tee`, or `--plain` for a screen reader): keys one at a time
// without the terminal's echo or line editing, so that the space bar alone
// answers the start prompt; the line being typed is echoed here instead, on
// the terminal, while the transcript gets each line once.
//
// Where the output is that terminal too, the echo is the transcript's own
// text and stays. Where the output goes elsewhere (a pipe, which `tee` may
// show on this very terminal), the echo is erased when the line is entered,
// so the line the output then carries shows once.

#include <cstdint>
#include <string>
#include <string_view>
#include <termios.h>

namespace quorvan {

class LiveKeyboard {
public:
    // Takes over the terminal on input; output is the stream's own output.
    LiveKeyboard(int input, int output, const termios& modes);
    ~LiveKeyboard();
    LiveKeyboard(const LiveKeyboard&) = delete;
    LiveKeyboard& operator=(const LiveKeyboard&) = delete;

    // Whether output is the terminal itself (then the echo is written
    // through the output, in order with the rest of it).
    bool echoesIntoOutput() const { return intoOutput_; }
    // The byte the player types to end the input (Ctrl+D).
    std::uint8_t endOfInputByte() const { return endOfInput_; }

    // The bytes that bring the echo from what it shows to shown (symbols in
    // UTF-8, erased ones rubbed out). For a terminal of its own, they are
    // written at once and nothing is returned.
    std::string echo(std::string_view shown);
    // The line was entered or cut short: forgets the echo, erasing it first
    // from a terminal that is not the output.
    void settle();
    // Drops what the player typed and the terminal has not handed over yet.
    void discardTyped() const;
    // Gives the terminal its modes back (also done on destruction).
    void restore();

private:
    void writeToTerminal(std::string_view bytes) const;

    int input_;
    bool intoOutput_;
    int echoDescriptor_ = -1;  // the terminal, when it is not the output
    bool ownsEchoDescriptor_ = false;
    termios saved_;
    std::uint8_t endOfInput_;
    bool restored_ = false;
    std::string shown_;  // what the echo shows now
};

}  // namespace quorvan
