/*
 * Plays the demo adventure on different displays and brings the results into forms that tests can
 * compare. playJson feeds messages as bytes to a JsonTerminal, lets it write to a temporary file
 * and splits that file into lines and parsed messages. playStepped plays on a memory terminal and
 * records the screen at each wait that finds no key, and plainTranscript returns what the stream
 * terminal writes. rowsOf and cursorOf turn a Screen into the JSON that the messages carry. A
 * missing demo file throws, while malformed output is recorded as a test failure and the helper
 * carries on.
 */
#include "JsonRun.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <memory>
#include <stdexcept>

#include "app/App.h"
#include "app/JsonPlay.h"
#include "displays/CodePage437.h"
#include "displays/JsonTerminal.h"
#include "displays/MemoryTerminal.h"
#include "displays/StreamTerminal.h"
#include "displays/TranscriptFile.h"
#include "support/ProgramEnd.h"

namespace quorvan::testing {

namespace {

// Bytes handed over in reads of a chosen size; the end of them ends the input.
class BytesInput : public StreamInput {
public:
    // The chunk must be above 0; with 0 a waiting read would return nothing before the end is
    // reached.
    BytesInput(std::string bytes, std::size_t chunk) : bytes_(std::move(bytes)), chunk_(chunk) {}

    std::size_t read(std::span<char> buffer, bool wait) override {
        // At the end a waiting read must not return empty-handed, so it throws; a read that does
        // not wait reports 0 bytes and leaves the game running.
        if (at_ == bytes_.size()) {
            if (wait) throw ProgramEnd(ProgramEnd::Reason::END_OF_INPUT);
            return 0;
        }
        // The smallest of the three limits wins: 20 bytes in chunks of 7 come as 7, 7 and 6.
        const std::size_t n = std::min({buffer.size(), chunk_, bytes_.size() - at_});
        std::copy_n(bytes_.data() + at_, n, buffer.data());
        at_ += n;
        return n;
    }

private:
    std::string bytes_;
    std::size_t chunk_;
    // The next byte to hand over; never beyond the size of bytes_.
    std::size_t at_ = 0;
};

using File = std::unique_ptr<std::FILE, int (*)(std::FILE*)>;

// The system removes the file when it is closed, which the deleter does on every way out,
// exceptions included.
File temporaryFile() {
    File file(std::tmpfile(), &std::fclose);
    if (!file) throw std::runtime_error("no temporary file");
    return file;
}

std::string contentOf(std::FILE* file) {
    std::string text;
    char buffer[4096];
    for (off_t at = 0;;) {
        // pread takes its own offset, so the text is read from the start although the writes have
        // left the descriptor's position at the end.
        const ssize_t n = pread(fileno(file), buffer, sizeof buffer, at);
        if (n <= 0) break;
        text.append(buffer, static_cast<std::size_t>(n));
        at += n;
    }
    return text;
}

void copyDemoFile(const std::filesystem::path& folder, const std::string& name) {
    // Each folder gets copies, so a game that writes there leaves the built files as they are.
    const std::filesystem::path built = std::filesystem::path(QUORVAN_BINARY_DIR) / "examples" / name;
    if (!std::filesystem::exists(built)) throw std::runtime_error("the demo adventure is not built: " + built.string());
    std::filesystem::copy_file(built, folder / name);
}

// The memory terminal that is handed a batch of keys at each wait with none left.
class SteppedTerminal : public MemoryTerminal {
public:
    explicit SteppedTerminal(std::deque<std::vector<Key>> batches) : batches_(std::move(batches)) {}

    std::optional<Key> readKey(bool wait) override { return next(wait, "line"); }
    std::optional<Key> readSingleKey(bool wait) override { return next(wait, "key"); }

    std::vector<Shown> shown;

private:
    // Only a waiting read with no key left counts as a wait. Reads that find a key, or do not
    // wait, pass straight on, so a batch of five keys gives one entry and not five.
    std::optional<Key> next(bool wait, const char* kind) {
        if (wait && keysWaiting() == 0) {
            // Recorded before the new batch is pressed, so it shows the answer to the batch
            // before. With 2 beeps at the last wait and 5 now, the entry holds 3.
            shown.push_back({lastPresented(), beeps() - bellsShown_, kind});
            bellsShown_ = beeps();
            // With no batch left nothing is pressed, and the read below ends the input.
            if (!batches_.empty()) {
                for (const Key key : batches_.front()) press(key);
                batches_.pop_front();
            }
        }
        // The class name is needed: a plain readKey would call the override above and never come
        // to an end.
        return MemoryTerminal::readKey(wait);
    }

