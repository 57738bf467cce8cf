#pragma once
// One reader for each kind of declaration, by its keyword. Each takes the
// items after the keyword from the cursor and its indented lines from the
// declaration reader, and adds what it declares to the Adventure.

#include "source/Cursor.h"
#include "source/DeclarationReader.h"

namespace quorvan::qdb::declarations {

using Reader = void (*)(DeclarationReader& r, Cursor& c, const Declaration& decl);

// Vocabulary: verb, noun.
void verb(DeclarationReader& r, Cursor& c, const Declaration& decl);
void noun(DeclarationReader& r, Cursor& c, const Declaration& decl);

// Entries: room, object, message, counter, flag, start.
void room(DeclarationReader& r, Cursor& c, const Declaration& decl);
void object(DeclarationReader& r, Cursor& c, const Declaration& decl);
void message(DeclarationReader& r, Cursor& c, const Declaration& decl);
void counter(DeclarationReader& r, Cursor& c, const Declaration& decl);
void flag(DeclarationReader& r, Cursor& c, const Declaration& decl);
void start(DeclarationReader& r, Cursor& c, const Declaration& decl);

// Programs: action, auto.
void action(DeclarationReader& r, Cursor& c, const Declaration& decl);
void autoAction(DeclarationReader& r, Cursor& c, const Declaration& decl);

// The introduction, and what a database that qdb did not lay out needs:
// settings, end texts, use-26, as-found and the raw vocabulary blocks.
void intro(DeclarationReader& r, Cursor& c, const Declaration& decl);
void nounsPerVerb(DeclarationReader& r, Cursor& c, const Declaration& decl);
void actionEntries(DeclarationReader& r, Cursor& c, const Declaration& decl);
void headerReserved(DeclarationReader& r, Cursor& c, const Declaration& decl);
void headerReservedPair(DeclarationReader& r, Cursor& c, const Declaration& decl);
void objectEndText(DeclarationReader& r, Cursor& c, const Declaration& decl);
void roomEndText(DeclarationReader& r, Cursor& c, const Declaration& decl);
void use26(DeclarationReader& r, Cursor& c, const Declaration& decl);
void asFound(DeclarationReader& r, Cursor& c, const Declaration& decl);
// layout 40: the texts are meant to read at 40 columns (a warning for a wider row).
void layout(DeclarationReader& r, Cursor& c, const Declaration& decl);
void rawBlock(DeclarationReader& r, Cursor& c, const Declaration& decl);

// The text of an action's entry, object-end-text and room-end-text.
void endText(DeclarationReader& r, Cursor& c, TextDecl& target);

}  // namespace quorvan::qdb::declarations
