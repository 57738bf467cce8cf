#pragma once
// The source's lines, each a view of the source text, cut into lexemes one
// at a time as the parser asks for them: no more of a source is held than
// the lexemes at hand, however long a line is. A line that starts with a
// blank or a tab belongs to the declaration above it; "#" starts a comment
// outside a string. Strings are in double quotes with the escapes \n (a line
// end, byte 13), \t, \", \\ and \xHH (any byte).

#include <cstddef>
#include <string_view>

#include "common/Diagnostics.h"
#include "support/Bytes.h"

namespace quorvan::qdb {

enum class LexemeType { WORD, STRING, PUNCT };

struct Lexeme {
    LexemeType type = LexemeType::WORD;
    Bytes text;  // the word, the string's bytes, or the punctuation character
    int line = 0;
    std::size_t offset = 0;  // where it starts in the text the Lexer reads
    int column = 1;

    Position position() const noexcept { return {line, column}; }
};

struct SourceLine {
    int number = 0;
    bool indented = false;
    std::size_t offset = 0;  // where the line starts in the text the Lexer reads
    std::size_t end = 0;     // the offset of its line end (or of the text's end)
    std::string_view text;   // the line without its line end
    int shift = 0;           // the columns before text (a program read from the middle of its line)
    int firstColumn = 1;     // of its first lexeme

    // Where its first lexeme stands.
    Position start() const noexcept { return {number, firstColumn}; }
};

// The lexemes of one line, one at a time.
class LineLexer {
public:
    LineLexer() = default;
    // With diagnostics, the line is checked: its faults are reported and the
    // lexemes' texts are not made. Without, the lexemes are made in full and
    // nothing is reported (the Lexer checked the line when it first read it).
    LineLexer(const SourceLine& line, Diagnostics* diagnostics)
        : text_(line.text), offset_(line.offset), number_(line.number), shift_(line.shift),
          diagnostics_(diagnostics) {}

    // The next lexeme into lexeme; false at the end of the line or a comment.
    bool next(Lexeme& lexeme);

private:
    bool skipBlanks();
    void word(Bytes& out);
    void string(Bytes& out);
    void escape(Bytes& out);
    void put(Bytes& out, char c);
    void fault(Position at, const std::string& message);
    Position here() const { return {number_, shift_ + static_cast<int>(pos_) + 1}; }
    bool onlyBlanksAfter(std::size_t at) const;

    std::string_view text_;
    std::size_t offset_ = 0;
    int number_ = 0;
    int shift_ = 0;
    Diagnostics* diagnostics_ = nullptr;
    std::size_t pos_ = 0;
};

class Lexer {
public:
    // text's first line is numbered firstLine, and starts at firstColumn of
    // it (a program read again from the middle of its line); text must
    // outlive the Lexer and the lines it gives.
    Lexer(std::string_view text, int firstLine, Diagnostics& diagnostics, int firstColumn = 1)
        : text_(text), number_(firstLine - 1), shift_(firstColumn - 1), diagnostics_(diagnostics) {}

    // The next line that holds a lexeme into line, its faults reported; false
    // at the end.
    bool nextLine(SourceLine& line);
    // The offset of the first line not yet read.
    std::size_t position() const noexcept { return start_; }

private:
    std::string_view text_;
    std::size_t start_ = 0;
    bool done_ = false;
    int number_;
    int shift_;  // the columns before the first line's text
    Diagnostics& diagnostics_;
};

// The characters that end a word and stand as punctuation on their own.
bool isPunctuation(char c) noexcept;

}  // namespace quorvan::qdb
