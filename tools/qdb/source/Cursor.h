#pragma once
// Walks the lexemes of a declaration's header, of one of its lines, or of a
// whole program, and reads the items the declarations share: numbers and
// references. Its lines are lexed as the lexemes are wanted, and a
// program's cursor is refilled a line at a time, so that neither a long line
// nor a long program is ever held whole.

#include <deque>
#include <functional>
#include <optional>
#include <string>

#include "common/Diagnostics.h"
#include "source/Adventure.h"
#include "source/Lexer.h"

namespace quorvan::qdb {

class Cursor {
public:
    // Puts the next line into line; false when there are none.
    using Refill = std::function<bool(SourceLine&)>;

    // The lexemes of line (whose faults were reported when it was first
    // read), then those of the lines refill gives; lastLine: the line number
    // the cursor reports once it is at the end.
    Cursor(const SourceLine& line, int lastLine, Refill refill = nullptr);

    // Goes on with the lines of refill once the lexemes at hand run out.
    void continueWith(Refill refill) { refill_ = std::move(refill); }

    bool atEnd() { return !available(1); }
    const Lexeme* peek() { return available(1) ? &lexemes_[pos_] : nullptr; }
    // A reference to the lexeme stays valid until the next call of next().
    const Lexeme& next();
    // The next lexeme's text, moved out of it (which then stays, empty,
    // until the next call).
    Bytes takeText() { return std::move(advance().text); }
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
    Lexeme& advance();
    bool available(std::size_t count);
    // One more lexeme from the line at hand or the lines after it.
    bool pull();

    // A deque keeps the lexemes in place while more are appended; those
    // consumed are dropped before more come, all but the last one handed out.
    std::deque<Lexeme> lexemes_;
    std::size_t pos_ = 0;
    int lastLine_;
    Position lastEnd_;
    Refill refill_;
    SourceLine line_;
    LineLexer lexer_;
};

std::string describe(const Lexeme& lexeme);
// A number at the cursor; reports and gives nothing otherwise.
std::optional<int> readInteger(Cursor& c, Diagnostics& d, const char* what);
// A name, a number or a raw byte (=N) at the cursor.
std::optional<Ref> readRef(Cursor& c, Diagnostics& d, const std::string& what);

}  // namespace quorvan::qdb
