/*
 * Hands out lexemes one at a time, lexing and refilling lines only when a caller looks further
 * ahead. The peeks go through available, which calls pull until enough lexemes are queued, and
 * advance then moves past one and notes where it ended for later messages. readInteger and readRef
 * build on this and report what they cannot read.
 */
#include "source/Cursor.h"

#include "common/Words.h"

namespace quorvan::qdb {

Cursor::Cursor(const SourceLine& line, int lastLine, Refill refill)
    : lastLine_(lastLine), lastEnd_{lastLine, 1}, refill_(std::move(refill)), line_(line), lexer_(line_, nullptr) {}

// The loop passes over lines that hold no lexeme. Once refill has no more lines it is dropped, so
// looking again at the end does not call it again.
bool Cursor::pull() {
    Lexeme lexeme;
    while (!lexer_.next(lexeme)) {
        if (!refill_) return false;
        if (!refill_(line_)) {
            refill_ = nullptr;
            return false;
        }
        // The lexer works on line_, whose content has just been replaced, so it has to start anew.
        lexer_ = LineLexer(line_, nullptr);
    }
    lexemes_.push_back(std::move(lexeme));
    return true;
}

bool Cursor::available(std::size_t count) {
    if (lexemes_.size() - pos_ >= count) return true;
    // Keeps the lexeme before pos_, since a caller may still hold a reference to it. With 5
    // lexemes all consumed, 4 are dropped and pos_ becomes 1.
    const std::size_t drop = pos_ > 0 ? pos_ - 1 : 0;
    lexemes_.erase(lexemes_.begin(), lexemes_.begin() + static_cast<std::ptrdiff_t>(drop));
    pos_ -= drop;
    while (lexemes_.size() - pos_ < count) {
        if (!pull()) return false;
    }
    return true;
}

const Lexeme& Cursor::next() { return advance(); }

// The cursor must not be at its end: callers peek first, as nothing is checked here.
Lexeme& Cursor::advance() {
    available(1);
    Lexeme& lexeme = lexemes_[pos_++];
    lastLine_ = lexeme.line;
    // A string's length in the source is not kept; its start will do.
    const int width = lexeme.type == LexemeType::STRING ? 0 : static_cast<int>(lexeme.text.size());
    // Just past the lexeme: a word of 5 letters at column 3 gives column 8.
    lastEnd_ = {lexeme.line, lexeme.column + width};
    return lexeme;
}

bool Cursor::peekWord(const char* word) {
    const Lexeme* l = peek();
    return l && l->type == LexemeType::WORD && isWordInAnyCase(l->text, word);
}

bool Cursor::peekPunct(char c) {
    const Lexeme* l = peek();
    return l && l->type == LexemeType::PUNCT && l->text[0] == c;
}

bool Cursor::peekString() {
    const Lexeme* l = peek();
    return l && l->type == LexemeType::STRING;
}

bool Cursor::peekWordThenString(const char* word) {
    // available may drop lexemes and shift pos_, so the index is taken only after it. The string
    // may stand on a following line.
    return peekWord(word) && available(2) && lexemes_[pos_ + 1].type == LexemeType::STRING;
}

void Cursor::skipSeparators() {
    while (peekPunct(',') || peekPunct(':') || peekPunct(';')) next();
}

void Cursor::skipStep(int line) {
    while (!atEnd() && lexemes_[pos_].line == line && !peekPunct(',') && !peekPunct(':') && !peekPunct(';')) next();
}

std::string describe(const Lexeme& l) {
    switch (l.type) {
        case LexemeType::STRING: return "a string";
        case LexemeType::PUNCT: return "'" + l.text + "'";
        case LexemeType::WORD: return "'" + l.text + "'";
    }
    return "'" + l.text + "'";
}

// What is not a number is left at the cursor, for the caller to skip or read otherwise.
std::optional<int> readInteger(Cursor& c, Diagnostics& d, const char* what) {
    const Lexeme* l = c.peek();
    std::optional<int> value;
    if (l && l->type == LexemeType::WORD) value = parseInteger(l->text);
    if (!value) {
        d.error(c.position(), std::string(what) + " needs a number");
        return std::nullopt;
    }
    c.next();
    return value;
}

std::optional<Ref> readRef(Cursor& c, Diagnostics& d, const std::string& what) {
    const Lexeme* l = c.peek();
    if (!l) {
        d.error(c.position(), what + " is missing");
        return std::nullopt;
    }
    Ref r;
    r.line = l->line;
    r.column = l->column;
    if (l->type == LexemeType::PUNCT && l->text == "=") {
        c.next();
        const auto value = readInteger(c, d, "=");
        if (!value) return std::nullopt;
        // Only a raw byte has its range checked here: =300 is refused, while a plain 300 passes as
        // a NUMBER.
        if (*value < 0 || *value > 255) {
            d.error(r.position(), "=" + std::to_string(*value) + " is no byte (0..255)");
            return std::nullopt;
        }
        r.kind = Ref::Kind::RAW;
        r.value = *value;
        return r;
    }
    if (l->type != LexemeType::WORD) {
        d.error(l->position(), what + " expected, found " + describe(*l));
        return std::nullopt;
    }
    const Lexeme& word = c.next();
    if (const auto value = parseInteger(word.text)) {
        r.kind = Ref::Kind::NUMBER;
        r.value = *value;
    } else {
        r.kind = Ref::Kind::NAME;
        // Lower case lets names match however the source capitalises them.
        r.name = lowerCase(word.text);
    }
    return r;
}

}  // namespace quorvan::qdb
