#include "displays/BrowserTerminal.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <type_traits>

#include "displays/CodePage437.h"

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

static_assert(std::has_unique_object_representations_v<Cell>, "rows are compared as bytes");

BrowserTerminal::BrowserTerminal() {
    // The page maps typed characters back to the bytes of the PC character set.
    std::array<std::uint32_t, 256> symbols{};
    for (std::size_t byte = 0; byte < symbols.size(); ++byte) {
        symbols[byte] = static_cast<std::uint32_t>(codePage437Symbol(static_cast<std::uint8_t>(byte)));
    }
    quorvan_code_page(symbols.data());
}

int BrowserTerminal::columns() { return quorvan_columns(); }

namespace {

// Compares rows eight bytes at a time (the C library's memcmp in WebAssembly
// goes byte by byte, and the rows are compared before every key).
bool sameCells(const Cell* a, const Cell* b, std::size_t count) {
    const auto* left = reinterpret_cast<const unsigned char*>(a);
    const auto* right = reinterpret_cast<const unsigned char*>(b);
    const std::size_t bytes = count * sizeof(Cell);
    std::size_t at = 0;
    for (; at + 8 <= bytes; at += 8) {
        std::uint64_t x = 0;
        std::uint64_t y = 0;
        std::memcpy(&x, left + at, 8);
        std::memcpy(&y, right + at, 8);
        if (x != y) return false;
    }
    for (; at < bytes; ++at) {
        if (left[at] != right[at]) return false;
    }
    return true;
}

}  // namespace

void BrowserTerminal::sendRow(const Screen& screen, int row) {
    const auto& cells = screen.cells[static_cast<std::size_t>(row - 1)];
    auto& shown = shownRows_[static_cast<std::size_t>(row - 1)];
    const auto width = static_cast<std::size_t>(screen.width);
    if (screen.width == shownWidth_ && sameCells(cells.data(), shown.data(), width)) return;
    std::copy_n(cells.begin(), width, shown.begin());
    char* out = rowText_.data();
    for (std::size_t column = 0; column < width; ++column) {
        const std::string_view symbol = codePage437Utf8(cells[column].byte);
        out = std::copy(symbol.begin(), symbol.end(), out);
    }
    quorvan_show_row(row, rowText_.data(), static_cast<std::size_t>(out - rowText_.data()));
}

// Nothing the engine draws is seen before it yields to the browser, which it
// does only when it waits with no key typed ahead: the rows are sent then,
// so keys typed ahead (a pasted walkthrough) cost no drawing.
void BrowserTerminal::present(const Screen& screen) { presented_ = &screen; }

void BrowserTerminal::show() {
    if (presented_ != nullptr) {
        const Screen& screen = *presented_;
        for (int row = 1; row <= Screen::ROWS; ++row) sendRow(screen, row);
        shownWidth_ = screen.width;
        quorvan_show_cursor(screen.row, screen.column, screen.cursorVisible ? 1 : 0, screen.width);
        presented_ = nullptr;
    }
    if (!pendingText_.empty()) sendTranscript(false);
}

std::optional<Key> BrowserTerminal::readKey(bool wait) {
    int key = quorvan_read_key(0);
    if (key < 0) {
        show();
        if (wait) {
            if (beforeSleep_) beforeSleep_();
            key = quorvan_read_key(1);
        }
    }
    if (key < 0) return std::nullopt;
    return Key{static_cast<std::uint8_t>(key & 0xFF), static_cast<std::uint8_t>((key >> 8) & 0xFF)};
}

void BrowserTerminal::discardTypedKeys() { quorvan_discard_keys(); }

void BrowserTerminal::bell() { quorvan_bell(); }

void BrowserTerminal::sendTranscript(bool complete) {
    quorvan_transcript(pendingText_.data(), pendingText_.size(), complete ? 1 : 0);
    pendingText_.clear();
}

void BrowserTerminal::transcriptText(std::string_view bytes) {
    for (char c : bytes) pendingText_ += codePage437Utf8(static_cast<std::uint8_t>(c));
}

void BrowserTerminal::transcriptLineEnd() { sendTranscript(true); }

void BrowserTerminal::finish(const Screen& screen) {
    present(screen);
    show();
    quorvan_finish();
}

}  // namespace quorvan
