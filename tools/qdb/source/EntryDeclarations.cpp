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
    // Long and short spellings map to the same number, so "n" and "north" fill the same slot of
    // room.exits.
    static const std::map<std::string, int> directions = {
        {"north", 0}, {"n", 0}, {"south", 1}, {"s", 1}, {"east", 2}, {"e", 2},
        {"west", 3},  {"w", 3}, {"up", 4},    {"u", 4}, {"down", 5}, {"d", 5},
    };
    // The map holds lower-case words only, so the caller lowers the word first. A word that is no
    // direction gives -1.
    const auto found = directions.find(word);
    return found == directions.end() ? -1 : found->second;
}

// Where each property of an entry was first given: one given twice is an
// error (the last one would win unseen), with where the first one stands.
using Given = std::map<std::string, Position>;

// Records where property was first given and returns false. On a repeat it reports both places and
// returns true, and the caller must then leave the stored value alone. emplace does not replace an
// entry, so a third one is still compared with the first.
bool givenTwice(DeclarationReader& r, Given& given, const std::string& property, const Lexeme& key) {
    const auto [first, fresh] = given.emplace(property, key.position());
    if (fresh) return false;
    r.diagnostics().error(key.position(), "the " + property + " is given twice");
    r.diagnostics().note(first->second, "the first " + property + " is here");
    return true;
}

// One indented line of a room: exits, or its text (which ends the line).
void roomLine(DeclarationReader& r, const SourceLine& line, RoomDecl& room, Given& given) {
    Cursor b(line, line.number);
    while (!b.atEnd()) {
        b.skipSeparators();
        if (b.atEnd()) break;
        const Lexeme& key = b.next();
        const std::string k = lowerCase(key.text);
        // A quoted "text" is a string and not this keyword, hence the test of the type as well as
        // the word.
        if (key.type == LexemeType::WORD && k == "text") {
            // The first text stays, and the rest of this line is left unread.
            if (givenTwice(r, given, "text", key)) break;
            r.text(b, room.text, "text");
            r.expectEnd(b, "the text");
            break;
        }
        // The word is only a lead-in: "exits north hall" and "north hall" read the same.
        if (key.type == LexemeType::WORD && k == "exits") continue;
        // A string or punctuation counts as no direction, and so ends in the error below.
        const int direction = key.type == LexemeType::WORD ? directionOf(k) : -1;
        if (direction < 0) {
            r.diagnostics().error(key.position(), "a room has exits (north south east west up down) and a text, not " +
                                                   describe(key));
            break;
        }
        auto& exit = room.exits[static_cast<std::size_t>(direction)];
        // The order must match the numbers in directionOf: the name is looked up with the same
        // index as the exit.
        static const char* const names[] = {"north", "south", "east", "west", "up", "down"};
        // The key for Given is made from the direction and not from the word as written, so "n
        // hall, north cave" is caught as "exit north" given twice.
        const std::string name = std::string("exit ") + names[direction];
        if (givenTwice(r, given, name, key)) {
            // Only the repeated exit is passed over; the exits after it on the line are still
            // read.
            b.skipStep(line.number);
            continue;
        }
        // The direction is already noted as given, so a second one is a repeat even when this
        // reference cannot be read.
        exit = r.ref(b, "the room of the " + name);
    }
}

// One indented line of an object: one property.
void objectLine(DeclarationReader& r, const SourceLine& line, ObjectDecl& o, Given& given) {
    // Reads the property's word, checks it against the ones already given, then lets the matching
    // branch read the value. Strings that continue a text do not get here, because object() offers
    // each line to continuation() first.
    Cursor b(line, line.number);
    const Lexeme& key = b.next();
    const std::string k = lowerCase(key.text);
    const bool word = key.type == LexemeType::WORD;
    // The value is the name used in the messages and as the key in Given, so a repeated "at" is
    // reported as "location ('at')".
    static const std::map<std::string, std::string> properties = {
        {"text", "text"}, {"at", "location ('at')"}, {"home", "home"}, {"weight", "weight"}, {"points", "points"}};
    // An unknown word is not recorded here; it falls through to the error at the end of the chain.
    if (const auto property = properties.find(k); word && property != properties.end()) {
        if (givenTwice(r, given, property->second, key)) return;
    }
    if (word && k == "text") {
        r.text(b, o.text, "text");
    } else if (word && k == "at") {
        o.at = r.ref(b, "the object's location");
    } else if (word && k == "home") {
        o.home = r.ref(b, "the object's home");
    } else if (word && k == "weight") {
        // The place is taken before the value is read, since reading moves the cursor on. It is
        // kept even when the number turns out to be faulty.
        o.weightLine = line.number;
        o.weightColumn = b.position().column;
        // "weight fixed" stands for FIXED_WEIGHT; anything else must be an integer. A faulty one
        // leaves the weight as it was.
        if (b.peekWord("fixed")) {
            b.next();
            o.weight = FIXED_WEIGHT;
        } else if (auto w = r.integer(b, "weight")) {
            o.weight = *w;
        }
    } else if (word && k == "points") {
        o.pointsLine = line.number;
        o.pointsColumn = b.position().column;
        if (auto p = r.integer(b, "points")) o.points = *p;
    } else {
        // Returning here skips expectEnd, so an unknown property gives one error and not a second
        // one about the words after it.
        r.diagnostics().error(line.start(), "an object has at, home, weight, points and text, not " + describe(key));
        return;
    }
    r.expectEnd(b, k.c_str());
}

