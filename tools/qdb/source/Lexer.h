#pragma once
// The source's lines, cut into lexemes one line at a time as the parser asks
// for them, so that no more of a long source is held than the line at hand.
// A line that starts with a blank or a tab belongs to the declaration above
// it; "#" starts a comment outside a string. Strings are in double quotes
// with the escapes \n (a line end, byte 13), \t, \", \\ and \xHH (any byte).

#include <cstddef>
#include <string_view>
#include <vector>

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
    std::size_t end = 0;  // the offset of its line end (or of the text's end)
    std::vector<Lexeme> lexemes;
};

class Lexer {
public:
    // text's first line is numbered firstLine, and starts at firstColumn of
    // it (a program read again from the middle of its line); text must
    // outlive the Lexer.
    Lexer(std::string_view text, int firstLine, Diagnostics& diagnostics, int firstColumn = 1)
        : text_(text), number_(firstLine - 1), shift_(firstColumn - 1), diagnostics_(diagnostics) {}

    // The next line that holds a lexeme into line; false at the end.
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