    std::deque<std::vector<Key>> batches_;
    int bellsShown_ = 0;
};

}  // namespace

DemoFolder::DemoFolder() {
    copyDemoFile(path(), "DEMO.DAT");
    copyDemoFile(path(), "DEMO.REF");
}

std::vector<std::string> demoWalkthrough() {
    std::ifstream in(std::string(QUORVAN_SOURCE_DIR) + "/examples/demo-walkthrough.txt");
    if (!in) throw std::runtime_error("no demo walkthrough");
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// dump escapes quotes and control characters, so any UTF-8 text stays on one line; text that is
// not UTF-8 makes it throw.
std::string lineMessage(std::string_view text) { return Json{{"type", "line"}, {"text", text}}.dump(); }
std::string textMessage(std::string_view text) { return Json{{"type", "text"}, {"text", text}}.dump(); }
std::string keyMessage(std::string_view name) { return Json{{"type", "key"}, {"key", name}}.dump(); }

// Returns copies in output order.
std::vector<Json> JsonRunResult::ofType(std::string_view type) const {
    std::vector<Json> found;
    for (const Json& message : messages) {
        if (message.at("type") == type) found.push_back(message);
    }
    return found;
}

const Json& JsonRunResult::end() const {
    // Static, so that the reference returned on failure stays valid. It is null, and a caller's
    // at() on it throws, which ends the test there.
    static const Json none;
    if (messages.empty() || messages.back().at("type") != "end") {
        ADD_FAILURE() << "the output does not end with the end message";
        return none;
    }
    return messages.back();
}

JsonRunResult playJson(const std::filesystem::path& folder, const std::vector<std::string>& input, std::size_t chunk,
                       const std::filesystem::path& transcript) {
    std::string bytes;
    for (const std::string& line : input) bytes += line + "\n";
    // Declared outside the block below: the terminal writes through this file's descriptor, and
    // the file is read only after the terminal is gone.
    File output = temporaryFile();
    JsonRunResult result;
    {
        TranscriptFile::Opened file;
        if (!transcript.empty()) file = TranscriptFile::open(transcript);
        EXPECT_TRUE(transcript.empty() || file.file) << file.refusal;
        JsonTerminal terminal(std::make_unique<BytesInput>(bytes, chunk), fileno(output.get()));
        playThroughJson(terminal, folder, file.file.get());
        // Must be asked while the terminal still exists.
        result.heldInput = terminal.heldInput();
    }
    const std::string text = contentOf(output.get());
    for (std::size_t at = 0; at < text.size();) {
        // Each line must be closed by a line feed: "a\nb\n" gives a and b, while a rest without
        // one is a failure and is not added.
        const std::size_t lineFeed = text.find('\n', at);
        if (lineFeed == std::string::npos) {
            ADD_FAILURE() << "the output ends inside a line: " << text.substr(at);
            break;
        }
        result.lines.push_back(text.substr(at, lineFeed - at));
        at = lineFeed + 1;
    }
    for (const std::string& line : result.lines) {
        // With false as the last argument a bad line gives a discarded value instead of an
        // exception. It is added all the same, so messages[i] belongs to lines[i].
        Json message = Json::parse(line, nullptr, false);
        EXPECT_TRUE(message.is_object() && message.contains("type")) << line;
        result.messages.push_back(std::move(message));
    }
    return result;
}

std::vector<Shown> playStepped(const std::filesystem::path& folder, std::deque<std::vector<Key>> batches) {
    SteppedTerminal terminal(std::move(batches));
    App(terminal, folder).run();
    std::vector<Shown> shown = std::move(terminal.shown);
    // The last screen comes after the last wait, so it is added here; its bells are set to 0 and
    // are not a count.
    shown.push_back({terminal.lastPresented(), 0, "end"});
    return shown;
}

std::vector<Key> lineKeys(std::string_view text) {
    std::vector<Key> keys;
    // The cast keeps bytes above 127 from turning negative where char is signed.
    for (const char c : text) keys.push_back(Key::character(static_cast<std::uint8_t>(c)));
    // Before "::" only namespaces and types are looked up, so this finds the namespace although a
    // local variable has the same name.
    keys.push_back(Key::character(keys::ENTER));
    return keys;
}

std::string plainTranscript(const std::filesystem::path& folder, std::string_view bytes) {
    File input = temporaryFile();
    File output = temporaryFile();
    std::fwrite(bytes.data(), 1, bytes.size(), input.get());
    // The terminal reads through the descriptor and sees nothing of the stdio buffer, so the bytes
    // must be flushed and the position set back to the start first.
    std::fflush(input.get());
    std::rewind(input.get());
    {
        StreamTerminal terminal(fileno(input.get()), fileno(output.get()));
        App(terminal, folder, &terminal).run();
    }
    return contentOf(output.get());
}

Json rowsOf(const Screen& screen) {
    Json rows = Json::array();
    // Screen rows count from 1 and the array from 0, so row r stands at index r - 1.
    for (int r = 1; r <= Screen::ROWS; ++r) {
        std::string row;
        // Each screen byte becomes its UTF-8 character, so a row may be longer in bytes than the
        // screen is wide.
        for (const char c : screen.rowBytes(r)) row += codePage437Utf8(static_cast<std::uint8_t>(c));
        rows.push_back(row);
    }
    return rows;
}

Json cursorOf(const Screen& screen) { return Json::array({screen.row, screen.column, screen.cursorVisible}); }

// The bottom row of the screen.
std::string statusRow(const Json& message) { return message.at("rows").at(Screen::ROWS - 1).get<std::string>(); }

}  // namespace quorvan::testing
