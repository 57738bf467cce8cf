// qdb build refuses what the interpreter could not load or would misread,
// naming the line and the reason.
#include <gtest/gtest.h>

#include <string>

#include "QdbTestSupport.h"
#include "support/CaseNames.h"

namespace quorvan::qdb::testing {
namespace {

std::string repeated(const std::string& text, int count) {
    std::string out;
    for (int i = 0; i < count; ++i) out += text;
    return out;
}

std::string many(const std::string& prefix, int count, const std::string& suffix) {
    std::string text;
    for (int i = 1; i <= count; ++i) text += prefix + std::to_string(i) + suffix;
    return text;
}

struct ErrorCase {
    const char* name;
    std::string source;
    int line;
    int column;
    const char* says;
};

// Shown by the description rather than as a dump of the case's bytes.
void PrintTo(const ErrorCase& c, std::ostream* os) { *os << c.name; }

// Sources that start with ONE_ROOM have the hall on lines 1-2.
const std::string ROOM = ONE_ROOM;
const std::string ROCK = ROOM + "object rock \"a rock\"\n  at hall\n  text \"A rock.\"\n";  // lines 3-5
const std::string LOOK = ROCK + "verb look\nmessage m \"M.\\n\"\ncounter c\n";              // lines 6-8

const ErrorCase CASES[] = {
    {"UndefinedExitRoom", "room hall \"Hall\"\n  north cave\n  text \"A hall.\"\n", 2, 9, "no room is named 'cave'"},
    {"UndefinedObjectInToken", LOOK + "action look: carried lamp\n", 9, 22, "no object is named 'lamp'"},
    {"UndefinedVerb", ROOM + "action jump: light-on\n", 3, 8, "no verb has the word JUMP"},
    {"UndefinedNoun", LOOK + "action look lamp: light-on\n", 9, 13, "no noun has the word LAMP"},
    {"UndefinedMessage", LOOK + "action look: print hello\n", 9, 20, "no message is named 'hello'"},
    {"WeightOf26", ROOM + "object rock \"a rock\"\n  weight 26\n  text \"A rock.\"\n", 4, 10,
     "weight 26 cannot be stored: byte 26 ends the data file"},
    {"PointsOf26", ROOM + "object rock \"a rock\"\n  points 26\n  text \"A rock.\"\n", 4, 10, "points 26 cannot be stored"},
    {"TextOfNineRecords", "room hall \"Hall\"\n  text \"" + std::string(257, 'x') + "\"\n", 2, 8,
     "takes 9 records (288 bytes); a text holds at most eight records"},
    {"ObjectTextOfNineRecords", ROOM + "object rock \"a rock\"\n  text" + many(" \"r", 9, "\"") + "\n", 4, 8,
     "takes 9 records"},
    {"WordOfTenLetters", ROOM + "verb examinate\nverb inventory\nverb examination\n", 5, 6,
     "EXAMINATION is longer than 9 characters"},
    {"ZeroArgumentBeforeTheEnd", LOOK + "action look: move rock nowhere, print m\n", 9, 14,
     "'move rock nowhere' has an argument that is byte 0, and a zero byte ends a program"},
    {"MoveCounterBeforeANumber", LOOK + "action look: equals moves 5, print m\n", 9, 14, "counter 0, moves"},
    {"ZeroNumberBeforeTheEnd", LOOK + "action look: equals c 0, print m\n", 9, 14, "'not at-least COUNTER 1'"},
    {"Token26InAutoAction", ROCK + "auto: move-with rock rock\n", 6, 7, "is token 26, byte 26, which ends the data file"},
    {"Argument26InAutoAction", LOOK + "auto: equals c 26\n", 9, 7, "has an argument that is byte 26"},
    {"AutoActionStartingWith255", ROOM + "auto: byte 255\n", 3, 1, "takes it for the end mark"},
    {"ZeroByteInsideAutoAction", LOOK + "auto: flag =0, print m\n", 9, 7, "a zero byte ends an auto action"},
    {"TooManyRooms", many("room r", 254, " \"R\"\n  text \"R.\"\n"), 507, 6, "more than 254 rooms"},
    // Those past what the tables hold are read, not kept: still one message, at the same place.
    {"FarTooManyRooms", many("room r", 2000, " \"R\"\n  text \"R.\"\n"), 507, 6, "more than 254 rooms"},
    {"FarTooManyObjectRecords", ROOM + "object rock \"a rock\"\n  text" + repeated(" \"r\"", 5000) + "\n", 4, 8,
     "takes more than 300 records"},
    {"TooManyMessages", ROOM + many("message m", 255, " \"M.\"\n"), 257, 9, "more than 255 messages"},
    {"TooManyAutoActions", ROOM + many("auto a", 255, ": light-on\n"), 257, 1, "more than 254 auto actions"},
    {"TooManyVerbWords", ROOM + "verb" + many(" w", 201, "") + "\n", 3, 898, "would take slot 201: the word table has 200 slots"},
    {"DuplicateRoom", ROOM + ROOM, 3, 6, "a room named 'hall' is already declared"},
    {"DuplicateWord", ROOM + "verb take get\nverb grab get\n", 4, 11, "the verb word GET is already declared"},
    {"DuplicateProgram", LOOK + "action look: light-on\naction look *: light-off\n", 10, 8, "LOOK has a program already"},
    {"NamelessObjectWithPoints32", ROOM + "object ghost\n  points 32\n  text \"A ghost.\"\n", 3, 8,
     "the loader removes the blanks at the end of an object record"},
    {"NounsPerVerbTooSmall", ROOM + "verb look\nnoun a\nnoun b\naction look b: light-on\nnouns-per-verb 2\n", 7, 16,
     "nouns-per-verb 2 is less than noun 3"},
    {"IntroItemsWithoutEnd", "intro items\n  \"Hello\"\n" + ROOM, 1, 1, "the last introduction item must end in byte 255"},
    {"IntroItemQuoteAndBlank", "intro\n  \"He said \\\"hi\\\" twice\"\n" + ROOM, 1, 1,
     "the introduction item \"\"hi\" \" cannot be written"},
    {"Intro26", "intro\n  \"a\\x1Ab\"\n" + ROOM, 1, 1, "the introduction holds byte 26"},
    {"UnknownToken", LOOK + "action look: jump-around\n", 9, 14, "unknown token 'jump-around'"},
    {"MissingArgument", LOOK + "action look: move rock, light-on\n", 9, 14, "'move' needs 2 arguments (object, location)"},
    {"RoomWithoutText", "room hall \"Hall\"\n", 1, 6, "room 'hall' has no text"},
    {"ObjectWithoutText", ROOM + "object rock \"a rock\"\n", 3, 8, "object 'rock' has no text"},
    {"RawPointerNamingRecords", "room hall \"Hall\"\n  text @8\n", 2, 8, "@8 would name records of the text file"},
    {"NumberOutOfRange", LOOK + "action look: chance 300\n", 9, 21, "300 lies outside 0..255"},
    {"SignedOutOfRange", LOOK + "action look: add-score 128\n", 9, 24, "128 lies outside -127..127"},
    {"RoomNumberThatDoesNotExist", ROOM + "verb look\naction look: go-to 2\n", 4, 20, "there is no room 2"},
    {"RoomNameTooLong", "room hall \"" + std::string(27, 'H') + "\"\n  text \"A hall.\"\n", 1, 6,
     "the name is 27 characters long; the record holds 26"},
    {"NoRooms", "verb look\n", 1, 1, "an adventure needs at least one room"},
    {"ProgramOfNineRecords", ROOM + "verb look\naction look:" + repeated(" light-on", 256) + "\n", 4, 1,
     "the program is 257 bytes long"},
    {"UnknownEscape", "room hall \"Hall\"\n  text \"a\\qb\"\n", 2, 10, "unknown escape \\q"},
    {"UnclosedString", "room hall \"Hall\n  text \"a\"\n", 1, 11, "no closing double quote"},
    {"LayoutOfAnotherWidth", ROOM + "layout 60\n", 3, 8, "layout is 40 or 80 (columns), not 60"},
    {"UnknownDeclaration", ROOM + "thing x\n", 3, 1, "unknown declaration 'thing'"},
    // What qdb check would report is refused too, unless the source is as-found.
    {"NounObjectInAutoAction", ROOM + "auto: light-on, noun-carried\n", 3, 17,
     "'noun-carried' looks up the object of the command's noun, but auto actions run before the first command too"},
    {"NounObjectInColumnOne", LOOK + "action look: noun-here\n", 9, 14, "a command without a noun (column 1) has none"},
    {"NounObjectOfANounWithoutObject", LOOK + "noun box\naction look box: bring-noun\n", 10, 18, "noun 2 names no object"},
    {"RawValueNamingNoRoom", "room hall \"Hall\"\n  north =200\n  text \"A hall.\"\n", 2, 9, "=200 names no room"},
    {"RawValueNamingNoObject", LOOK + "action look: carried =9\n", 9, 22, "=9 names no object"},
    {"RawUndefinedToken", LOOK + "action look: byte 200\n", 1, 1,
     "the database would have this fault (only a source marked as-found keeps one): the program of verb 1 LOOK, "
     "noun 1, byte 1: undefined token 72"},
    {"RawPointerOfTheStartRoom", "room hall \"Hall\"\n  text @0\n", 1, 1,
     "room 1 (Hall)'s text has text pointer 0, which names no record"},
};

class BuildErrors : public ::testing::TestWithParam<ErrorCase> {};

TEST_P(BuildErrors, NamesTheLineAndTheReason) {
    const ErrorCase& c = GetParam();
    const auto messages = buildErrors(c.source);
    const std::string prefix = "test.qdb:" + std::to_string(c.line) + ":" + std::to_string(c.column) + ": error: ";
    bool found = false;
    for (const auto& message : messages) {
        found = found || (message.rfind(prefix, 0) == 0 && message.find(c.says) != std::string::npos);
    }
    EXPECT_TRUE(found) << "expected " << prefix << "..." << c.says << "...\ngot:\n" << joined(messages);
}

INSTANTIATE_TEST_SUITE_P(Cases, BuildErrors, ::testing::ValuesIn(CASES),
                         [](const ::testing::TestParamInfo<ErrorCase>& param) { return std::string(param.param.name); });

// A zero argument is fine as the last byte of a program, and token 26 and
// byte 26 are fine in an action program, which lives in the text file.
TEST(BuildAccepts, ZeroAsLastArgumentAnd26InTheTextFile) {
    const Image image = buildOk(LOOK + "action look: print m, move rock nowhere\n"
                                       "action look rock: move-with rock rock, equals c 26\n"
                                       "noun rock -> rock\n");
    ASSERT_FALSE(image.pointers.empty());
    const Bytes first = textOf(image, image.pointers[image.pointers.size() - 2]);
    EXPECT_EQ(first.substr(0, 6), bytes({46, 1, 25, 1, 0, 0}));  // no second zero is needed, the padding is zeros
    EXPECT_EQ(textOf(image, image.pointers.back()).substr(0, 7), bytes({26, 1, 1, 16, 1, 26, 0}));
}

TEST(BuildAccepts, FaultsInASourceMarkedAsFound) {
    const Image image = buildOk("as-found\nroom hall \"Hall\"\n  north =200\n  text @0\nverb look\n"
                                "action look: noun-here, byte 200\nauto: noun-carried\n");
    EXPECT_EQ(image.rooms[0][0], static_cast<char>(200));
    EXPECT_EQ(image.pointers[1], 0);
}

TEST(BuildAccepts, TheLastRoomAndWordThatFit) {
    buildOk(many("room r", 253, " \"R\"\n  text \"R.\"\n"));  // with the filler at 26: 254
    buildOk(ROOM + "verb" + many(" w", 200, "") + "\n");
}

TEST(BuildAccepts, AllErrorsOfASourceAtOnce) {
    const auto messages = buildErrors(ROOM + "object a \"a\"\n  weight 26\n  text \"a\"\nobject b \"b\"\n  points 26\n"
                                             "  text \"b\"\n");
    EXPECT_EQ(messages.size(), 2u) << joined(messages);
}

// A program is read a line at a time and its steps are compiled as they come:
// the faults still come in the order of the source, names before the bytes'
// faults, with the lines they stand on, across blank and comment lines.
TEST(BuildErrors, ProgramFaultsInOrderWithTheirLines) {
    const auto messages = buildErrors(ROCK +
                                      "auto: move-with rock rock\n"    // 6
                                      "\n"                             // 7
                                      "  # a comment\n"                // 8
                                      "  carried lamp, flag =0,\n"     // 9
                                      "  print hello, byte 26\n"       // 10
                                      "verb look\n"                    // 11
                                      "action look\n"                  // 12
                                      "  : light-on, at rock hall\n"   // 13
                                      "#c\n\n"                         // 14, 15
                                      "  print hello\n");              // 16
    const std::vector<std::string> expected = {
        "test.qdb:9:11: error: no object is named 'lamp' (declare it with 'object lamp')",
        "test.qdb:10:9: error: no message is named 'hello' (declare it with 'message hello')",
        "test.qdb:9:17: error: 'flag =0' has an argument that is byte 0, and a zero byte ends an auto action: the bytes "
        "after it would be cut off. A zero may only be the program's last byte",
        "test.qdb:6:7: error: 'move-with rock rock' is token 26, byte 26, which ends the data file for the interpreter, "
        "and auto actions stand in the data file (an action program, in the text file, may use it)",
        "test.qdb:10:16: error: 'byte 26' is byte 26, which ends the data file for the interpreter, and auto actions "
        "stand in the data file (an action program, in the text file, may use it)",
        "test.qdb:16:9: error: no message is named 'hello' (declare it with 'message hello')",
    };
    EXPECT_EQ(messages, expected);
}

// The lexer's faults come first, wherever they stand; a program's steps that
// go wrong are each reported once (a stray word before the program's colon
// is not read again as a token), and a declaration's body ends at the next
// line that is not indented.
TEST(BuildErrors, LexerFaultsFirstThenTheParse) {
    const auto messages = buildErrors(ROCK +
                                      "auto lbl extra: light-on\n"  // 6
                                      " verb\n"                     // 7
                                      "action 1 @3\n"               // 8
                                      "  x\n"                       // 9
                                      "room r \"R\n"                // 10
                                      "  text \"r\"\n");             // 11
    const std::vector<std::string> expected = {
        "test.qdb:10:8: error: the string has no closing double quote on this line",
        "test.qdb:6:10: error: unexpected 'extra' after the auto action's label",
        "test.qdb:7:2: error: unknown token 'verb'",
        "test.qdb:9:3: error: 'action' takes no indented lines",
    };
    EXPECT_EQ(messages, expected);
}

// A name not found is matched against the names of its own kind: the one
// close name is suggested; none when two are as close or none is close.
TEST(BuildErrors, AMisspeltNameGetsTheCloseNameOfItsKind) {
    const std::string world = ROCK + "verb look\nnoun rock -> rock\nmessage hello \"Hi.\"\nmessage help \"Help.\"\n"
                                     "counter oil\nflag lit\nroom cellar \"Cellar\"\n  text \"A cellar.\"\n";  // to 13
    struct Case {
        const char* step;
        const char* says;
    };
    const Case cases[] = {
        {"carryed rock", "14:14: error: unknown token 'carryed' (did you mean 'carried'?)"},
        {"at rack hall", "14:17: error: no object is named 'rack' (did you mean 'rock'?)"},
        {"go-to celar", "14:20: error: no room is named 'celar' (did you mean 'cellar'?)"},
        {"print helo", "14:20: error: no message is named 'helo' (declare it with 'message helo')"},  // hello, help: a tie
        {"print hellp", "14:20: error: no message is named 'hellp' (declare it with 'message hellp')"},
        {"print hallo", "14:20: error: no message is named 'hallo' (did you mean 'hello'?)"},
        {"add-counter oyl 1", "14:26: error: no counter is named 'oyl' (did you mean 'oil'?)"},
        {"set-flag lot", "14:23: error: no flag is named 'lot' (did you mean 'lit'?)"},
        {"set-flag dark", "14:23: error: no flag is named 'dark' (declare it with 'flag dark')"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.step);
        const auto messages = buildErrors(world + "action look: " + c.step + "\n");
        EXPECT_EQ(joined(messages), std::string("test.qdb:") + c.says + "\n");
    }
}

// The words of an action are compared with the words of their kind.
TEST(BuildErrors, AMisspeltWordGetsTheCloseWordOfItsKind) {
    const auto messages = buildErrors(ROCK + "verb look examine\nnoun rock -> rock\naction exmaine rokc: light-on\n");
    const std::vector<std::string> expected = {
        "test.qdb:8:8: error: no verb has the word EXMAINE (did you mean 'EXAMINE'?)",
        "test.qdb:8:16: error: no noun has the word ROKC (did you mean 'ROCK'?)",
    };
    EXPECT_EQ(messages, expected);
}

// A name of another kind is not "undeclared": the message says what it is
// and where it was declared.
TEST(BuildErrors, ANameOfAnotherKindSaysWhatItIs) {
    const auto messages = buildErrors(ROOM + "counter oil\nverb fill\naction fill: set-flag oil, at-least oil 2\n");
    const std::vector<std::string> expected = {
        "test.qdb:5:23: error: 'oil' is a counter, not a flag",
        "test.qdb:3:9: note: the counter 'oil' is declared here",
    };
    EXPECT_EQ(messages, expected);
}

// A second declaration of a name, a word, a program or a property is one
// error at the second, and a note at the first; nothing follows from it.
TEST(BuildErrors, ADuplicateNamesWhereTheFirstStands) {
    struct Case {
        const char* what;
        std::string source;
        std::vector<std::string> messages;
    };
    const Case cases[] = {
        {"a room", ROOM + "room cave \"Cave\"\n  south hall\n  text \"A cave.\"\nroom cave \"Cave\"\n  north hall\n"
                          "  text \"Again.\"\nstart cave\nobject lamp \"a lamp\"\n  at cave\n  text \"A lamp.\"\n",
         {"test.qdb:6:6: error: a room named 'cave' is already declared", "test.qdb:3:6: note: the first room 'cave' is here"}},
        {"a verb word", ROOM + "verb take get\nverb grab get\n",
         {"test.qdb:4:11: error: the verb word GET is already declared",
          "test.qdb:3:11: note: the first verb word GET is here"}},
        {"a program, named by its words", ROOM + "verb take\nnoun lamp\naction take lamp: light-on\n"
                                                 "action take lamp: light-off\n",
         {"test.qdb:6:8: error: TAKE LAMP has a program already", "test.qdb:5:8: note: the first program of TAKE LAMP is here"}},
        {"an object's place", ROOM + "object lamp \"a lamp\"\n  at hall\n  text \"A lamp.\"\n  at nowhere\n",
         {"test.qdb:6:3: error: the location ('at') is given twice", "test.qdb:4:3: note: the first location ('at') is here"}},
        {"a room's exit", ROOM + "room cave \"Cave\"\n  north hall, n cave\n  text \"A cave.\"\n",
         {"test.qdb:4:15: error: the exit north is given twice", "test.qdb:4:3: note: the first exit north is here"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(buildErrors(c.source), c.messages);
    }
}

// A string whose opening quote is missing is one message on the quote that
// is there; the rest of the line is not read into more faults.
TEST(BuildErrors, AMissingOpeningQuoteIsOneMessage) {
    const auto messages = buildErrors("room hall \"Hall\"\n  text A hall.\"\n");
    const std::vector<std::string> expected = {
        "test.qdb:2:15: error: this double quote closes a string that has no opening double quote"};
    EXPECT_EQ(messages, expected);
}

// The guide's example of the messages is what qdb says of its source.
TEST(BuildErrors, TheGuidesExampleOfTheMessages) {
    Diagnostics diagnostics("mistakes.qdb");
    EXPECT_FALSE(buildSource(guideBlock("mistakes.qdb"), diagnostics));
    EXPECT_EQ(joined(diagnostics.messages()), guideBlock("mistakes.out"));
}

// The pointer of a text must stay within 32767: record 4095 is the last a
// pointer can name.
TEST(BuildErrors, TextsBeyondTheLastPointer) {
    std::string source;
    for (int i = 1; i <= 253; ++i) {
        source += "object o" + std::to_string(i) + " \"o\"\n  text";
        for (int r = 1; r <= 8; ++r) source += " \"" + std::to_string(i) + "/" + std::to_string(r) + "\"";
        source += "\n";
    }
    for (int i = 1; i <= 253; ++i) {
        source += "room r" + std::to_string(i) + " \"R\"\n  text \"" + std::to_string(i) + std::string(250, '.') + "\"\n";
    }
    for (int i = 1; i <= 254; ++i) {
        source += "message m" + std::to_string(i) + " \"" + std::to_string(i) + std::string(250, '-') + "\"\n";
    }
    const auto messages = buildErrors(source);
    ASSERT_FALSE(messages.empty());
    EXPECT_NE(messages.front().find("its pointer would pass 32767"), std::string::npos) << messages.front();
}

// A source of more faults than anyone reads gives the first hundred and
// says there are more; the lexer's come first among them as always.
TEST(BuildErrors, AfterAHundredMessagesOneSaysThereAreMore) {
    const std::string unknown = ":1: error: unknown declaration 'x' (known: intro, verb, noun, room, object, message, "
                                "counter, flag, start, action, auto)";
    std::vector<std::string> messages = buildErrors(ROOM + repeated("x\n", 150));
    ASSERT_EQ(messages.size(), 101u);
    EXPECT_EQ(messages[0], "test.qdb:3" + unknown);
    EXPECT_EQ(messages[99], "test.qdb:102" + unknown);
    EXPECT_EQ(messages[100], "test.qdb: too many errors; the first 100 are shown");

    messages = buildErrors(ROOM + repeated("x\n", 60) + repeated("verb \"\n", 60));
    ASSERT_EQ(messages.size(), 101u);
    EXPECT_EQ(messages[0], "test.qdb:63:6: error: this double quote closes a string that has no opening double quote");
    EXPECT_EQ(messages[60], "test.qdb:3" + unknown);
    EXPECT_EQ(messages[99], "test.qdb:42" + unknown);
    EXPECT_EQ(messages[100], "test.qdb: too many errors; the first 100 are shown");
}

// A line of any length is read a lexeme at a time: a program of a million
// separators on its header line, or on an indented one, builds.
TEST(BuildAccepts, ALineOfAMillionSeparators) {
    const std::string commas(1'000'000, ',');
    const Image header = buildOk(ROOM + "verb wave\naction wave: " + commas + " light-on " + commas + "\n");
    EXPECT_EQ(header.textFile.find(bytes({48, 0})) != Bytes::npos, true);
    const Image body = buildOk(ROOM + "auto\n  " + commas + "\n  light-on\n");
    ASSERT_EQ(body.autoActions.size(), 1u);
    EXPECT_EQ(body.autoActions[0], bytes({48, 0}));
}

// The action table has 32767 entries at most, each action one of them.
TEST(BuildErrors, MoreActionsThanTheTableHoldsAreReportedOnce) {
    std::string source = ROOM + "verb v\n" + many("noun n", 200, "\n");
    for (int n = 1; n <= 200; ++n) {
        for (int k = 0; k < 165; ++k) source += "action v n" + std::to_string(n) + ": light-on\n";
    }
    const std::vector<std::string> messages = buildErrors(source);
    const std::string said = joined(messages);
    const std::size_t first = said.find("more than 32767 actions: the action table holds no more entries");
    ASSERT_NE(first, std::string::npos) << said.substr(0, 2000);
    EXPECT_EQ(said.find("more than 32767 actions", first + 1), std::string::npos);
}

}  // namespace
}  // namespace quorvan::qdb::testing
