#pragma once
// What the declarations of a source share while they are read: the lines
// below the declaration, the Adventure they fill, where faults go, and the
// pieces every kind of declaration is made of (names, numbers, references,
// texts that later lines continue, and programs).

#include <optional>
#include <string>

#include "common/Diagnostics.h"
#include "source/Adventure.h"
#include "source/Cursor.h"
#include "source/SourceLines.h"

namespace quorvan::qdb {

// A declaration's first line; the indented lines below it are read as its
// handler asks for them.
struct Declaration {
    SourceLine header;
};

// Adds decl to its list while the list holds fewer than limit (MAX_KEPT).
template <typename Decl>
void keep(std::vector<Decl>& list, Decl&& decl, std::size_t limit = MAX_KEPT) {
    if (list.size() < limit) list.push_back(std::forward<Decl>(decl));
}

// Adds a string read to a text: joined to the one before unless the text
// keeps its strings apart.
void addPiece(TextDecl& text, Bytes piece);

class DeclarationReader {
public:
    DeclarationReader(SourceLines& lines, Adventure& adventure, Diagnostics& diagnostics)
        : lines_(lines), a_(adventure), d_(diagnostics) {}

    Adventure& adventure() noexcept { return a_; }
    Diagnostics& diagnostics() noexcept { return d_; }
    // The keyword of the declaration being read, in lower case.
    const std::string& keyword() const noexcept { return keyword_; }
    void begin(const std::string& keyword);
    void end() noexcept { pending_ = nullptr; }

    bool bodyLine(SourceLine& line) { return lines_.bodyLine(line); }
    void expectEnd(Cursor& c, const char* what);
    // Reports a declaration that takes no indented lines and has some.
    void noBody();
    // A name that starts with a letter, in lower case.
    std::optional<std::string> name(Cursor& c, const char* what);
    std::optional<int> integer(Cursor& c, const char* what) { return readInteger(c, d_, what); }
    std::optional<Ref> ref(Cursor& c, const std::string& what) { return readRef(c, d_, what); }

    // A text: @N, or strings; later indented lines that start with a string
    // continue it, until another text starts or end() is called.
    void text(Cursor& c, TextDecl& target, const char* what);
    void requireStrings(const TextDecl& target, const std::string& what);
    // A body line that starts with a string continues the text before it:
    // true when the line was such a line (and has been taken).
    bool continuation(const SourceLine& line);

    // The program after the header's items: checked step by step as the
    // lines are read, and kept as its stretch of the source.
    ProgramSource program(Cursor& header, const Declaration& decl);

private:
    SourceLines& lines_;
    Adventure& a_;
    Diagnostics& d_;
    std::string keyword_;
    TextDecl* pending_ = nullptr;
};

}  // namespace quorvan::qdb
