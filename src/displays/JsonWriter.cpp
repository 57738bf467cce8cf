#include "displays/JsonWriter.h"

#include <cstdint>

#include "displays/CodePage437.h"

namespace quorvan::jsonWriter {

namespace {

constexpr std::string_view HEX = "0123456789abcdef";

// One character below 0x80 as JSON writes it inside a string.
void appendAscii(std::string& out, char c) {
    switch (c) {
    case '"': out += "\\\""; return;
    case '\\': out += "\\\\"; return;
    case '\n': out += "\\n"; return;
    case '\r': out += "\\r"; return;
    case '\t': out += "\\t"; return;
    default: break;
    }
    const auto byte = static_cast<std::uint8_t>(c);
    if (byte < 0x20 || byte == 0x7F) {
        out += "\\u00";
        out += HEX[byte >> 4];
        out += HEX[byte & 0xFu];
        return;
    }
    out += c;
}

}  // namespace

void appendString(std::string& out, std::string_view utf8) {
    out += '"';
    for (const char c : utf8) {
        if (static_cast<std::uint8_t>(c) < 0x80) appendAscii(out, c);
        else out += c;
    }
    out += '"';
}

void appendCodePage(std::string& out, std::string_view bytes) {
    out += '"';
    for (const char c : bytes) {
        const std::string_view symbol = codePage437Utf8(static_cast<std::uint8_t>(c));
        if (symbol.size() == 1) appendAscii(out, symbol[0]);
        else out += symbol;
    }
    out += '"';
}

void appendBytes(std::string& out, std::string_view bytes) {
    out += '"';
    for (const char c : bytes) {
        const auto byte = static_cast<std::uint8_t>(c);
        if (byte < 0x80) {
            appendAscii(out, c);
        } else {
            out += static_cast<char>(0xC0u | (byte >> 6));
            out += static_cast<char>(0x80u | (byte & 0x3Fu));
        }
    }
    out += '"';
}

}  // namespace quorvan::jsonWriter
