// The introduction, and the declarations that qdb dump writes for databases
// that qdb did not lay out itself: header settings, end texts, use-26,
// as-found and the vocabulary as raw bytes.
#include <functional>

#include "common/Words.h"
#include "source/Declarations.h"

namespace quorvan::qdb::declarations {
namespace {

// Reads one integer and hands it to set only when it lies in low..high, both ends included. After
// a faulty or outlying value set is not called, so the Adventure keeps what it had. The keyword of
// the declaration being read names the setting in the messages.
void setting(DeclarationReader& r, Cursor& c, const Declaration&, int low, int high,
             const std::function<void(int)>& set) {
    const std::string& keyword = r.keyword();
    // Copied before the integer is read, so that a range error points at the value and not behind
    // it.
    const Position at = c.position();
    if (auto value = r.integer(c, keyword.c_str())) {
        if (*value < low || *value > high) {
            r.diagnostics().error(at,
                                  keyword + " must lie in " + std::to_string(low) + ".." + std::to_string(high));
        } else {
            set(*value);
        }
    }
    r.expectEnd(c, keyword.c_str());
    r.noBody();
}

}  // namespace

// Fills the Adventure's own intro and not a local one, so a second intro declaration adds its
// strings to those already there.
void intro(DeclarationReader& r, Cursor& c, const Declaration& decl) {
    IntroDecl& intro = r.adventure().intro;
    intro.line = decl.header.number;
    if (c.peekWord("items")) {
        c.next();
        intro.explicitItems = true;
    }
    r.expectEnd(c, "intro");
    for (SourceLine line; r.bodyLine(line);) {
        // Takes the strings of a line one by one. The strings "a" and "b" become the single piece
        // "ab", or two pieces after "intro items". The first lexeme that is no string ends the
        // line with one error.
        for (Cursor b(line, line.number); const Lexeme* l = b.peek();) {
            if (l->type != LexemeType::STRING) {
                r.diagnostics().error(line.start(), "the introduction holds only strings, not " + describe(*l));
                break;
            }
            // The free text is joined as it is read; it is cut into words later.
            if (intro.explicitItems || intro.pieces.empty()) intro.pieces.push_back(b.takeText());
            else intro.pieces.back() += b.takeText();
        }
    }
}

// The position is noted before setting() moves the cursor, and it stays noted even if the value is
// then refused.
void nounsPerVerb(DeclarationReader& r, Cursor& c, const Declaration& decl) {
    r.adventure().nounsPerVerbAt = c.position();
    setting(r, c, decl, 0, 255, [&r](int v) { r.adventure().nounsPerVerb = v; });
}

// The upper bound is the largest signed 16-bit number.
void actionEntries(DeclarationReader& r, Cursor& c, const Declaration& decl) {
    setting(r, c, decl, 0, 32767, [&r](int v) { r.adventure().actionEntries = v; });
}

void headerReserved(DeclarationReader& r, Cursor& c, const Declaration& decl) {
    setting(r, c, decl, 0, 255, [&r](int v) { r.adventure().headerReserved = v; });
}

// Takes the whole signed 16-bit range, so a negative number is accepted here, unlike in the
// settings above.
void headerReservedPair(DeclarationReader& r, Cursor& c, const Declaration& decl) {
    setting(r, c, decl, -32768, 32767, [&r](int v) { r.adventure().headerReservedPair = v; });
}

// Shared by action and the two end texts. Its messages use the keyword of the declaration, so a
// stray line below an action is reported as "action holds only its text". Strings on the indented
// lines are added to target by continuation().
void endText(DeclarationReader& r, Cursor& c, TextDecl& target) {
    const std::string& keyword = r.keyword();
    r.text(c, target, keyword.c_str());
    r.expectEnd(c, "the text");
    for (SourceLine line; r.bodyLine(line);) {
        if (!r.continuation(line)) r.diagnostics().error(line.start(), keyword + " holds only its text");
    }
    r.requireStrings(target, keyword);
    // The reader keeps a pointer to target while the text is open, and for an action target
    // belongs to a local that is moved into the list afterwards.
    r.end();
}

void objectEndText(DeclarationReader& r, Cursor& c, const Declaration&) { endText(r, c, r.adventure().objectEndText); }

void roomEndText(DeclarationReader& r, Cursor& c, const Declaration&) { endText(r, c, r.adventure().roomEndText); }

// Each word switches on one kind, in the singular or the plural and in any order. Nothing is
// switched off here, so several use-26 lines add up. An unknown word is reported and the words
// after it are still read.
void use26(DeclarationReader& r, Cursor& c, const Declaration& decl) {
    Adventure& a = r.adventure();
    while (!c.atEnd()) {
        const std::string kind = lowerCase(c.next().text);
        if (kind == "room" || kind == "rooms") {
            a.use26Rooms = true;
        } else if (kind == "object" || kind == "objects") {
            a.use26Objects = true;
        } else if (kind == "message" || kind == "messages") {
            a.use26Messages = true;
        } else {
            r.diagnostics().error(decl.header.number, "use-26 names rooms, objects or messages, not '" + kind + "'");
        }
    }
    r.noBody();
}

void asFound(DeclarationReader& r, Cursor& c, const Declaration&) {
    r.adventure().asFound = true;
    r.expectEnd(c, "as-found");
    r.noBody();
}

// Only 40 is stored, as the position of the number. 80 is accepted and changes nothing, and any
// other number is an error.
void layout(DeclarationReader& r, Cursor& c, const Declaration&) {
    const Position at = c.position();
    if (const auto columns = r.integer(c, "layout")) {
        if (*columns == 40) {
            r.adventure().layout40 = at;
        } else if (*columns != 80) {
            r.diagnostics().error(at, "layout is 40 or 80 (columns), not " + std::to_string(*columns));
        }
    }
    r.expectEnd(c, "layout");
    r.noBody();
}

void rawBlock(DeclarationReader& r, Cursor& c, const Declaration& decl) {
    const std::string& keyword = r.keyword();
    RawBlock block;
    block.line = decl.header.number;
    // The strings go through the same reading as any text, so a block may run over several
    // indented lines.
    TextDecl collected;
    r.text(c, collected, keyword.c_str());
    r.expectEnd(c, "the bytes");
    for (SourceLine line; r.bodyLine(line);) {
        if (!r.continuation(line)) r.diagnostics().error(line.start(), keyword + " holds only strings");
    }
    // The reader must let go of collected, which lasts only as long as this call.
    r.end();
    // The pieces are joined end to end, so how the bytes are split into strings does not matter:
    // "\x01" and "\x02" give the same block as "\x01\x02".
    for (const Bytes& piece : collected.pieces) block.bytes += piece;
    Adventure& a = r.adventure();
    // The keyword picks which of the four blocks is set; the same keyword given again replaces the
    // earlier block.
    if (keyword == "verb-table") a.verbTable = block;
    if (keyword == "verb-map") a.verbMap = block;
    if (keyword == "noun-table") a.nounTable = block;
    if (keyword == "noun-map") a.nounMap = block;
}

}  // namespace quorvan::qdb::declarations
