#include "console/Transcript.h"

namespace quorvan {

namespace {

// Bytes a display shows as a blank.
bool isBlank(std::uint8_t byte) { return byte == ' ' || byte == 0 || byte == 255; }

constexpr std::size_t SCRATCH_SIZE = 512;  // a typed line and the blanks before it

}  // namespace

Transcript::Transcript() { scratch_.reserve(SCRATCH_SIZE); }

void Transcript::subscribe(TranscriptReader& reader) { readers_.push_back(&reader); }

// Appends bytes to out, each blank held back until a byte other than a
// blank follows it (and then written as a plain blank).
void Transcript::hold(std::string_view bytes, std::string& out) {
    for (char c : bytes) {
        if (isBlank(static_cast<std::uint8_t>(c))) {
            ++heldBlanks_;
            continue;
        }
        out.append(heldBlanks_, ' ');
        heldBlanks_ = 0;
        out.push_back(c);
    }
}

void Transcript::emitText(std::string_view bytes) {
    for (TranscriptReader* reader : readers_) reader->transcriptText(bytes);
}

void Transcript::emitLineEnd() {
    heldBlanks_ = 0;
    for (TranscriptReader* reader : readers_) reader->transcriptLineEnd();
    lineOpen_ = false;
    writtenSinceBottomRow_ = true;
}

void Transcript::character(std::uint8_t byte, int row) {
    if (!counts(row)) return;
    lineOpen_ = true;
    writtenSinceBottomRow_ = true;
    if (readers_.empty()) return;
    scratch_.clear();
    const char c = static_cast<char>(byte);
    hold(std::string_view(&c, 1), scratch_);
    if (!scratch_.empty()) emitText(scratch_);
}

void Transcript::lineEnd(int row) {
    if (counts(row)) emitLineEnd();
    echoLineEnd(row);
}

// Row 25 stays where it is: what runs on from it goes to the foot of the
// text area without having been part of the running text.
void Transcript::echoLineEnd(int row) {
    if (row == Screen::ROWS) runOnFromBottom_ = true;
}

void Transcript::cursorPlaced() { runOnFromBottom_ = false; }

void Transcript::textAreaCleared() {
    if (lineOpen_) emitLineEnd();
    runOnFromBottom_ = false;
}

void Transcript::typing(std::string_view typed) {
    if (readers_.empty()) return;
    scratch_.assign(heldBlanks_, ' ');
    scratch_.append(typed);
    for (TranscriptReader* reader : readers_) reader->transcriptTyping(scratch_);
}

// An entered line is written whole, wherever the prompt stood; a line cut
// short shows what had been typed, as any text would.
void Transcript::typed(std::string_view typed, bool entered, int row) {
    scratch_.clear();
    if (entered) {
        hold(typed, scratch_);
        heldBlanks_ = 0;
    } else if (counts(row)) {
        hold(typed, scratch_);
        if (!typed.empty()) {
            lineOpen_ = true;
            writtenSinceBottomRow_ = true;
        }
    }
    for (TranscriptReader* reader : readers_) reader->transcriptTyped(scratch_, entered);
    if (entered) {
        lineOpen_ = false;
        writtenSinceBottomRow_ = true;
    }
}

// The bottom row as a line of its own, without its trailing blanks.
void Transcript::bottomRow(std::string_view row) {
    const std::size_t last = row.find_last_not_of(' ');
    if (last == std::string_view::npos) return;
    if (lineOpen_) emitLineEnd();
    scratch_.clear();
    hold(row.substr(0, last + 1), scratch_);
    emitText(scratch_);
    emitLineEnd();
}

// Shown once for each time it is awaited with something new before it.
void Transcript::keyAwaited(const Screen& screen) {
    if (screen.row != Screen::ROWS || readers_.empty()) return;
    std::string row = screen.rowBytes(Screen::ROWS);
    if (!writtenSinceBottomRow_ && row == lastBottomRow_) return;
    bottomRow(row);
    lastBottomRow_ = std::move(row);
    writtenSinceBottomRow_ = false;
}

void Transcript::finish(const Screen& screen) {
    if (lineOpen_) emitLineEnd();
    bottomRow(screen.rowBytes(Screen::ROWS));
}

}  // namespace quorvan
