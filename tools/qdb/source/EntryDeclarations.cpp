// The entries of the tables: rooms, objects and messages with their
// properties on the indented lines, counters and flags, the start room.
#include <map>
#include <utility>

#include "common/Words.h"
#include "database/FileFormat.h"
#include "source/Declarations.h"

namespace quorvan::qdb::declarations {
namespace {

// The exits of a room by their words: its byte in the record.
int directionOf(const std::string& word) {
    static const std::map<std::string, int> directions = {
        {"north", 0}, {"n", 0}, {"south", 1}, {"s", 1}, {"east", 2}, {"e", 2},
        {"west", 3},  {"w", 3}, {"up", 4},    {"u", 4}, {"down", 5}, {"d", 5},
    };
    const auto found = directions.find(word);
    return found == directions.end() ? -1 : found->second;
}

// One indented line of a room: exits, or its text (which ends the line).
void roomLine(DeclarationReader& r, const SourceLine& line, RoomDecl& room) {
    Cursor b(line, line.number);
    while (!b.atEnd()) {
        b.skipSeparators();
        if (b.atEnd()) break;
        const Lexeme& key = b.next();
        const std::string k = lowerCase(key.text);
        if (key.type == LexemeType::WORD && k == "text") {
            r.text(b, room.text, "text");
            r.expectEnd(b, "the text");
            break;
        }
        if (key.type == LexemeType::WORD && k == "exits") continue;
        const int direction = key.type == LexemeType::WORD ? directionOf(k) : -1;
        if (direction < 0) {
            r.diagnostics().error(line.number, "a room has exits (north south east west up down) and a text, not " +
                                                   describe(key));
            break;
        }
        auto& exit = room.exits[static_cast<std::size_t>(direction)];
        if (exit) r.diagnostics().error(line.number, "the exit " + k + " is given twice");
        exit = r.ref(b, "the room of the exit " + k);
    }
}

// One indented line of an object: one property.
void objectLine(DeclarationReader& r, const SourceLine& line, ObjectDecl& o) {
    Cursor b(line, line.number);
    const Lexeme& key = b.next();
    const std::string k = lowerCase(key.text);
    const bool word = key.type == LexemeType::WORD;
    if (word && k == "text") {
        r.text(b, o.text, "text");
    } else if (word && k == "at") {
        o.at = r.ref(b, "the object's location");
    } else if (word && k == "home") {
        o.home = r.ref(b, "the object's home");
    } else if (word && k == "weight") {
        o.weightLine = line.number;
        if (b.peekWord("fixed")) {
            b.next();
            o.weight = FIXED_WEIGHT;
        } else if (auto w = r.integer(b, "weight")) {
            o.weight = *w;
        }
    } else if (word && k == "points") {
        o.pointsLine = line.number;
        if (auto p = r.integer(b, "points")) o.points = *p;
    } else {
        r.diagnostics().error(line.number, "an object has at, home, weight, points and text, not " + describe(key));
        return;
    }
    r.expectEnd(b, k.c_str());
}

void numberedName(DeclarationReader& r, Cursor& c, const Declaration& decl, std::vector<NumberedName>& list,
                  const char* what) {
    NumberedName n;
    n.line = decl.header.number;
    if (auto word = r.name(c, what)) n.name = *word;
    if (!c.atEnd()) n.number = r.integer(c, what);
    r.expectEnd(c, what);
    r.noBody();
    keep(list, std::move(n));
}

}  // namespace

void room(DeclarationReader& r, Cursor& c, const Declaration& decl) {
    RoomDecl room;
    room.line = decl.header.number;
    r.end();
    if (auto n = r.name(c, "a room")) room.name = *n;
    if (c.peekString()) room.display = c.next().text;
    r.expectEnd(c, "the room's name");
    for (SourceLine line; r.bodyLine(line);) {
        if (!r.continuation(line)) roomLine(r, line, room);
    }
    r.requireStrings(room.text, "the text of room '" + room.name + "'");
    keep(r.adventure().rooms, std::move(room));
}

void object(DeclarationReader& r, Cursor& c, const Declaration& decl) {
    ObjectDecl o;
    o.line = decl.header.number;
    o.text.separatePieces = true;
    r.end();
    if (auto n = r.name(c, "an object")) o.name = *n;
    if (c.peekString()) o.display = c.next().text;
    r.expectEnd(c, "the object's name");
    for (SourceLine line; r.bodyLine(line);) {
        if (!r.continuation(line)) objectLine(r, line, o);
    }
    r.requireStrings(o.text, "the text of object '" + o.name + "'");
    keep(r.adventure().objects, std::move(o));
}

void message(DeclarationReader& r, Cursor& c, const Declaration& decl) {
    MessageDecl m;
    m.line = decl.header.number;
    if (auto n = r.name(c, "a message")) m.name = *n;
    r.text(c, m.text, "a message");
    r.expectEnd(c, "the message");
    for (SourceLine line; r.bodyLine(line);) {
        if (r.continuation(line)) continue;
        Cursor b(line, line.number);
        if (b.peekWord("text") && !m.text.given) {
            b.next();
            r.text(b, m.text, "text");
            r.expectEnd(b, "the text");
            continue;
        }
        r.diagnostics().error(line.number, "a message holds only its text");
    }
    r.requireStrings(m.text, "the message '" + m.name + "'");
    r.end();
    keep(r.adventure().messages, std::move(m));
}

void counter(DeclarationReader& r, Cursor& c, const Declaration& decl) {
    numberedName(r, c, decl, r.adventure().counters, "a counter");
}

void flag(DeclarationReader& r, Cursor& c, const Declaration& decl) {
    numberedName(r, c, decl, r.adventure().flags, "a flag");
}

void start(DeclarationReader& r, Cursor& c, const Declaration& decl) {
    Adventure& a = r.adventure();
    if (a.start) r.diagnostics().error(decl.header.number, "the start room is given twice");
    a.start = r.ref(c, "the start room");
    r.expectEnd(c, "the start room");
    r.noBody();
}

}  // namespace quorvan::qdb::declarations
