#pragma once
// The JSON display (`quorvan --json`), for programs that play: one JSON
// object a line each way, the protocol of docs/json-display.md. At every
// wait for input with no key left to give, it writes an update (the rows,
// the cursor, the running text since the last update as the plain stream
// writes it, the bells, what is awaited) and reads messages until one gives
// keys. A line it cannot take is answered with an error and dropped; the
// state and set-state messages go to the game through a JsonStateHost,
// which src/app puts the game behind.

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "console/Terminal.h"
#include "console/Transcript.h"
#include "displays/JsonLines.h"
#include "displays/JsonMessage.h"
#include "displays/StreamTerminal.h"
#include "support/ProgramEnd.h"

namespace quorvan {

// What the game answers to state and set-state.
struct JsonStateAnswer {
    bool done = false;
    std::string text;  // the save file's text when done, otherwise why not
};

class JsonStateHost {
public:
    virtual ~JsonStateHost() = default;
    virtual JsonStateAnswer state() = 0;
    virtual JsonStateAnswer setState(std::string_view save) = 0;
};

class JsonTerminal : public Terminal, public TranscriptReader {
public:
    // Reads the messages from input and writes to output (which stays open
    // and belongs to the caller).
    JsonTerminal(std::unique_ptr<StreamInput> input, int output, int columns = 80);
    ~JsonTerminal() override;
    JsonTerminal(const JsonTerminal&) = delete;
    JsonTerminal& operator=(const JsonTerminal&) = delete;

    // Where state and set-state go; without one they are refused.
    void serveState(JsonStateHost* host) noexcept { host_ = host; }

    // The run has ended: writes the end message (the last screen and text,
    // why, and the exit status) and flushes.
    void end(std::optional<ProgramEnd::Reason> reason, int status);

    // The reader's hold on memory, for the checks of bounded memory.
    std::size_t heldInput() const noexcept { return lines_.heldCapacity(); }

    int columns() override { return columns_; }
    // The console presents its own screen before every wait, and it lasts
    // as long as the run: it is read where it is, and copied only at the end.
    void present(const Screen& screen) override { presented_ = &screen; }
    std::optional<Key> readKey(bool wait) override { return nextKey(wait, Wait::LINE); }
    std::optional<Key> readSingleKey(bool wait) override { return nextKey(wait, Wait::KEY); }
    // The rest of the message's keys, as the memory terminal drops its queue.
    void discardTypedKeys() override;
    void bell() override { ++bells_; }
    void finish(const Screen& screen) override {
        last_ = screen;
        presented_ = &last_;
    }

    void transcriptText(std::string_view bytes) override;
    void transcriptLineEnd() override { text_ += '\n'; }

private:
    enum class Wait { LINE, KEY };

    std::optional<Key> nextKey(bool wait, Wait kind);
    void awaitKeys(Wait kind);
    void answer(const JsonLines::Line& line, Wait kind);
    void answerState();
    void answerSetState(Wait kind);
    const Screen& shown() const { return *presented_; }
    void writeScreen(std::string_view type);
    void writeUpdate(Wait kind);
    void writeError(std::string_view message);
    void flush();

    std::unique_ptr<StreamInput> input_;
    JsonLines lines_;
    int output_;
    int columns_;
    JsonStateHost* host_ = nullptr;
    const Screen* presented_ = &last_;
    Screen last_{};
    std::vector<Key> keys_;  // the keys of the last message, given from next_ on
    std::size_t next_ = 0;
    JsonMessage message_;
    std::string text_;  // the running text since the last update, in UTF-8
    int bells_ = 0;
    long updates_ = 0;
    std::string out_;
    bool outputBroken_ = false;
};

}  // namespace quorvan
