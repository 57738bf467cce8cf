#pragma once
// The plain stream, for runs whose standard input or output is not a
// terminal, and for `--plain`: keys are the bytes of the input, and the
// output is the Console's transcript in UTF-8 rather than a drawn screen.
// Input from a file or a pipe is a script: every key of it counts as typed
// when the program next asks for one, so a walkthrough gives the same
// transcript on every run. Input from a terminal is a player typing
// (LiveKeyboard).

#include <array>
#include <cstddef>
#include <memory>
#include <span>
#include <string>

#include "console/Terminal.h"
#include "console/Transcript.h"
#include "displays/LiveKeyboard.h"

namespace quorvan {

// Where the keys' bytes come from: the input descriptor, or bytes a test or
// fuzz target hands over in reads of its choosing.
class StreamInput {
public:
    virtual ~StreamInput() = default;
    // Reads what has come into buffer, at most its size. With wait, blocks
    // until something comes and ends the run (ProgramEnd) at the end of the
    // input; without, returns 0 when nothing has come.
    virtual std::size_t read(std::span<char> buffer, bool wait) = 0;
};

// The bytes of an input descriptor, read while watching for the signals
// that end the run (for displays that read their input as bytes).
std::unique_ptr<StreamInput> descriptorInput(int input);

class StreamTerminal : public Terminal, public TranscriptReader {
public:
    // Reads keys from input and writes the transcript to output; the
    // descriptors stay open and belong to the caller. With bytes given, the
    // keys come from them and input only says whether a player types them.
    StreamTerminal(int input, int output, std::unique_ptr<StreamInput> bytes = nullptr);
    ~StreamTerminal() override;
    StreamTerminal(const StreamTerminal&) = delete;
    StreamTerminal& operator=(const StreamTerminal&) = delete;

    int columns() override { return 80; }
    void present(const Screen&) override {}
    // Waits in either case: a script's keys are all typed ahead.
    std::optional<Key> readKey(bool wait) override;
    // From a terminal: the first key of a line typed ahead, without the rest.
    std::optional<Key> readSingleKey(bool wait) override;
    // Nothing is dropped from a script: the input is the player's whole script.
    void discardTypedKeys() override;
    void bell() override {}

    // Writes out what is left; the transcript has had its last line.
    void finish(const Screen& screen) override;

    void transcriptText(std::string_view bytes) override;
    void transcriptLineEnd() override;
    void transcriptTyping(std::string_view shown) override;
    void transcriptTyped(std::string_view text, bool entered) override;

private:
    void fill();
    bool fillWithoutWaiting();
    bool skipKeySequence();
    void dropRestOfLine();
    void append(std::string_view bytes);
    void flush();

    int output_;
    std::unique_ptr<StreamInput> bytes_;
    std::unique_ptr<LiveKeyboard> live_;  // the input is a terminal
    bool dropEnter_ = false;              // the rest of a line began at a single-key wait
    std::array<char, 8192> inputBuffer_{};
    std::size_t inputNext_ = 0;
    std::size_t inputEnd_ = 0;
    bool afterCarriageReturn_ = false;
    std::string outputBuffer_;
    bool outputBroken_ = false;
};

}  // namespace quorvan
