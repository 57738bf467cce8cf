#pragma once
// The plain stream, for runs whose standard input or output is not a
// terminal: keys are the bytes of the input, and the output is the Console's
// transcript in UTF-8 rather than a drawn screen. Every key of the
// input counts as typed when the program next asks for one, so a walkthrough
// gives the same transcript on every run.

#include <array>
#include <string>

#include "console/Terminal.h"
#include "console/Transcript.h"

namespace quorvan {

class StreamTerminal : public Terminal, public TranscriptReader {
public:
    // Reads keys from input and writes the transcript to output; the
    // descriptors stay open and belong to the caller.
    StreamTerminal(int input, int output);
    ~StreamTerminal() override;
    StreamTerminal(const StreamTerminal&) = delete;
    StreamTerminal& operator=(const StreamTerminal&) = delete;

    int columns() override { return 80; }
    void present(const Screen&) override {}
    // Waits in either case: a script's keys are all typed ahead.
    std::optional<Key> readKey(bool wait) override;
    // Nothing is dropped: the input is the player's whole script.
    void discardTypedKeys() override {}
    void bell() override {}

    // Writes out what is left; the transcript has had its last line.
    void finish(const Screen& screen) override;

    void transcriptText(std::string_view bytes) override;
    void transcriptLineEnd() override;
    void transcriptTyping(std::string_view shown) override;
    void transcriptTyped(std::string_view text, bool entered) override;

private:
    void fill();
    void append(std::string_view bytes);
    void flush();

    int input_;
    int output_;
    bool typingShown_;  // input and output are one terminal, which echoes what is typed
    std::array<char, 8192> inputBuffer_{};
    std::size_t inputNext_ = 0;
    std::size_t inputEnd_ = 0;
    bool afterCarriageReturn_ = false;
    std::string outputBuffer_;
    bool outputBroken_ = false;
    bool typing_ = false;          // a line is being typed
    std::size_t blanksShown_ = 0;  // of those held back before it
};

}  // namespace quorvan
