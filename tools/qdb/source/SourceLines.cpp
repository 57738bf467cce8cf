/*
 * Hands out the lexer's lines with one line of pushback: bodyLine keeps an unindented line in
 * ahead_, and next returns it before lexing further.
 */
#include "source/SourceLines.h"

#include <utility>

namespace quorvan::qdb {

bool SourceLines::next(SourceLine& line) {
    if (ahead_) {
        line = std::move(*ahead_);
        ahead_.reset();
        return true;
    }
    return lexer_.nextLine(line);
}

bool SourceLines::bodyLine(SourceLine& line) {
    if (!next(line)) return false;
    if (line.indented) {
        bodyEnd_ = line.end;
        return true;
    }
    ahead_ = std::move(line);
    return false;
}

}  // namespace quorvan::qdb
