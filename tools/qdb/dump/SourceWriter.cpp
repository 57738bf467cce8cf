/*
 * Makes the small pieces of source text: quoted strings, texts cut into several strings, and
 * names. Cutting loses no byte, so the strings joined in order give the text again, while making a
 * name is one-way and relies on the set of names already given to stay unique.
 */
#include "dump/SourceWriter.h"

#include <cctype>

namespace quorvan::qdb {
namespace {

constexpr std::size_t LONGEST_STRING = 80;  // a full screen row and its line end

}  // namespace

std::string quotedString(const Bytes& bytes) {
    static const char* hex = "0123456789ABCDEF";
    std::string out = "\"";
    for (const char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (c == '\r') {
            out += "\\n";
        } else if (c == '\t') {
            out += "\\t";
        } else if (b >= 32 && b < 127) {
            // Codes 32 to 126 stand for themselves; the rest take exactly two hex digits, so byte
            // 10 becomes \x0A and a digit after it is not drawn in.
            out += c;
        } else {
            out += "\\x";
            out += hex[b >> 4];
            out += hex[b & 15];
        }
    }
    return out + "\"";
}

std::vector<std::string> textLines(const Bytes& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\r', start);
        // The line end belongs to the string it ends, so the next one starts just behind it.
        end = end == Bytes::npos ? text.size() : end + 1;
        while (end - start > LONGEST_STRING) {
            std::size_t cut = text.rfind(' ', start + LONGEST_STRING);
            // The blank stays at the end of the piece before the cut. Where no blank lies beyond
            // the start, the run is cut after 80 bytes, which also ensures that each turn moves
            // forward.
            if (cut == Bytes::npos || cut <= start) cut = start + LONGEST_STRING - 1;
            lines.push_back(quotedString(text.substr(start, cut + 1 - start)));
            start = cut + 1;
        }
        if (end > start) lines.push_back(quotedString(text.substr(start, end - start)));
        start = end;
    }
    // Callers use the first string without asking, so an empty text still gives one.
    if (lines.empty()) lines.push_back("\"\"");
    return lines;
}

// "King's  Hall!" becomes "kings-hall": the apostrophe vanishes, each run of other characters
// becomes one hyphen, and hyphens at the ends are dropped.
std::string NameMaker::make(const Bytes& from, const std::string& fallback) {
    std::string name;
    for (const char c : from) {
        const auto b = static_cast<unsigned char>(c);
        if (std::isalnum(b) && b < 128) {
            name += static_cast<char>(std::tolower(b));
        } else if (c == '\'') {
            continue;
        } else if (!name.empty() && name.back() != '-') {
            name += '-';
        }
    }
    while (!name.empty() && name.back() == '-') name.pop_back();
    if (name.size() > 24) {
        name.resize(24);
        while (!name.empty() && name.back() == '-') name.pop_back();
    }
    if (name.empty() || !std::isalpha(static_cast<unsigned char>(name[0]))) name = fallback;
    std::string unique = name;
    // The second "hall" becomes "hall-2" and the third "hall-3"; the suffix comes after the cut to
    // 24 characters and may exceed it.
    for (int n = 2; taken_.count(unique); ++n) unique = name + "-" + std::to_string(n);
    taken_.insert(unique);
    return unique;
}

}  // namespace quorvan::qdb
