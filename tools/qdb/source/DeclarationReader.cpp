/*
 * Reads the parts that declarations share: names, texts with their continuation lines, and
 * programs. text leaves pending_ pointing at the text it filled, and continuation adds the strings
 * of later lines to it, so that target must stay in place until its last line is read. begin
 * starts each declaration afresh.
 */
#include "source/DeclarationReader.h"

#include <cctype>

#include "common/Words.h"
#include "source/ProgramReader.h"

namespace quorvan::qdb {

// Joined texts grow their single piece: "ab" then "cd" gives one piece "abcd". With separatePieces
// they stay two, and those past MAX_KEPT are only noted.
void addPiece(TextDecl& text, Bytes piece) {
    if (!text.separatePieces && !text.pieces.empty()) text.pieces.back() += piece;
    else if (text.pieces.size() < MAX_KEPT) text.pieces.push_back(std::move(piece));
    else text.piecesNotKept = true;
}

void DeclarationReader::begin(const std::string& keyword) {
    keyword_ = keyword;
    // Without this a string under the new declaration would be added to the text of the one
    // before.
    pending_ = nullptr;
}

void DeclarationReader::expectEnd(Cursor& c, const char* what) {
    if (!c.atEnd()) d_.error(c.position(), std::string("unexpected ") + describe(*c.peek()) + " after " + what);
}

void DeclarationReader::noBody() {
    SourceLine line;
    // One line is enough for the message, so a long body is reported once.
    if (bodyLine(line)) d_.error(line.start(), "'" + keyword_ + "' takes no indented lines");
}

std::optional<std::string> DeclarationReader::name(Cursor& c, const char* what) {
    const Lexeme* l = c.peek();
    if (!l || l->type != LexemeType::WORD || !std::isalpha(static_cast<unsigned char>(l->text[0]))) {
        d_.error(c.position(), std::string(what) + " needs a name that starts with a letter");
        return std::nullopt;
    }
    c.next();
    // l is still good after next(), since the cursor keeps the lexeme it handed out last.
    return lowerCase(l->text);
}

void DeclarationReader::text(Cursor& c, TextDecl& target, const char* what) {
    target.given = true;
    target.line = c.line();
    target.column = c.position().column;
    if (c.peekPunct('@')) {
        c.next();
        const auto value = integer(c, "@");
        if (value) target.rawPointer = *value;
        // A raw pointer replaces the text, so strings on later lines are reported instead of
        // added.
        pending_ = nullptr;
        return;
    }
    // The strings may also start on the next lines.
    if (!c.atEnd() && !c.peekString()) {
        d_.error(c.position(), std::string(what) + " needs a text in double quotes (or @N for a raw pointer)");
        return;
    }
    while (c.peekString()) addPiece(target, c.takeText());
    // Set even when no string has come yet, as the text may begin on the next line; requireStrings
    // finds the case where none follows.
    pending_ = &target;
}

// To be called after the continuation lines are read, since until then a text may rightly be
// empty.
void DeclarationReader::requireStrings(const TextDecl& target, const std::string& what) {
    if (target.given && !target.rawPointer && target.pieces.empty()) {
        d_.error(target.position(), what + " needs a text in double quotes (or @N for a raw pointer)");
    }
}

// True means that the line began with a string and is dealt with, even if a fault was reported;
// false leaves it for the caller to read as something else.
bool DeclarationReader::continuation(const SourceLine& line) {
    Cursor c(line, line.number);
    if (!c.peekString()) return false;
    if (!pending_) {
        d_.error(line.start(), "a string here continues no text");
        return true;
    }
    while (const Lexeme* l = c.peek()) {
        if (l->type != LexemeType::STRING) {
            d_.error(line.start(), "only strings can continue a text, not " + describe(*l));
            break;
        }
        addPiece(*pending_, c.takeText());
    }
    return true;
}

ProgramSource DeclarationReader::program(Cursor& header, const Declaration& decl) {
    const Lexeme* first = header.peek();
    // Where nothing follows on the header line, the program's text starts at the end of that line.
    const std::size_t begin = first ? first->offset : decl.header.end;
    ProgramSource source;
    source.line = decl.header.number;
    source.column = first ? first->column : 1;
    header.continueWith([this](SourceLine& line) { return bodyLine(line); });
    ProgramReader reader(header, d_);
    // This pass reports faults and remembers the first step that needs the noun's object; the
    // steps themselves are not kept.
    for (ProgramStep step; reader.next(step);) {
        if (!source.nounStep && step.token && step.token->readsNounObject) source.nounStep = step;
    }
    // Taken after the loop, which has by then drawn the body lines through the cursor.
    source.text = lines_.upToBodyEnd(begin);
    return source;
}

}  // namespace quorvan::qdb
