/*
 * Turns source text into an Adventure in one forward pass, pulling lines from the lexer only as
 * they are needed. The keyword of an unindented line picks a handler, which reads the indented
 * lines below through bodyLine and stores its result in a_. The first unindented line met there
 * ends the body and waits in ahead_ for the main loop. Handlers share keyword_, bodyEnd_ and
 * pending_, the text that string lines continue, and these are reset for a new declaration. A
 * fault is recorded and reading goes on, so one run can report several.
 */
#include "SourceParser.h"

#include <cctype>
#include <charconv>
#include <functional>
#include <map>
#include <set>

#include "Cursor.h"
#include "Lexer.h"
#include "ProgramDecoder.h"
#include "ProgramReader.h"
#include "database/FileFormat.h"

namespace quorvan::qdb {

// The whole text must be one decimal number: "12x" stops from_chars before the end and gives
// nullopt, as do an empty text and a lone sign. The digits are read without their sign and negated
// afterwards, so -2147483648 is refused because 2147483648 does not fit an int.
std::optional<int> parseInteger(const std::string& text) {
    if (text.empty()) return std::nullopt;
    // from_chars takes no leading plus, so the sign is stepped over here and applied at the end.
    const std::size_t start = (text[0] == '-' || text[0] == '+') ? 1 : 0;
    if (start == text.size()) return std::nullopt;
    int value = 0;
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data() + start, end, value);
    if (stop != end || error != std::errc()) return std::nullopt;
    return text[0] == '-' ? -value : value;
}

