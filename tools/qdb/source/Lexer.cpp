/*
 * Cuts the source into lines and the lines into words, strings and punctuation. Lexer::nextLine
 * finds the next line that holds a lexeme and runs a LineLexer with diagnostics over all of it,
 * which reports the faults but makes no texts. A LineLexer without diagnostics then reads the same
 * line again and makes the texts silently. Both go through the same code, with put and fault
 * deciding which half takes effect, so the two readings split a line alike.
 */
#include "source/Lexer.h"

namespace quorvan::qdb {
namespace {

// Takes digits of either case and gives -1 for any other character.
int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

bool LineLexer::next(Lexeme& lexeme) {
    if (!skipBlanks()) return false;
    const char c = text_[pos_];
    // Seen only between lexemes, so a "#" inside a string is text. Moving to the line's end makes
    // later calls return false as well.
    if (c == '#') {
        pos_ = text_.size();
        return false;
    }
    lexeme.line = number_;
    lexeme.offset = offset_ + pos_;
    lexeme.column = here().column;
    // The caller may pass the same Lexeme again, so the text of the last one has to go.
    lexeme.text.clear();
    if (c == '"') {
        lexeme.type = LexemeType::STRING;
        string(lexeme.text);
    } else if (isPunctuation(c)) {
        lexeme.type = LexemeType::PUNCT;
        lexeme.text.assign(1, c);
        ++pos_;
    } else {
        // The character is no blank, quote, "#" or punctuation here, so word() takes at least one
        // character and the reading moves on.
        lexeme.type = LexemeType::WORD;
        word(lexeme.text);
    }
    return true;
}

// A carriage return counts as a blank, so lines that end in CR LF read like those that end in LF.
bool LineLexer::skipBlanks() {
    while (pos_ < text_.size() && (text_[pos_] == ' ' || text_[pos_] == '\t' || text_[pos_] == '\r')) ++pos_;
    return pos_ < text_.size();
}

// A checked line's texts are not made.
void LineLexer::put(Bytes& out, char c) {
    if (diagnostics_ == nullptr) out += c;
}

void LineLexer::fault(Position at, const std::string& message) {
    if (diagnostics_ != nullptr) diagnostics_->error(at, message);
}

// A quote that closes the line after words is the end of a string whose
// opening quote is missing, not the start of one.
bool LineLexer::onlyBlanksAfter(std::size_t at) const {
    return text_.find_first_not_of(" \t\r", at) == std::string_view::npos;
}

// A quote ends a word too: text"abc" is the word text and then a string, with no blank needed.
void LineLexer::word(Bytes& out) {
    const std::size_t start = pos_;
    while (pos_ < text_.size()) {
        const char c = text_[pos_];
        if (c == ' ' || c == '\t' || c == '\r' || c == '"' || c == '#' || isPunctuation(c)) break;
        ++pos_;
    }
    if (diagnostics_ == nullptr) out.assign(text_.substr(start, pos_ - start));
}

void LineLexer::string(Bytes& out) {
    const Position open = here();
    // Worked out before pos_ moves. A quote in the line's first place is always taken as an
    // opening one.
    const bool last = onlyBlanksAfter(pos_ + 1) && pos_ > 0;
    ++pos_;
    while (pos_ < text_.size() && text_[pos_] != '"') {
        // Steps past the backslash before escape() runs, so an escaped quote is used up there and
        // does not end this loop.
        const char c = text_[pos_++];
        if (c != '\\') {
            put(out, c);
            continue;
        }
        escape(out);
    }
    // A string cannot run on to the next line, so reaching the line's end means that no closing
    // quote was found.
    if (pos_ >= text_.size()) {
        if (last) {
            fault(open, "this double quote closes a string that has no opening double quote");
        } else {
            fault(open, "the string has no closing double quote on this line");
        }
    } else {
        ++pos_;
    }
}

void LineLexer::escape(Bytes& out) {
    if (pos_ >= text_.size()) {
        fault(Position{number_, shift_ + static_cast<int>(pos_)}, "a backslash ends the line inside a string");
        return;
    }
    // pos_ counts from 0 and is already past the backslash, so it equals the backslash's column
    // counted from 1: a backslash at index 4 leaves pos_ at 5, which is column 5.
    const Position at{number_, shift_ + static_cast<int>(pos_)};  // the backslash
    const char c = text_[pos_++];
    switch (c) {
        case 'n': put(out, '\r'); return;
        case 't': put(out, '\t'); return;
        case '"': put(out, '"'); return;
        case '\\': put(out, '\\'); return;
        case 'x': {
            // Both digits are looked at before pos_ moves. If one is missing, what follows the x
            // is read as plain text, and a quote there still closes the string. \x41 gives 4 * 16
            // + 1 = 65.
            const int high = pos_ < text_.size() ? hexValue(text_[pos_]) : -1;
            const int low = pos_ + 1 < text_.size() ? hexValue(text_[pos_ + 1]) : -1;
            if (high < 0 || low < 0) {
                fault(at, "\\x needs two hexadecimal digits");
                return;
            }
            pos_ += 2;
            put(out, toChar(static_cast<std::uint8_t>(high * 16 + low)));
            return;
        }
        default:
            // The unknown character is dropped and the string goes on, so later faults on the line
            // are still found.
            fault(at, std::string("unknown escape \\") + c + " in a string (known: \\n \\t \\\" \\\\ \\xHH)");
    }
}

bool isPunctuation(char c) noexcept {
    // "*" and "-" are not listed, so "*" is a word of its own and light-on is a single word.
    return c == ',' || c == ':' || c == ';' || c == '=' || c == '@';
}

bool Lexer::nextLine(SourceLine& line) {
    // Blank lines and lines with only a comment are passed over here but still counted in number_.
    while (!done_) {
        std::size_t end = text_.find('\n', start_);
        if (end == std::string_view::npos) end = text_.size();
        line.text = text_.substr(start_, end - start_);
        line.offset = start_;
        line.number = ++number_;
        line.indented = !line.text.empty() && (line.text[0] == ' ' || line.text[0] == '\t');
        line.end = end;
        line.shift = shift_;
        // Only the first line can start in the middle of a source line; the later ones start at
        // column 1.
        shift_ = 0;
        // For "a\nb" the first line ends at 1 and the next starts at 2; the second ends at 3, the
        // text's size, which sets done_.
        done_ = end == text_.size();
        start_ = done_ ? end : end + 1;
        // Read through once here, so that its faults are reported once
        // whatever the parser reads of it; the lexemes are read again as
        // they are wanted.
        LineLexer lexer(line, &diagnostics_);
        Lexeme lexeme;
        bool holdsLexeme = false;
        while (lexer.next(lexeme)) {
            if (!holdsLexeme) line.firstColumn = lexeme.column;
            holdsLexeme = true;
        }
        if (holdsLexeme) return true;
    }
    return false;
}

}  // namespace quorvan::qdb