// Reads "counter score 5" as the name score with the number 5; without a number, n.number stays
// empty. An entry whose name is faulty is still kept, with an empty name and its position. list is
// the only thing that differs between counters and flags.
void numberedName(DeclarationReader& r, Cursor& c, const Declaration& decl, std::vector<NumberedName>& list,
                  const char* what) {
    NumberedName n;
    n.line = decl.header.number;
    n.column = c.position().column;
    if (auto word = r.name(c, what)) n.name = *word;
    if (!c.atEnd()) n.number = r.integer(c, what);
    r.expectEnd(c, what);
    r.noBody();
    keep(list, std::move(n));
}

}  // namespace

// Reads the header (a name, then an optional string to display), then the indented lines until
// bodyLine finds no more. A faulty name does not stop the reading, so the faults of the lines
// below are reported too.
void room(DeclarationReader& r, Cursor& c, const Declaration& decl) {
    RoomDecl room;
    room.line = decl.header.number;
    // Drops a text left open before this room; otherwise a string on the first indented line would
    // be added to that text.
    r.end();
    room.column = c.position().column;
    if (auto n = r.name(c, "a room")) room.name = *n;
    if (c.peekString()) room.display = c.next().text;
    r.expectEnd(c, "the room's name");
    Given given;
    for (SourceLine line; r.bodyLine(line);) {
        // continuation() has to come first: roomLine would report a line that starts with a string
        // as a fault.
        if (!r.continuation(line)) roomLine(r, line, room, given);
    }
    // Must come before keep, which moves the room and its name away.
    r.requireStrings(room.text, "the text of room '" + room.name + "'");
    keep(r.adventure().rooms, std::move(room));
}

// Works as room() does, but each indented line holds one property and the strings of the text stay
// apart.
void object(DeclarationReader& r, Cursor& c, const Declaration& decl) {
    ObjectDecl o;
    o.line = decl.header.number;
    // Set before any string is read, because addPiece looks at it for each one. The strings "a
    // lamp" and "a lit lamp" then stay two pieces and do not become one run of text.
    o.text.separatePieces = true;
    r.end();
    o.column = c.position().column;
    if (auto n = r.name(c, "an object")) o.name = *n;
    if (c.peekString()) o.display = c.next().text;
    r.expectEnd(c, "the object's name");
    Given given;
    for (SourceLine line; r.bodyLine(line);) {
        if (!r.continuation(line)) objectLine(r, line, o, given);
    }
    r.requireStrings(o.text, "the text of object '" + o.name + "'");
    keep(r.adventure().objects, std::move(o));
}

// The text may start on the header line or on one indented "text" line; strings on later lines
// continue it.
void message(DeclarationReader& r, Cursor& c, const Declaration& decl) {
    MessageDecl m;
    m.line = decl.header.number;
    m.column = c.position().column;
    if (auto n = r.name(c, "a message")) m.name = *n;
    r.text(c, m.text, "a message");
    r.expectEnd(c, "the message");
    for (SourceLine line; r.bodyLine(line);) {
        if (r.continuation(line)) continue;
        Cursor b(line, line.number);
        // Accepted only while no text has been given, so a second "text" line ends in the error
        // below.
        if (b.peekWord("text") && !m.text.given) {
            b.next();
            r.text(b, m.text, "text");
            r.expectEnd(b, "the text");
            continue;
        }
        r.diagnostics().error(line.start(), "a message holds only its text");
    }
    r.requireStrings(m.text, "the message '" + m.name + "'");
    // The reader points at m.text while the text is open, so it has to let go before m is moved
    // into the list.
    r.end();
    keep(r.adventure().messages, std::move(m));
}

void counter(DeclarationReader& r, Cursor& c, const Declaration& decl) {
    numberedName(r, c, decl, r.adventure().counters, "a counter");
}

void flag(DeclarationReader& r, Cursor& c, const Declaration& decl) {
    numberedName(r, c, decl, r.adventure().flags, "a flag");
}

// A second start is reported, yet its room replaces the first. A reference that could not be read
// leaves a.start empty, so a later start is then not counted as a repeat.
void start(DeclarationReader& r, Cursor& c, const Declaration&) {
    Adventure& a = r.adventure();
    if (a.start) r.diagnostics().error(c.position(), "the start room is given twice");
    a.start = r.ref(c, "the start room");
    r.expectEnd(c, "the start room");
    r.noBody();
}

}  // namespace quorvan::qdb::declarations
