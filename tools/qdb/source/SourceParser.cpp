/*
 * Turns source text into an Adventure one declaration at a time, lexing each line as the loop asks
 * for it. parseSource takes an unindented line as a header; parseDeclaration looks up its keyword
 * and passes the header's cursor to the reader function found. The DeclarationReader and
 * parseSource's own loop are given the same SourceLines, so the loop can drop body lines still
 * unread before it takes the next header.
 */
#include "source/SourceParser.h"

#include <map>
#include <set>
#include <utility>

#include "common/Words.h"
#include "source/Declarations.h"

namespace quorvan::qdb {
namespace {

// The words that begin an indented line of a room, object or message.
bool isProperty(const std::string& word) {
    static const std::set<std::string> properties = {"at",    "home", "weight", "points", "text", "north",
                                                     "south", "east", "west",   "up",     "down"};
    return properties.count(word) != 0;
}

declarations::Reader readerOf(const std::string& keyword) {
    using namespace declarations;
    static const std::map<std::string, Reader> readers = {
        {"intro", intro},
        {"verb", verb},
        {"noun", noun},
        {"room", room},
        {"object", object},
        {"message", message},
        {"counter", counter},
        {"flag", flag},
        {"start", start},
        {"action", action},
        {"auto", autoAction},
        {"nouns-per-verb", nounsPerVerb},
        {"action-entries", actionEntries},
        {"header-reserved", headerReserved},
        {"header-reserved-pair", headerReservedPair},
        {"object-end-text", objectEndText},
        {"room-end-text", roomEndText},
        {"use-26", use26},
        {"as-found", asFound},
        {"layout", layout},
        {"verb-table", rawBlock},
        {"verb-map", rawBlock},
        {"noun-table", rawBlock},
        {"noun-map", rawBlock},
    };
    // The map's keys are lower case, and so must keyword be; null means no such declaration.
    const auto found = readers.find(keyword);
    return found == readers.end() ? nullptr : found->second;
}

void parseDeclaration(DeclarationReader& reader, const Declaration& decl) {
    Diagnostics& d = reader.diagnostics();
    Cursor header(decl.header, decl.header.number);
    const Lexeme& keyword = header.next();
    const int line = decl.header.number;
    if (keyword.type != LexemeType::WORD) {
        d.error(line, "a declaration starts with a keyword, not " + describe(keyword));
        return;
    }
    const std::string word = lowerCase(keyword.text);
    const declarations::Reader read = readerOf(word);
    // Tested apart from other unknown words so that a property left unindented, such as north,
    // gets a hint to indent rather than the list of declarations.
    if (!read && isProperty(word)) {
        d.error(line, "'" + keyword.text + "' is a property of the room, object or message above: indent its line");
        return;
    }
    if (!read) {
        d.error(line, "unknown declaration '" + keyword.text +
                          "' (known: intro, verb, noun, room, object, message, counter, flag, start, action, "
                          "auto)");
        return;
    }
    reader.begin(word);
    read(reader, header, decl);
    reader.end();
}

}  // namespace

Adventure parseSource(const std::string& source, Diagnostics& diagnostics) {
    // The lexer's faults are reported first, as when the whole source was
    // lexed before the parse.
    Diagnostics lexical(diagnostics.file());
    Diagnostics parsing(diagnostics.file());
    parsing.follow(lexical);
    Adventure adventure;
    SourceLines lines(source, lexical);
    DeclarationReader reader(lines, adventure, parsing);
    SourceLine line;
    while (lines.next(line)) {
        if (line.indented) {
            // A declaration reads all its indented lines: this one comes before the first.
            parsing.error(line.start(), "an indented line before the first declaration");
            continue;
        }
        // line is moved from here, so startDeclaration takes the end from declaration.header; the
        // next read fills line again.
        const Declaration declaration{std::move(line)};
        lines.startDeclaration(declaration.header);
        parseDeclaration(reader, declaration);
        // Drops the body lines a reader left, or all of them after an unknown keyword. Left in
        // place, they would come back from next and be reported as lying before the first
        // declaration.
        while (lines.bodyLine(line)) {
        }
    }
    // Lexing and parsing alternate line by line, so the two lists can be joined in order only once
    // the loop is done.
    diagnostics.append(lexical);
    diagnostics.append(parsing);
    return adventure;
}

}  // namespace quorvan::qdb
