#include "source/Lexer.h"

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
    LineLexer(std::string_view text, std::size_t offset, int number, int shift, Diagnostics& diagnostics)
        : text_(text), offset_(offset), number_(number), shift_(shift), diagnostics_(diagnostics) {}

    void lex(std::vector<Lexeme>& lexemes) {
        while (skipBlanks()) {
            const char c = text_[pos_];
            if (c == '#') break;
            const std::size_t at = offset_ + pos_;
            const int column = shift_ + static_cast<int>(pos_) + 1;
            if (c == '"') {
                lexemes.push_back({LexemeType::STRING, string(), number_, at, column});
            } else if (isPunctuation(c)) {
                lexemes.push_back({LexemeType::PUNCT, Bytes(1, c), number_, at, column});
                ++pos_;
            } else {
                lexemes.push_back({LexemeType::WORD, word(), number_, at, column});
            }
        }
    }

private:
    bool skipBlanks() {
        while (pos_ < text_.size() && (text_[pos_] == ' ' || text_[pos_] == '\t' || text_[pos_] == '\r')) ++pos_;
        return pos_ < text_.size();
    }

    Bytes word() {
        const std::size_t start = pos_;
        while (pos_ < text_.size()) {
            const char c = text_[pos_];
            if (c == ' ' || c == '\t' || c == '\r' || c == '"' || c == '#' || isPunctuation(c)) break;
            ++pos_;
        }
        return Bytes(text_.substr(start, pos_ - start));
    }

    Position here() const { return {number_, shift_ + static_cast<int>(pos_) + 1}; }

    // A quote that closes the line after words is the end of a string whose
    // opening quote is missing, not the start of one.
    bool onlyBlanksAfter(std::size_t at) const {
        return text_.find_first_not_of(" \t\r", at) == std::string_view::npos;
    }

    Bytes string() {
        const Position open = here();
        const bool last = onlyBlanksAfter(pos_ + 1) && pos_ > 0;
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
            if (last) {
                diagnostics_.error(open, "this double quote closes a string that has no opening double quote");
            } else {
                diagnostics_.error(open, "the string has no closing double quote on this line");
            }
        } else {
            ++pos_;
        }
        return out;
    }

    void escape(Bytes& out) {
        if (pos_ >= text_.size()) {
            diagnostics_.error(Position{number_, shift_ + static_cast<int>(pos_)}, "a backslash ends the line inside a string");
            return;
        }
        const Position at{number_, shift_ + static_cast<int>(pos_)};  // the backslash
        const char c = text_[pos_++];
        switch (c) {
            case 'n': out += '\r'; return;
            case 't': out += '\t'; return;
            case '"': out += '"'; return;
            case '\\': out += '\\'; return;
            case 'x': {
                const int high = pos_ < text_.size() ? hexValue(text_[pos_]) : -1;
                const int low = pos_ + 1 < text_.size() ? hexValue(text_[pos_ + 1]) : -1;
                if (high < 0 || low < 0) {
                    diagnostics_.error(at, "\\x needs two hexadecimal digits");
                    return;
                }
                pos_ += 2;
                out += toChar(static_cast<std::uint8_t>(high * 16 + low));
                return;
            }
            default:
                diagnostics_.error(at, std::string("unknown escape \\") + c +
                                                " in a string (known: \\n \\t \\\" \\\\ \\xHH)");
        }
    }

    std::string_view text_;
    std::size_t offset_;
    int number_;
    int shift_;
    Diagnostics& diagnostics_;
    std::size_t pos_ = 0;
};

}  // namespace

bool isPunctuation(char c) noexcept {
    return c == ',' || c == ':' || c == ';' || c == '=' || c == '@';
}

bool Lexer::nextLine(SourceLine& line) {
    while (!done_) {
        std::size_t end = text_.find('\n', start_);
        if (end == std::string_view::npos) end = text_.size();
        const std::string_view text = text_.substr(start_, end - start_);
        const std::size_t start = start_;
        ++number_;
        done_ = end == text_.size();
        start_ = done_ ? end : end + 1;
        line.number = number_;
        line.indented = !text.empty() && (text[0] == ' ' || text[0] == '\t');
        line.end = end;
        line.lexemes.clear();
        LineLexer(text, start, number_, shift_, diagnostics_).lex(line.lexemes);
        shift_ = 0;
        if (!line.lexemes.empty()) return true;
    }
    return false;
}

}  // namespace quorvan::qdb
