#pragma once
// The source's lines as its declarations take them: a declaration's first
// line, then the indented lines below it, one at a time. The line after a
// declaration's last one is kept for the next declaration.

#include <cstddef>
#include <optional>
#include <string_view>

#include "common/Diagnostics.h"
#include "source/Lexer.h"

namespace quorvan::qdb {

class SourceLines {
public:
    // The lexer's faults go to lexical; source must outlive the lines.
    SourceLines(std::string_view source, Diagnostics& lexical) : source_(source), lexer_(source, 1, lexical) {}

    // The next line that holds a lexeme, indented or not; false at the end.
    bool next(SourceLine& line);
    // A declaration starts at its first line.
    void startDeclaration(const SourceLine& first) noexcept { bodyEnd_ = first.end; }
    // The declaration's next indented line; false at the next declaration.
    bool bodyLine(SourceLine& line);
    // The source from begin to the end of the declaration's last line read.
    std::string_view upToBodyEnd(std::size_t begin) const { return source_.substr(begin, bodyEnd_ - begin); }

private:
    std::string_view source_;
    Lexer lexer_;
    std::optional<SourceLine> ahead_;
    std::size_t bodyEnd_ = 0;  // where the declaration's last line read ends
};

}  // namespace quorvan::qdb
