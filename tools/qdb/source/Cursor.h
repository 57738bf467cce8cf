#pragma once
// Walks the lexemes of a declaration's header, of one of its lines, or of a
// whole program, and reads the items the declarations share: numbers and
// references. A program's cursor is refilled a line at a time, so that a long
// program is never held whole.

#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "common/Diagnostics.h"
#include "source/Adventure.h"
#include "source/Lexer.h"

namespace quorvan::qdb {

class Cursor {
public:
    // Puts the next line's lexemes into the line; false when there are none.
    using Refill = std::function<bool(SourceLine&)>;

    Cursor(const std::vector<Lexeme>& lexemes, int line, Refill refill = nullptr);

    bool atEnd() { return !available(1); }
    const Lexeme* peek() { return available(1) ? &lexemes_[pos_] : nullptr; }
    // A reference to the lexeme stays valid until the next call of next().
    const Lexeme& next();
    // The line of the next lexeme, or at the end that of the last one.
    int line() { return atEnd() ? lastLine_ : lexemes_[pos_].line; }
    // Where the next lexeme stands, or at the end just after the last one.
    Position position() { return atEnd() ? lastEnd_ : lexemes_[pos_].position(); }
    bool peekWord(const char* word);
    bool peekPunct(char c);
    bool peekString();
    // The word, then a string: a keyword that a name cannot be mistaken for.
    bool peekWordThenString(const char* word);
    void skipSeparators();
    // Passes over the rest of a step that has been reported: up to the next
    // separator or the end of the line, so that one mistake gives one message.
    void skipStep(int line);

private:
    bool available(std::size_t count);

    // A deque keeps the lexemes in place while more are appended; those
    // consumed are dropped before a refill, all but the last one handed out.
    std::deque<Lexeme> lexemes_;
    std::size_t pos_ = 0;
    int lastLine_;
    Position lastEnd_;
    Refill refill_;
    SourceLine scratch_;
};

std::string describe(const Lexeme& lexeme);
// A number at the cursor; reports and gives nothing otherwise.
std::optional<int> readInteger(Cursor& c, Diagnostics& d, const char* what);
// A name, a number or a raw byte (=N) at the cursor.
std::optional<Ref> readRef(Cursor& c, Diagnostics& d, const std::string& what);

}  // namespace quorvan::qdb
