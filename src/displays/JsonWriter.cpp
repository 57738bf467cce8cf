#include "displays/JsonWriter.h"

#include <array>
#include <cstdint>
#include <cstring>

#include "displays/CodePage437.h"

namespace quorvan::jsonWriter {

namespace {

// How JSON writes each character below 0x80 inside a string; empty for
// the characters written as themselves.
struct Escapes {
    std::array<std::array<char, 6>, 128> text{};
    std::array<std::uint8_t, 128> length{};

    Escapes() {
        constexpr std::string_view HEX = "0123456789abcdef";
        for (unsigned c = 0; c < 0x20; ++c) {
            const std::array<char, 6> escape = {'\\', 'u', '0', '0', HEX[c >> 4], HEX[c & 0xFu]};
            set(c, std::string_view(escape.data(), escape.size()));
        }
        set(0x7F, "\\u007f");
        set('"', "\\\"");
        set('\\', "\\\\");
        set('\n', "\\n");
        set('\r', "\\r");
        set('\t', "\\t");
    }
    void set(unsigned c, std::string_view escape) {
        std::memcpy(text[c].data(), escape.data(), escape.size());
        length[c] = static_cast<std::uint8_t>(escape.size());
    }
};

const Escapes& escapes() {
    static const Escapes table;
    return table;
}

// Each byte of the code page as it stands in a JSON string: its symbol in
// UTF-8, escaped where JSON asks for it.
struct Symbols {
    std::array<std::array<char, 4>, 256> text{};
    std::array<std::uint8_t, 256> length{};

    Symbols() {
        for (unsigned b = 0; b < 256; ++b) {
            const std::string_view symbol = codePage437Utf8(static_cast<std::uint8_t>(b));
            const auto first = static_cast<std::uint8_t>(symbol[0]);
            const bool escaped = symbol.size() == 1 && first < 0x80 && escapes().length[first] != 0;
            const std::string_view bytes =
                escaped ? std::string_view(escapes().text[first].data(), escapes().length[first]) : symbol;
            std::memcpy(text[b].data(), bytes.data(), bytes.size());
            length[b] = static_cast<std::uint8_t>(bytes.size());
        }
    }
};

const Symbols& symbols() {
    static const Symbols table;
    return table;
}

}  // namespace

// Runs of characters that need no escape are copied whole: the running text
// is mostly such a run.
void appendString(std::string& out, std::string_view utf8) {
    const Escapes& table = escapes();
    out += '"';
    std::size_t run = 0;
    for (std::size_t i = 0; i < utf8.size(); ++i) {
        const auto c = static_cast<std::uint8_t>(utf8[i]);
        if (c >= 0x80 || table.length[c] == 0) continue;
        out.append(utf8.data() + run, i - run);
        out.append(table.text[c].data(), table.length[c]);
        run = i + 1;
    }
    out.append(utf8.data() + run, utf8.size() - run);
    out += '"';
}

// Done at every update for every cell: each symbol is copied whole from the
// table into room made once for the row.
void appendRow(std::string& out, const Screen& screen, int r) {
    const Symbols& table = symbols();
    const auto& cells = screen.cells[static_cast<std::size_t>(r - 1)];
    const auto width = static_cast<std::size_t>(screen.width);
    const std::size_t start = out.size();
    out.resize(start + 2 + width * 4);
    char* at = out.data() + start;
    *at++ = '"';
    for (std::size_t c = 0; c < width; ++c) {
        const std::uint8_t b = cells[c].byte;
        std::memcpy(at, table.text[b].data(), 4);
        at += table.length[b];
    }
    *at++ = '"';
    out.resize(static_cast<std::size_t>(at - out.data()));
}

void appendBytes(std::string& out, std::string_view bytes) {
    const Escapes& table = escapes();
    out += '"';
    for (const char c : bytes) {
        const auto b = static_cast<std::uint8_t>(c);
        if (b >= 0x80) {
            out += static_cast<char>(0xC0u | (b >> 6));
            out += static_cast<char>(0x80u | (b & 0x3Fu));
        } else if (table.length[b] != 0) {
            out.append(table.text[b].data(), table.length[b]);
        } else {
            out += c;
        }
    }
    out += '"';
}

}  // namespace quorvan::jsonWriter
