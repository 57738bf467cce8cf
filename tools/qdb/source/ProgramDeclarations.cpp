// action VERB [NOUN | *] followed by a program, a text or a raw pointer, and
// auto [LABEL] followed by a program.
#include <utility>

#include "source/Declarations.h"

namespace quorvan::qdb::declarations {
namespace {

// Reports what stands between the header's items and the program, and
// passes over it: one message, and the program still read from its colon.
void strayWords(DeclarationReader& r, Cursor& c, const char* what) {
    if (c.atEnd() || c.peekPunct(':')) return;
    r.expectEnd(c, what);
    while (!c.atEnd() && !c.peekPunct(':')) c.next();
}

}  // namespace

void action(DeclarationReader& r, Cursor& c, const Declaration& decl) {
    ActionDecl a;
    a.line = decl.header.number;
    a.column = c.position().column;
    if (auto v = r.ref(c, "the verb")) a.verb = *v;
    if (!c.atEnd() && !c.peekPunct(':') && !c.peekPunct('@') && !c.peekWordThenString("text")) {
        if (c.peekWord("*")) {
            c.next();
        } else {
            a.noun = r.ref(c, "the noun");
        }
    }
    if (c.peekPunct('@')) {
        c.next();
        a.rawPointer = r.integer(c, "@");
        r.expectEnd(c, "the raw pointer");
        r.noBody();
    } else if (c.peekWordThenString("text")) {
        c.next();
        endText(r, c, a.text);
    } else {
        strayWords(r, c, "the verb and noun");
        a.program = r.program(c, decl);
    }
    std::vector<ActionDecl>& actions = r.adventure().actions;
    // The one past the table's end is kept, for the build's own faults, and reported.
    if (actions.size() == MAX_KEPT_ACTIONS) {
        r.diagnostics().error(a.line, "more than 32767 actions: the action table holds no more entries");
    }
    keep(actions, std::move(a), MAX_KEPT_ACTIONS + 1);
}

void autoAction(DeclarationReader& r, Cursor& c, const Declaration& decl) {
    AutoDecl a;
    a.line = decl.header.number;
    if (const Lexeme* l = c.peek(); l && l->type == LexemeType::WORD) a.label = c.next().text;
    strayWords(r, c, "the auto action's label");
    a.program = r.program(c, decl);
    keep(r.adventure().autoActions, std::move(a));
}

}  // namespace quorvan::qdb::declarations
