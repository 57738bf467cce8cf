/*
 * Cuts source text into numbered lines of lexemes. lexSource splits at line feeds and gives each
 * line to a LineLexer of its own, which walks it once from left to right with pos_ as its only
 * moving state. Faults go to the diagnostics with their line number and lexing goes on, so one
 * pass can report several, and the caller must look there and not at the result.
 */
#include "Lexer.h"

#include <cctype>

namespace quorvan::qdb {
namespace {

int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

class LineLexer {
public:
    LineLexer(const std::string& text, int number, Diagnostics& diagnostics)
        : text_(text), number_(number), diagnostics_(diagnostics) {}

    // Each branch moves pos_ forward by at least one character, which is what ends the loop: word
    // is called only on a character that it does not stop at.
    std::vector<Lexeme> lex() {
        std::vector<Lexeme> lexemes;
        while (skipBlanks()) {
            const char c = text_[pos_];
            if (c == '#') break;
            if (c == '"') {
                lexemes.push_back({LexemeType::STRING, string(), number_});
            } else if (isPunctuation(c)) {
                lexemes.push_back({LexemeType::PUNCT, Bytes(1, c), number_});
                ++pos_;
            } else {
                lexemes.push_back({LexemeType::WORD, word(), number_});
            }
        }
        return lexemes;
    }

private:
    bool skipBlanks() {
        while (pos_ < text_.size() && (text_[pos_] == ' ' || text_[pos_] == '\t' || text_[pos_] == '\r')) ++pos_;
        return pos_ < text_.size();
    }

    // A quote, # or punctuation ends the word without a blank before it: room:hall gives room, the
    // colon and hall.
    Bytes word() {
        const std::size_t start = pos_;
        while (pos_ < text_.size()) {
            const char c = text_[pos_];
            if (c == ' ' || c == '\t' || c == '\r' || c == '"' || c == '#' || isPunctuation(c)) break;
            ++pos_;
        }
        return text_.substr(start, pos_ - start);
    }

    // Starts on the opening quote. An escaped quote is taken by escape and so does not end the
    // string; without a closing quote the string runs to the end of the line.
    Bytes string() {
        ++pos_;
        Bytes out;
        while (pos_ < text_.size() && text_[pos_] != '"') {
            const char c = text_[pos_++];
            if (c != '\\') {
                out += c;
                continue;
            }
            escape(out);
        }
        if (pos_ >= text_.size()) {
            diagnostics_.error(number_, "the string has no closing double quote on this line");
        } else {
            ++pos_;
        }
        return out;
    }

    void escape(Bytes& out) {
        if (pos_ >= text_.size()) {
            diagnostics_.error(number_, "a backslash ends the line inside a string");
            return;
        }
        const char c = text_[pos_++];
        switch (c) {
            case 'n': out += '\r'; return;
            case 't': out += '\t'; return;
            case '"': out += '"'; return;
            case '\\': out += '\\'; return;
            case 'x': {
                const int high = pos_ < text_.size() ? hexValue(text_[pos_]) : -1;
                const int low = pos_ + 1 < text_.size() ? hexValue(text_[pos_ + 1]) : -1;
                // On a bad digit pos_ stays just after the x, so \x4g adds 4g to the string as
                // plain text after the error.
                if (high < 0 || low < 0) {
                    diagnostics_.error(number_, "\\x needs two hexadecimal digits");
                    return;
                }
                pos_ += 2;
                // For \x41 the digits are 4 and 1, which give byte 65.
                out += toChar(static_cast<std::uint8_t>(high * 16 + low));
                return;
            }
            default:
                diagnostics_.error(number_, std::string("unknown escape \\") + c +
                                                " in a string (known: \\n \\t \\\" \\\\ \\xHH)");
        }
    }

    const std::string& text_;
    int number_;
    Diagnostics& diagnostics_;
    std::size_t pos_ = 0;
};

}  // namespace

bool isPunctuation(char c) noexcept {
    return c == ',' || c == ':' || c == ';' || c == '=' || c == '@';
}

std::vector<SourceLine> lexSource(const std::string& source, Diagnostics& diagnostics) {
    std::vector<SourceLine> lines;
    std::size_t start = 0;
    int number = 0;
    while (start <= source.size()) {
        std::size_t end = source.find('\n', start);
        if (end == std::string::npos) end = source.size();
        const std::string text = source.substr(start, end - start);
        ++number;
        LineLexer lexer(text, number, diagnostics);
        SourceLine line{number, !text.empty() && (text[0] == ' ' || text[0] == '\t'), lexer.lex()};
        // Blank and comment lines are left out but still counted, so number stays the line in the
        // source.
        if (!line.lexemes.empty()) lines.push_back(std::move(line));
        if (end == source.size()) break;
        start = end + 1;
    }
    return lines;
}

}  // namespace quorvan::qdb
