#pragma once
// The source's lines, cut into lexemes. A line that starts with a blank or a
// tab belongs to the declaration above it; "#" starts a comment outside a
// string. Strings are in double quotes with the escapes \n (a line end, byte
// 13), \t, \", \\ and \xHH (any byte).

#include <string>
#include <vector>

#include "Diagnostics.h"
#include "support/Bytes.h"

namespace quorvan::qdb {

enum class LexemeType { WORD, STRING, PUNCT };

struct Lexeme {
    LexemeType type = LexemeType::WORD;
    Bytes text;  // the word, the string's bytes, or the punctuation character
    int line = 0;
};

struct SourceLine {
    int number = 0;
    bool indented = false;
    std::vector<Lexeme> lexemes;
};

std::vector<SourceLine> lexSource(const std::string& source, Diagnostics& diagnostics);

// The characters that end a word and stand as punctuation on their own.
bool isPunctuation(char c) noexcept;

}  // namespace quorvan::qdb
