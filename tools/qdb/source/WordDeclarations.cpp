// verb WORD... [number N] [slot N] and noun WORD... [-> OBJECT] [number N].
#include <initializer_list>
#include <utility>

#include "common/Words.h"
#include "source/Declarations.h"

namespace quorvan::qdb::declarations {
namespace {

// Collects words up to the first stop word or the end, in upper case, with their columns in step.
// A lexeme that is not a word is reported and skipped. From "Take Get number 5" the list is TAKE,
// GET.
std::vector<std::string> words(DeclarationReader& r, Cursor& c, std::initializer_list<const char*> stops,
                               std::vector<int>& columns) {
    std::vector<std::string> list;
    while (!c.atEnd()) {
        for (const char* stop : stops) {
            // The stop word is peeked at, not taken, so that the caller's loop finds it and reads
            // its value.
            if (c.peekWord(stop)) return list;
        }
        const Lexeme& l = c.next();
        if (l.type != LexemeType::WORD) {
            r.diagnostics().error(l.position(), "a word expected, found " + describe(l));
            continue;
        }
        // Words past the limit are still consumed, but dropped from both lists, which keeps list
        // and columns the same length.
        if (list.size() < MAX_KEPT) {
            list.push_back(upperCase(l.text));
            columns.push_back(l.column);
        }
    }
    return list;
}

}  // namespace

void verb(DeclarationReader& r, Cursor& c, const Declaration& decl) {
    VerbDecl v;
    v.line = decl.header.number;
    v.column = c.position().column;
    v.words = words(r, c, {"number", "slot"}, v.wordColumns);
    // The options may come in either order, and a repeated one replaces the earlier value. A word
    // after an option is not added to the list: it goes to expectEnd, and the break ends the loop
    // whatever is left.
    while (!c.atEnd()) {
        if (c.peekWord("number")) {
            c.next();
            v.number = r.integer(c, "number");
        } else if (c.peekWord("slot")) {
            c.next();
            v.slot = r.integer(c, "slot");
        } else {
            r.expectEnd(c, "the verb");
            break;
        }
    }
    // The fault does not stop the declaration: it is still passed to keep below.
    if (v.words.empty()) r.diagnostics().error(v.position(), "a verb needs at least one word");
    r.noBody();
    keep(r.adventure().verbs, std::move(v));
}

void noun(DeclarationReader& r, Cursor& c, const Declaration& decl) {
    NounDecl n;
    n.line = decl.header.number;
    n.column = c.position().column;
    n.words = words(r, c, {"->", "number"}, n.wordColumns);
    // Same scheme as in verb: either order, the last value wins, anything else ends the loop.
    while (!c.atEnd()) {
        if (c.peekWord("->")) {
            c.next();
            n.object = r.ref(c, "the object after ->");
        } else if (c.peekWord("number")) {
            c.next();
            n.number = r.integer(c, "number");
        } else {
            r.expectEnd(c, "the noun");
            break;
        }
    }
    if (n.words.empty()) r.diagnostics().error(n.position(), "a noun needs at least one word");
    r.noBody();
    keep(r.adventure().nouns, std::move(n));
}

}  // namespace quorvan::qdb::declarations
