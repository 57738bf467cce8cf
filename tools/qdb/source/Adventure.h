#pragma once
// An adventure as its source declares it: names not yet numbered, texts not
// yet laid out, programs not yet compiled. The parser fills it; the build
// turns it into an Image.

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/Diagnostics.h"
#include "support/Bytes.h"
#include "support/Int16.h"
#include "tokens/TokenTable.h"

namespace quorvan::qdb {

// The byte written for the ignored argument of the noun-nowhere test: any
// byte but 0 (which would end the program) and 26 would do.
inline constexpr std::uint8_t IGNORED_DEFAULT = 1;

// A reference in the source: a name, a number with the meaning of its kind
// (checked against what exists), or a raw byte written as =N (not checked).
struct Ref {
    enum class Kind { NAME, NUMBER, RAW };
    Kind kind = Kind::NAME;
    std::string name;  // lower case for names; a vocabulary word keeps its case here
    int value = 0;
    int line = 0;
    int column = 1;
    std::string spelling() const;  // as the source wrote it, for messages
    Position position() const noexcept { return {line, column}; }
};

// No database holds more than 255 entries of a kind (the action table
// aside) or 200 words in a table: declarations past this many of a kind, and
// words past this many in one declaration, are read for their faults but not
// kept, so that a source of a million declarations costs no more than the
// tables can hold. The build reports the excess at the first one past the
// end of its table, as before.
inline constexpr std::size_t MAX_KEPT = 300;
// The action table has at most 32767 entries, each action one of them.
inline constexpr std::size_t MAX_KEPT_ACTIONS = 32767;

// A text: strings (joined for rooms and messages, and joined as they are
// read; one or more records each for objects), or a raw pointer written as @N.
struct TextDecl {
    bool given = false;
    std::optional<int> rawPointer;
    std::vector<Bytes> pieces;
    bool separatePieces = false;  // an object's: each string stays a piece of its own
    bool piecesNotKept = false;   // more than MAX_KEPT of them: the text is far too long
    int line = 0;
    int column = 1;  // of its name, or of the word it starts with
    Position position() const noexcept { return {line, column}; }
};

struct RoomDecl {
    std::string name;
    Bytes display;
    std::array<std::optional<Ref>, 6> exits;  // N S E W U D
    TextDecl text;
    int line = 0;
    int column = 1;  // of its name, or of the word it starts with
    Position position() const noexcept { return {line, column}; }
};

struct ObjectDecl {
    std::string name;
    Bytes display;
    std::optional<Ref> at;
    std::optional<Ref> home;
    int weight = 0;
    int points = 0;
    int weightLine = 0;
    int pointsLine = 0;
    int weightColumn = 1;  // of the value
    int pointsColumn = 1;
    TextDecl text;
    int line = 0;
    int column = 1;  // of its name, or of the word it starts with
    Position position() const noexcept { return {line, column}; }
};

struct MessageDecl {
    std::string name;
    TextDecl text;
    int line = 0;
    int column = 1;  // of its name, or of the word it starts with
    Position position() const noexcept { return {line, column}; }
};

struct NumberedName {  // counters and flags
    std::string name;
    std::optional<int> number;
    int line = 0;
    int column = 1;  // of its name, or of the word it starts with
    Position position() const noexcept { return {line, column}; }
};

struct VerbDecl {
    std::vector<std::string> words;  // upper case
    std::vector<int> wordColumns;    // where each stands on the line
    std::optional<int> number;
    std::optional<int> slot;
    int line = 0;
    int column = 1;  // of its name, or of the word it starts with
    Position position() const noexcept { return {line, column}; }
};

struct NounDecl {
    std::vector<std::string> words;  // upper case
    std::vector<int> wordColumns;    // where each stands on the line
    std::optional<Ref> object;
    std::optional<int> number;
    int line = 0;
    int column = 1;  // of its name, or of the word it starts with
    Position position() const noexcept { return {line, column}; }
};

struct ProgramStep {
    enum class Kind { TOKEN, BYTE };
    Kind kind = Kind::TOKEN;
    bool negated = false;
    const TokenInfo* token = nullptr;
    std::vector<Ref> args;
    int byte = 0;
    int line = 0;
    int column = 1;  // of its name, or of the word it starts with
    Position position() const noexcept { return {line, column}; }
};

// A program as the source writes it: its text, a view into the source that
// was parsed (which must outlive the Adventure), read again step by step when
// it is compiled, so that no program's steps are ever held whole.
struct ProgramSource {
    std::string_view text;
    int line = 0;  // the line text starts on
    int column = 1;  // and the column
    // The first step that looks up the object of the command's noun.
    std::optional<ProgramStep> nounStep;
};

struct ActionDecl {
    Ref verb;
    std::optional<Ref> noun;  // none: column 1
    std::optional<int> rawPointer;
    TextDecl text;  // an entry that a message number beyond the messages prints
    ProgramSource program;
    int line = 0;
    int column = 1;  // of its name, or of the word it starts with
    Position position() const noexcept { return {line, column}; }
};

struct AutoDecl {
    std::string label;
    ProgramSource program;
    int line = 0;
    int column = 1;  // of its name, or of the word it starts with
    Position position() const noexcept { return {line, column}; }
};

struct IntroDecl {
    bool explicitItems = false;
    std::vector<Bytes> pieces;
    int line = 0;
    int column = 1;  // of its name, or of the word it starts with
    Position position() const noexcept { return {line, column}; }
};

struct RawBlock {
    Bytes bytes;
    int line = 0;
    int column = 1;  // of its name, or of the word it starts with
    Position position() const noexcept { return {line, column}; }
};

struct Adventure {
    IntroDecl intro;
    std::vector<VerbDecl> verbs;
    std::vector<NounDecl> nouns;
    std::vector<RoomDecl> rooms;
    std::vector<ObjectDecl> objects;
    std::vector<MessageDecl> messages;
    std::vector<NumberedName> counters;
    std::vector<NumberedName> flags;
    std::vector<ActionDecl> actions;
    std::vector<AutoDecl> autoActions;
    std::optional<Ref> start;

    // Settings for databases that qdb did not lay out itself (qdb dump
    // writes them where the defaults would not give the same files).
    std::optional<int> nounsPerVerb;
    Position nounsPerVerbAt;
    std::optional<int> actionEntries;
    int headerReserved = 0;
    int headerReservedPair = 0;
    TextDecl objectEndText;
    TextDecl roomEndText;
    // The source keeps the faults of a database as it was found (qdb dump
    // writes this for a database that qdb check finds faults in); without it
    // the build refuses whatever qdb check would report.
    bool asFound = false;
    // Where the source asks for texts laid out for 40 columns ("layout 40"):
    // a source setting alone, the database does not keep it.
    std::optional<Position> layout40;
    bool use26Rooms = false;
    bool use26Objects = false;
    bool use26Messages = false;
    std::optional<RawBlock> verbTable, verbMap, nounTable, nounMap;
};

}  // namespace quorvan::qdb