// The cast to unsigned char is needed because tolower is undefined for negative values, which a
// plain char above 127 can have.
std::string lowerCase(std::string text) {
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// Shifts just a..z, such as 97 to 65, and leaves other bytes as they are whatever the locale,
// unlike lowerCase, which follows the C locale.
std::string upperCase(std::string text) {
    for (char& c : text) {
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
    }
    return text;
}

// Writes a reference back in source form for messages: a raw 12 comes out as =12, a plain number
// as 12.
std::string Ref::spelling() const {
    switch (kind) {
        case Kind::NAME: return name;
        case Kind::NUMBER: return std::to_string(value);
        case Kind::RAW: return "=" + std::to_string(value);
    }
    // Reached only if kind holds none of the three values above.
    return name;
}

namespace {

// A declaration's first line; the indented lines below it are read as its
// handler asks for them.
struct Declaration {
    // Owned here because parse reuses its own line variable for the lines below while the handler
    // still needs the header.
    SourceLine header;
};

// Good for one source: parse moves the finished Adventure out of a_. The source text and both
// Diagnostics must outlive the object, which holds a view of the one and references to the others.
class Parser {
public:
    // The lexer's faults go to lexical, the others to diagnostics.
    Parser(std::string_view source, Diagnostics& lexical, Diagnostics& diagnostics)
        : source_(source), lexer_(source, 1, lexical), d_(diagnostics) {}

    Adventure parse() {
        SourceLine line;
        while (nextLine(line)) {
            if (line.indented) {
                // A declaration reads all its indented lines: this one comes before the first.
                d_.error(line.number, "an indented line before the first declaration");
                continue;
            }
            Declaration declaration{std::move(line)};
            // A declaration without indented lines ends with its header; bodyLine moves this mark
            // on as it reads.
            bodyEnd_ = declaration.header.end;
            parseDeclaration(declaration);
            // Drains what the handler left unread, for example after an unknown keyword or a
            // header fault. Without it those lines would come back to the loop and be reported as
            // standing before the first declaration.
            while (bodyLine(line)) {
            }
        }
        return std::move(a_);
    }

private:
    // The line put back by bodyLine comes first, so no declaration is lost between a handler and
    // parse.
    bool nextLine(SourceLine& line) {
        if (ahead_) {
            line = std::move(*ahead_);
            ahead_.reset();
            return true;
        }
        return lexer_.nextLine(line);
    }

    // The declaration's next indented line; false at the next declaration,
    // which is kept for parse.
    bool bodyLine(SourceLine& line) {
        // Calling again after a false is harmless: the kept line is taken from ahead_, found
        // unindented and put back, so handlers and parse can both run to the end of a body.
        if (!nextLine(line)) return false;
        if (line.indented) {
            bodyEnd_ = line.end;
            return true;
        }
        ahead_ = std::move(line);
        return false;
    }

    // The words that begin an indented line of a room, object or message.
    static bool isProperty(const std::string& word) {
        // Used only to give a better hint when no handler matches; the room and object handlers
        // make their own comparisons, and a room also takes short forms such as n.
        static const std::set<std::string> properties = {"at",    "home", "weight", "points", "text", "north",
                                                         "south", "east", "west",   "up",     "down"};
        return properties.count(word) != 0;
    }

    // An early return needs no clean-up here, since parse skips the indented lines that remain.
    void parseDeclaration(Declaration& decl) {
        Cursor header(decl.header.lexemes, decl.header.number);
        const Lexeme& keyword = header.next();
        const int line = decl.header.number;
        if (keyword.type != LexemeType::WORD) {
            d_.error(line, "a declaration starts with a keyword, not " + describe(keyword));
            return;
        }
        const std::string word = lowerCase(keyword.text);
        using Handler = void (Parser::*)(Cursor&, Declaration&);
        // Keys are lower case because the word is lowered before the lookup. The four table and
        // map keywords share rawBlock, which tells them apart by keyword_.
        static const std::map<std::string, Handler> handlers = {
            {"intro", &Parser::intro},
            {"verb", &Parser::verb},
            {"noun", &Parser::noun},
            {"room", &Parser::room},
            {"object", &Parser::object},
            {"message", &Parser::message},
            {"counter", &Parser::counter},
            {"flag", &Parser::flag},
            {"start", &Parser::start},
            {"action", &Parser::action},
            {"auto", &Parser::autoAction},
            {"nouns-per-verb", &Parser::nounsPerVerb},
            {"action-entries", &Parser::actionEntries},
            {"header-reserved", &Parser::headerReserved},
            {"header-reserved-pair", &Parser::headerReservedPair},
            {"object-end-text", &Parser::objectEndText},
            {"room-end-text", &Parser::roomEndText},
            {"use-26", &Parser::use26},
            {"as-found", &Parser::asFound},
            {"verb-table", &Parser::rawBlock},
            {"verb-map", &Parser::rawBlock},
            {"noun-table", &Parser::rawBlock},
            {"noun-map", &Parser::rawBlock},
        };
        const auto found = handlers.find(word);
        if (found == handlers.end() && isProperty(word)) {
            d_.error(line, "'" + keyword.text + "' is a property of the room, object or message above: indent its line");
            return;
        }
        if (found == handlers.end()) {
            d_.error(line, "unknown declaration '" + keyword.text +
                               "' (known: intro, verb, noun, room, object, message, counter, flag, start, action, "
                               "auto)");
            return;
        }
        // Set before the call: handlers put it in their messages, and rawBlock chooses its target
        // by it.
        keyword_ = word;
        pending_ = nullptr;
        (this->*found->second)(header, decl);
        // pending_ may still point into a local of the handler that has just returned, so it must
        // not survive the call.
        pending_ = nullptr;
    }

    // --- pieces shared by the declarations --------------------------------

    void expectEnd(Cursor& c, const char* what) {
        // Reports the first leftover lexeme but does not consume it. A loop that calls this has to
        // break afterwards or it would meet the same lexeme forever.
        if (!c.atEnd()) d_.error(c.line(), std::string("unexpected ") + describe(*c.peek()) + " after " + what);
    }

    // Reports the first indented line only; parse drains the others, so a long stray body gives
    // one fault.
    void noBody() {
        SourceLine line;
        if (bodyLine(line)) d_.error(line.number, "'" + keyword_ + "' takes no indented lines");
    }

    // A lexeme that is no name is reported but left in place, so in a room line that has just a
    // quoted string the string is still read as the display text. A good name is stored in lower
    // case: Cave becomes cave.
    std::optional<std::string> name(Cursor& c, const char* what) {
        const Lexeme* l = c.peek();
        if (!l || l->type != LexemeType::WORD || !std::isalpha(static_cast<unsigned char>(l->text[0]))) {
            d_.error(c.line(), std::string(what) + " needs a name that starts with a letter");
            return std::nullopt;
        }
        c.next();
        return lowerCase(l->text);
    }

    std::optional<int> integer(Cursor& c, const char* what) { return readInteger(c, d_, what); }
    std::optional<Ref> ref(Cursor& c, const std::string& what) { return readRef(c, d_, what); }

    // A text: @N, or strings; later indented lines that start with a string
    // continue it.
    void text(Cursor& c, TextDecl& target, const char* what) {
        // Set before anything is read, so that requireStrings can tell a text that was announced
        // but left empty from one that was not declared.
        target.given = true;
        target.line = c.line();
        if (c.peekPunct('@')) {
            c.next();
            const auto value = integer(c, "@");
            if (value) target.rawPointer = *value;
            // A raw pointer is complete in itself; a string line after it is then reported as
            // continuing no text.
            pending_ = nullptr;
            return;
        }
        // The strings may also start on the next lines.
        if (!c.atEnd() && !c.peekString()) {
            d_.error(c.line(), std::string(what) + " needs a text in double quotes (or @N for a raw pointer)");
            return;
        }
        while (c.peekString()) target.pieces.push_back(c.next().text);
        // Later string lines are added through this pointer, so target must stay where it is until
        // the body has been read. Handlers therefore move their declaration into a_ only after
        // their line loop.
        pending_ = &target;
    }

    // Call this after the body is read, since the strings may begin on the lines below. A text not
    // given at all passes, and so does one with a raw pointer.
    void requireStrings(const TextDecl& target, const std::string& what) {
        if (target.given && !target.rawPointer && target.pieces.empty()) {
            d_.error(target.line, what + " needs a text in double quotes (or @N for a raw pointer)");
        }
    }

    // A body line that starts with a string continues the text before it.
    bool continuation(const SourceLine& line) {
        // The first lexeme alone decides, so the line must hold at least one. The result says
        // whether the line was dealt with, not whether it was correct.
        if (line.lexemes.front().type != LexemeType::STRING) return false;
        if (!pending_) {
            d_.error(line.number, "a string here continues no text");
            // True despite the fault, or the caller would go on to report the same line a second
            // time.
            return true;
        }
        for (const Lexeme& l : line.lexemes) {
            if (l.type != LexemeType::STRING) {
                d_.error(line.number, "only strings can continue a text, not " + describe(l));
                // Strings before the wrong lexeme are kept: a line of "a" 5 "b" adds a and drops
                // b.
                break;
            }
            pending_->pieces.push_back(l.text);
        }
        return true;
    }

    // The program after the header's items: checked step by step as the
    // lines are read, and kept as its stretch of the source.
    ProgramSource program(Cursor& header, Declaration& decl) {
        // The rest of the header is collected first because the offset of its first lexeme, often
        // the colon, marks where the program's stretch begins. With nothing left, the stretch
        // begins at the header's end.
        std::vector<Lexeme> rest;
        while (!header.atEnd()) rest.push_back(header.next());
        const std::size_t begin = rest.empty() ? decl.header.end : rest.front().offset;
        // The callback lets the reader run on into the indented lines, and moves bodyEnd_ forward
        // as it does.
        Cursor c(rest, decl.header.number, [this](SourceLine& line) { return bodyLine(line); });
        ProgramSource source;
        source.line = decl.header.number;
        ProgramReader reader(c, d_);
        for (ProgramStep step; reader.next(step);) {
            // Only the first step that looks up the noun's object is kept. The action table uses
            // it to report a program placed under a noun that names no object.
            if (!source.nounStep && step.token && usesNounObject(step.token->number)) source.nounStep = step;
        }
        // Has to follow the loop, which moves bodyEnd_. With begin at 10 and the last line read
        // ending at 60, this takes 50 characters from offset 10.
        source.text = source_.substr(begin, bodyEnd_ - begin);
        return source;
    }

    // --- the declarations --------------------------------------------------

    void intro(Cursor& c, Declaration& decl) {
        a_.intro.line = decl.header.number;
        // The optional word is looked for before expectEnd, which would otherwise report it as
        // unexpected.
        if (c.peekWord("items")) {
            c.next();
            a_.intro.explicitItems = true;
        }
        expectEnd(c, "intro");
        for (SourceLine line; bodyLine(line);) {
            for (const Lexeme& l : line.lexemes) {
                if (l.type != LexemeType::STRING) {
                    d_.error(line.number, "the introduction holds only strings, not " + describe(l));
                    // Leaves the rest of this line but not the body, so strings on later lines are
                    // still collected.
                    break;
                }
                a_.intro.pieces.push_back(l.text);
            }
        }
    }

    // Collects words up to one of the stops, which stays unread for the caller. "verb go run
    // number 3" gives GO and RUN with stops of number and slot. Other lexemes are reported and
    // skipped. Upper case matches the form in which the action table looks words up.
    std::vector<std::string> words(Cursor& c, std::initializer_list<const char*> stops) {
        std::vector<std::string> list;
        while (!c.atEnd()) {
            for (const char* stop : stops) {
                if (c.peekWord(stop)) return list;
            }
            const Lexeme& l = c.next();
            if (l.type != LexemeType::WORD) {
                d_.error(l.line, "a word expected, found " + describe(l));
                continue;
            }
            list.push_back(upperCase(l.text));
        }
        return list;
    }

    // The number and slot may come in either order after the words, and either may be left out.
    void verb(Cursor& c, Declaration& decl) {
        VerbDecl v;
        v.line = decl.header.number;
        v.words = words(c, {"number", "slot"});
        while (!c.atEnd()) {
            if (c.peekWord("number")) {
                c.next();
                v.number = integer(c, "number");
            } else if (c.peekWord("slot")) {
                c.next();
                v.slot = integer(c, "slot");
            } else {
                expectEnd(c, "the verb");
                // The unexpected lexeme is still unread, so the loop can end only here.
                break;
            }
        }
        if (v.words.empty()) d_.error(v.line, "a verb needs at least one word");
        noBody();
        a_.verbs.push_back(std::move(v));
    }

    // The arrow and the number are both optional and may come in either order; the object is kept
    // as an unresolved reference.
    void noun(Cursor& c, Declaration& decl) {
        NounDecl n;
        n.line = decl.header.number;
        n.words = words(c, {"->", "number"});
        while (!c.atEnd()) {
            if (c.peekWord("->")) {
                c.next();
                n.object = ref(c, "the object after ->");
            } else if (c.peekWord("number")) {
                c.next();
                n.number = integer(c, "number");
            } else {
                expectEnd(c, "the noun");
                break;
            }
        }
        if (n.words.empty()) d_.error(n.line, "a noun needs at least one word");
        noBody();
        a_.nouns.push_back(std::move(n));
    }

    void room(Cursor& c, Declaration& decl) {
        RoomDecl r;
        r.line = decl.header.number;
        pending_ = nullptr;
        // With a bad name the room is still read and stored, so faults in its body show up in the
        // same run.
        if (auto n = name(c, "a room")) r.name = *n;
        if (c.peekString()) r.display = c.next().text;
        expectEnd(c, "the room's name");
        // The values index r.exits, so their order fixes which exit is which: north 0 through down
        // 5.
        static const std::map<std::string, int> directions = {
            {"north", 0}, {"n", 0}, {"south", 1}, {"s", 1}, {"east", 2}, {"e", 2},
            {"west", 3},  {"w", 3}, {"up", 4},    {"u", 4}, {"down", 5}, {"d", 5},
        };
        for (SourceLine line; bodyLine(line);) {
            // An exit line leaves pending_ alone, so a string line after it still adds to the
            // room's text.
            if (continuation(line)) continue;
            Cursor b(line.lexemes, line.number);
            // One line may hold several exits: "exits north hall east cellar" skips the first
            // word, then sets exit 0 to hall and exit 2 to cellar. A pass consumes at least its
            // key, so the loop ends even when a reference cannot be read.
            while (!b.atEnd()) {
                b.skipSeparators();
                // Separators may end the line, in which case no key follows.
                if (b.atEnd()) break;
                const Lexeme& key = b.next();
                const std::string k = lowerCase(key.text);
                if (key.type == LexemeType::WORD && k == "text") {
                    text(b, r.text, "text");
                    expectEnd(b, "the text");
                    // A text uses up its line: exits written after its strings are reported by
                    // expectEnd and not read.
                    break;
                }
                if (key.type == LexemeType::WORD && k == "exits") continue;
                const auto found = directions.find(k);
                if (key.type != LexemeType::WORD || found == directions.end()) {
                    d_.error(line.number, "a room has exits (north south east west up down) and a text, not " +
                                              describe(key));
                    break;
                }
                auto& exit = r.exits[static_cast<std::size_t>(found->second)];
                // Reported, yet the later exit replaces the earlier one below.
                if (exit) d_.error(line.number, "the exit " + k + " is given twice");
                exit = ref(b, "the room of the exit " + k);
            }
        }
        requireStrings(r.text, "the text of room '" + r.name + "'");
        a_.rooms.push_back(std::move(r));
    }

    // Takes one property per line, unlike a room with its exits; whatever follows the value is
    // reported by expectEnd.
    void object(Cursor& c, Declaration& decl) {
        ObjectDecl o;
        o.line = decl.header.number;
        pending_ = nullptr;
        if (auto n = name(c, "an object")) o.name = *n;
        if (c.peekString()) o.display = c.next().text;
        expectEnd(c, "the object's name");
        for (SourceLine line; bodyLine(line);) {
            if (continuation(line)) continue;
            Cursor b(line.lexemes, line.number);
            const Lexeme& key = b.next();
            const std::string k = lowerCase(key.text);
            if (key.type == LexemeType::WORD && k == "text") {
                text(b, o.text, "text");
            } else if (key.type == LexemeType::WORD && k == "at") {
                o.at = ref(b, "the object's location");
            } else if (key.type == LexemeType::WORD && k == "home") {
                o.home = ref(b, "the object's home");
            } else if (key.type == LexemeType::WORD && k == "weight") {
                o.weightLine = line.number;
                // Tried before the number, because reading the word as an integer would be
                // reported as a fault.
                if (b.peekWord("fixed")) {
                    b.next();
                    o.weight = FIXED_WEIGHT;
                } else if (auto w = integer(b, "weight")) {
                    o.weight = *w;
                }
            } else if (key.type == LexemeType::WORD && k == "points") {
                o.pointsLine = line.number;
                if (auto p = integer(b, "points")) o.points = *p;
            } else {
                d_.error(line.number, "an object has at, home, weight, points and text, not " + describe(key));
                // Skips expectEnd, so a line with an unknown key gives one fault and not two.
                continue;
            }
            expectEnd(b, k.c_str());
        }
        requireStrings(o.text, "the text of object '" + o.name + "'");
        a_.objects.push_back(std::move(o));
    }

    void message(Cursor& c, Declaration& decl) {
        MessageDecl m;
        m.line = decl.header.number;
        if (auto n = name(c, "a message")) m.name = *n;
        // Run even when the header ends after the name: it makes m.text the pending text, so the
        // strings may start on the next line.
        text(c, m.text, "a message");
        expectEnd(c, "the message");
        for (SourceLine line; bodyLine(line);) {
            if (continuation(line)) continue;
            Cursor b(line.lexemes, line.number);
            if (b.peekWord("text") && !m.text.given) {
                b.next();
                text(b, m.text, "text");
                expectEnd(b, "the text");
                continue;
            }
            d_.error(line.number, "a message holds only its text");
        }
        requireStrings(m.text, "the message '" + m.name + "'");
        // pending_ points at m.text, which is about to be moved from.
        pending_ = nullptr;
        a_.messages.push_back(std::move(m));
    }

    // The number is optional and stays unset when left out. No range is checked here.
    void numberedName(Cursor& c, Declaration& decl, std::vector<NumberedName>& list, const char* what) {
        NumberedName n;
        n.line = decl.header.number;
        if (auto word = name(c, what)) n.name = *word;
        if (!c.atEnd()) n.number = integer(c, what);
        expectEnd(c, what);
        noBody();
        list.push_back(std::move(n));
    }
    void counter(Cursor& c, Declaration& decl) { numberedName(c, decl, a_.counters, "a counter"); }
    void flag(Cursor& c, Declaration& decl) { numberedName(c, decl, a_.flags, "a flag"); }

    void start(Cursor& c, Declaration& decl) {
        // The fault does not stop the reading, and the later room replaces the earlier one.
        if (a_.start) d_.error(decl.header.number, "the start room is given twice");
        a_.start = ref(c, "the start room");
        expectEnd(c, "the start room");
        noBody();
    }

    // The verb is followed by an optional noun, then one of three bodies: a raw pointer, a text or
    // a program. The action table tests for them in that order.
    void action(Cursor& c, Declaration& decl) {
        ActionDecl a;
        a.line = decl.header.number;
        if (auto v = ref(c, "the verb")) a.verb = *v;
        // The word text counts as the start of a text only when a string follows it. In "action
        // read text : ..." it is the noun.
        if (!c.atEnd() && !c.peekPunct(':') && !c.peekPunct('@') && !c.peekWordThenString("text")) {
            if (c.peekWord("*")) {
                // A star and a missing noun both leave a.noun unset, which the action table places
                // in column 1.
                c.next();
            } else {
                a.noun = ref(c, "the noun");
            }
        }
        if (c.peekPunct('@')) {
            c.next();
            a.rawPointer = integer(c, "@");
            expectEnd(c, "the raw pointer");
            noBody();
        } else if (c.peekWordThenString("text")) {
            c.next();
            endText(c, a.text);
        } else {
            // A header that simply ends is fine, since the program can start on the next line.
            // After a fault the leftover lexemes still go to program.
            if (!c.atEnd() && !c.peekPunct(':')) expectEnd(c, "the verb and noun");
            a.program = program(c, decl);
        }
        a_.actions.push_back(std::move(a));
    }

    void autoAction(Cursor& c, Declaration& decl) {
        AutoDecl a;
        a.line = decl.header.number;
        // A word straight after auto is taken as the label, in its own case, so a program on this
        // line has to follow a colon.
        if (const Lexeme* l = c.peek(); l && l->type == LexemeType::WORD) a.label = c.next().text;
        if (!c.atEnd() && !c.peekPunct(':')) expectEnd(c, "the auto action's label");
        a.program = program(c, decl);
        a_.autoActions.push_back(std::move(a));
    }

    // Both bounds are allowed values. set runs only for a value in range, so a faulty setting
    // leaves the Adventure's field as it was.
    void setting(Cursor& c, Declaration& decl, int low, int high, const std::function<void(int)>& set) {
        if (auto value = integer(c, keyword_.c_str())) {
            if (*value < low || *value > high) {
                d_.error(decl.header.number, keyword_ + " must lie in " + std::to_string(low) + ".." + std::to_string(high));
            } else {
                set(*value);
            }
        }
        expectEnd(c, keyword_.c_str());
        noBody();
    }
    void nounsPerVerb(Cursor& c, Declaration& decl) { setting(c, decl, 0, 255, [this](int v) { a_.nounsPerVerb = v; }); }
    // The upper bound is also the most entries the action table accepts when it works out its own
    // length.
    void actionEntries(Cursor& c, Declaration& decl) { setting(c, decl, 0, 32767, [this](int v) { a_.actionEntries = v; }); }
    void headerReserved(Cursor& c, Declaration& decl) { setting(c, decl, 0, 255, [this](int v) { a_.headerReserved = v; }); }
    void headerReservedPair(Cursor& c, Declaration& decl) {
        setting(c, decl, -32768, 32767, [this](int v) { a_.headerReservedPair = v; });
    }

    // Shared by the two end texts and by an action with a text; the messages name whichever
    // keyword is current.
    void endText(Cursor& c, TextDecl& target) {
        text(c, target, keyword_.c_str());
        expectEnd(c, "the text");
        for (SourceLine line; bodyLine(line);) {
            if (!continuation(line)) d_.error(line.number, keyword_ + " holds only its text");
        }
        requireStrings(target, keyword_);
        pending_ = nullptr;
    }
    void objectEndText(Cursor& c, Declaration&) { endText(c, a_.objectEndText); }
    void roomEndText(Cursor& c, Declaration&) { endText(c, a_.roomEndText); }

    // Takes several kinds on one line, singular or plural. Flags are only switched on, so further
    // use-26 lines add to the earlier ones.
    void use26(Cursor& c, Declaration& decl) {
        while (!c.atEnd()) {
            const std::string kind = lowerCase(c.next().text);
            if (kind == "room" || kind == "rooms") {
                a_.use26Rooms = true;
            } else if (kind == "object" || kind == "objects") {
                a_.use26Objects = true;
            } else if (kind == "message" || kind == "messages") {
                a_.use26Messages = true;
            } else {
                d_.error(decl.header.number, "use-26 names rooms, objects or messages, not '" + kind + "'");
            }
        }
        noBody();
    }

    void asFound(Cursor& c, Declaration&) {
        a_.asFound = true;
        expectEnd(c, "as-found");
        noBody();
    }

    void rawBlock(Cursor& c, Declaration& decl) {
        RawBlock block;
        block.line = decl.header.number;
        // A temporary text, so that the strings can run over several lines as a message's do; the
        // pieces are joined into one block afterwards.
        TextDecl collected;
        text(c, collected, keyword_.c_str());
        expectEnd(c, "the bytes");
        for (SourceLine line; bodyLine(line);) {
            if (!continuation(line)) d_.error(line.number, keyword_ + " holds only strings");
        }
        // collected ends with this call, so nothing may point to it any longer.
        pending_ = nullptr;
        for (const Bytes& piece : collected.pieces) block.bytes += piece;
        if (keyword_ == "verb-table") a_.verbTable = block;
        if (keyword_ == "verb-map") a_.verbMap = block;
        if (keyword_ == "noun-table") a_.nounTable = block;
        if (keyword_ == "noun-map") a_.nounMap = block;
    }

    std::string_view source_;
    Lexer lexer_;
    // Holds at most one line, the unindented one that ended a body.
    std::optional<SourceLine> ahead_;
    std::size_t bodyEnd_ = 0;  // where the declaration's last line read ends
    Diagnostics& d_;
    // Filled by the handlers in source order and moved out at the end of parse.
    Adventure a_;
    // The current declaration's keyword in lower case.
    std::string keyword_;
    // Not owned. Null when a string line would have nothing to continue.
    TextDecl* pending_ = nullptr;
};

}  // namespace

// Returns an Adventure even when there were faults, holding what could be read, so the caller has
// to look at diagnostics before relying on it.
Adventure parseSource(const std::string& source, Diagnostics& diagnostics) {
    // The lexer's faults are reported first, as when the whole source was
    // lexed before the parse.
    Diagnostics lexical(diagnostics.file());
    // Lexing happens line by line during the parse, so with a single list the two kinds of fault
    // would be interleaved. Two lists appended in turn keep them apart.
    Diagnostics parsing(diagnostics.file());
    Adventure adventure = Parser(source, lexical, parsing).parse();
    diagnostics.append(lexical);
    diagnostics.append(parsing);
    return adventure;
}

}  // namespace quorvan::qdb
