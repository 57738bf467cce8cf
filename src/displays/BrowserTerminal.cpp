#include "displays/BrowserTerminal.h"

#include <cstdint>

#include "console/CodePage437.h"

// Implemented by the page (web/quorvan-library.js).
extern "C" {
int quorvan_columns();
void quorvan_code_page(const std::uint32_t* symbols);
void quorvan_show_row(int row, const char* text, std::size_t length);
void quorvan_show_cursor(int row, int column, int visible, int width);
int quorvan_read_key(int wait);  // -1 when none; else code | scan << 8
void quorvan_discard_keys();
void quorvan_bell();
void quorvan_transcript(const char* text, std::size_t length, int complete);
void quorvan_finish();
}

namespace quorvan {

BrowserTerminal::BrowserTerminal() {
    // The page maps typed characters back to the bytes of the PC character set.
    std::array<std::uint32_t, 256> symbols{};
    for (std::size_t byte = 0; byte < symbols.size(); ++byte) {
        symbols[byte] = static_cast<std::uint32_t>(codePage437Symbol(static_cast<std::uint8_t>(byte)));
    }
    quorvan_code_page(symbols.data());
    rowText_.reserve(Screen::MAX_WIDTH * 3);
}

int BrowserTerminal::columns() { return quorvan_columns(); }

void BrowserTerminal::sendRow(const Screen& screen, int row) {
    rowText_.clear();
    for (int column = 1; column <= screen.width; ++column) rowText_ += codePage437Utf8(screen.at(row, column).byte);
    std::string& shown = shownRows_[static_cast<std::size_t>(row - 1)];
    if (rowText_ == shown && screen.width == shownWidth_) return;
    shown = rowText_;
    quorvan_show_row(row, shown.data(), shown.size());
}

// Only the rows that changed since the last call cross to the page.
void BrowserTerminal::present(const Screen& screen) {
    for (int row = 1; row <= Screen::ROWS; ++row) sendRow(screen, row);
    shownWidth_ = screen.width;
    quorvan_show_cursor(screen.row, screen.column, screen.cursorVisible ? 1 : 0, screen.width);
}

std::optional<Key> BrowserTerminal::readKey(bool wait) {
    if (!pendingText_.empty()) sendTranscript(false);
    const int key = quorvan_read_key(wait ? 1 : 0);
    if (key < 0) return std::nullopt;
    return Key{static_cast<std::uint8_t>(key & 0xFF), static_cast<std::uint8_t>((key >> 8) & 0xFF)};
}

void BrowserTerminal::discardTypedKeys() { quorvan_discard_keys(); }

void BrowserTerminal::bell() { quorvan_bell(); }

void BrowserTerminal::sendTranscript(bool complete) {
    quorvan_transcript(pendingText_.data(), pendingText_.size(), complete ? 1 : 0);
    pendingText_.clear();
}

// Blanks wait until something follows them, so that no line ends in blanks.
void BrowserTerminal::transcriptByte(std::uint8_t byte) {
    lineOpen_ = true;
    const std::string_view symbol = codePage437Utf8(byte);
    if (symbol == " ") {
        ++pendingBlanks_;
        return;
    }
    pendingText_.append(pendingBlanks_, ' ');
    pendingBlanks_ = 0;
    pendingText_ += symbol;
}

void BrowserTerminal::transcriptLineEnd() {
    pendingBlanks_ = 0;
    sendTranscript(true);
    lineOpen_ = false;
}

void BrowserTerminal::transcriptLine(std::string_view typed) {
    for (char c : typed) transcriptByte(static_cast<std::uint8_t>(c));
    transcriptLineEnd();
}

void BrowserTerminal::transcriptBottomRow(std::string_view row) {
    const std::size_t last = row.find_last_not_of(' ');
    if (last == std::string_view::npos) return;
    if (lineOpen_) transcriptLineEnd();
    for (char c : row.substr(0, last + 1)) transcriptByte(static_cast<std::uint8_t>(c));
    transcriptLineEnd();
}

// The last screen stays on the page.
void BrowserTerminal::finish(const Screen& screen) {
    if (lineOpen_) transcriptLineEnd();
    transcriptBottomRow(screen.rowBytes(Screen::ROWS));
    present(screen);
    quorvan_finish();
}

}  // namespace quorvan
