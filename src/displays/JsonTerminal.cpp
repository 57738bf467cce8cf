/*
 * Answers each wait for a key by appending JSON lines to one buffer, out_, and reading input lines
 * until a message yields keys. nextKey hands out keys_ by index and calls awaitKeys only once they
 * are used up; awaitKeys passes each line to answer, which fills keys_ or appends a reply. Text
 * and bells gather between updates and are cleared by writeScreen, so each is reported once.
 * Output reaches the descriptor only through flush, which has to run before a read that may block,
 * or the other program would wait for an update still held here.
 */
#include "displays/JsonTerminal.h"

#include <utility>

#include "displays/CodePage437.h"
#include "displays/JsonWriter.h"
#include "support/WriteAll.h"

namespace quorvan {

namespace {

constexpr std::size_t OUTPUT_CHUNK = 64 * 1024;

std::string_view reasonName(std::optional<ProgramEnd::Reason> reason) {
    if (!reason) return "error";
    switch (*reason) {
    case ProgramEnd::Reason::GAME_OVER: return "game over";
    case ProgramEnd::Reason::COUNT_MISMATCH: return "count mismatch";
    case ProgramEnd::Reason::BREAK: return "break";
    case ProgramEnd::Reason::FATAL_REPORT: return "fatal report";
    case ProgramEnd::Reason::END_OF_INPUT: return "input ended";
    case ProgramEnd::Reason::SIGNAL: return "signal";
    }
    return "error";
}

}  // namespace

// lines_ is built from *input_, so input_ has to stay declared before it in the class.
JsonTerminal::JsonTerminal(std::unique_ptr<StreamInput> input, int output, int columns)
    : input_(std::move(input)), lines_(*input_), output_(output), columns_(columns) {
    out_.reserve(OUTPUT_CHUNK);
}

JsonTerminal::~JsonTerminal() { flush(); }

// A reader that went away gets nothing more; the run goes on to the end of its input.
void JsonTerminal::flush() {
    // After one failed write no other is tried, but the buffer is still cleared, so it does not
    // grow for a reader that is gone.
    if (!outputBroken_ && writeAll(output_, out_) != 0) outputBroken_ = true;
    out_.clear();
}

std::optional<Key> JsonTerminal::nextKey(bool wait, Wait kind) {
    // Without wait, an empty queue returns at once: no update is written and no input is read.
    if (next_ == keys_.size()) {
        if (!wait) return std::nullopt;
        awaitKeys(kind);
    }
    return keys_[next_++];
}

void JsonTerminal::discardTypedKeys() {
    keys_.clear();
    next_ = 0;
}

// The update, then message after message until one gives keys. The output
// goes out before each wait for more input.
void JsonTerminal::awaitKeys(Wait kind) {
    keys_.clear();
    next_ = 0;
    writeUpdate(kind);
    while (keys_.empty()) {
        std::optional<JsonLines::Line> line;
        while (!(line = lines_.take())) {
            flush();
            lines_.fill();
        }
        answer(*line, kind);
        // While complete lines are ready the flush above is not reached, so a long run of replies
        // is sent from here.
        if (out_.size() >= OUTPUT_CHUNK) flush();
    }
}

void JsonTerminal::answer(const JsonLines::Line& line, Wait kind) {
    if (line.tooLong) {
        writeError("the line is longer than " + std::to_string(JsonLines::MAX_LINE) + " bytes");
        return;
    }
    if (const std::optional<std::string> error = readJsonMessage(line.text, message_)) {
        writeError(*error);
        return;
    }
    switch (message_.kind) {
    case JsonMessage::Kind::KEYS:
        // keys_ is empty here, so the swap hands its storage to message_ for the next line.
        keys_.swap(message_.keys);
        // A text of nothing gives no key: the game still waits, and says so.
        if (keys_.empty()) writeUpdate(kind);
        return;
    case JsonMessage::Kind::STATE: answerState(); return;
    case JsonMessage::Kind::SET_STATE: answerSetState(kind); return;
    }
}

void JsonTerminal::answerState() {
    if (host_ == nullptr) {
        writeError("there is no game to take");
        return;
    }
    const JsonStateAnswer state = host_->state();
    if (!state.done) {
        writeError(state.text);
        return;
    }
    out_ += R"({"type":"state","save":)";
    // Written byte by byte, not as UTF-8 text: byte 0xE9 goes out as U+00E9, the form set-state
    // takes back.
    jsonWriter::appendBytes(out_, state.text);
    out_ += "}\n";
}

void JsonTerminal::answerSetState(Wait kind) {
    if (host_ == nullptr) {
        writeError("there is no game to set");
        return;
    }
    const JsonStateAnswer set = host_->setState(message_.save);
    if (!set.done) {
        writeError(set.text);
        return;
    }
    // Success is answered with a whole update; keys_ stays empty, so awaitKeys reads on.
    writeUpdate(kind);
}

// The fields an update and the end have in common, after the type.
void JsonTerminal::writeScreen(std::string_view type) {
    out_ += R"({"type":")";
    out_ += type;
    out_ += R"(","n":)";
    // Numbers start at 1, and the end message takes the next one in the same count.
    out_ += std::to_string(++updates_);
    out_ += R"(,"width":)";
    out_ += std::to_string(shown().width);
    out_ += R"(,"rows":[)";
    for (int row = 1; row <= Screen::ROWS; ++row) {
        if (row > 1) out_ += ',';
        jsonWriter::appendRow(out_, shown(), row);
    }
    out_ += R"(],"cursor":[)";
    out_ += std::to_string(shown().row);
    out_ += ',';
    out_ += std::to_string(shown().column);
    out_ += shown().cursorVisible ? ",true]" : ",false]";
    out_ += R"(,"text":)";
    jsonWriter::appendString(out_, text_);
    out_ += R"(,"bells":)";
    out_ += std::to_string(bells_);
    // The object is still open here: the caller adds its own fields and the closing brace.
    text_.clear();
    bells_ = 0;
}

void JsonTerminal::writeUpdate(Wait kind) {
    writeScreen("update");
    out_ += kind == Wait::LINE ? R"(,"wait":"line"})" : R"(,"wait":"key"})";
    out_ += '\n';
}

void JsonTerminal::writeError(std::string_view message) {
    out_ += R"({"type":"error","message":)";
    jsonWriter::appendString(out_, message);
    out_ += "}\n";
}

void JsonTerminal::end(std::optional<ProgramEnd::Reason> reason, int status) {
    writeScreen("end");
    out_ += R"(,"reason":")";
    out_ += reasonName(reason);
    out_ += R"(","status":)";
    out_ += std::to_string(status);
    out_ += "}\n";
    flush();
}

// The transcript hands over a character at a time, mostly plain ASCII.
void JsonTerminal::transcriptText(std::string_view bytes) {
    for (const char c : bytes) {
        const auto byte = static_cast<std::uint8_t>(c);
        if (byte >= 0x20 && byte < 0x7F) text_ += c;
        else text_ += codePage437Utf8(byte);
    }
}

}  // namespace quorvan
