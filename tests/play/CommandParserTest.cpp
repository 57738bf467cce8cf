#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PlayFixture.h"
#include "play/CommandParser.h"

namespace quorvan::testing {
namespace {

const std::string NONE = NO_WORD;

struct ParseCase {
    std::string line;
    ParseResult result;
    std::string verbWord, nounWord, thirdWord;
    std::string verbTyped, nounTyped, thirdTyped;
    int verbNumber, nounNumber, thirdNounNumber, nounObject, secondObject;
    std::string message;  // what row 1 shows afterwards
};

// Words of the mill: TAKE 1, GO 3, EXAMINATI 4, GET 5 (= 1), NORTH 6 (= 3),
// PUT 8, CARRY 14 (= 1), JUMP 28; nouns LAMP 2 (object 1), BOX 3 (2),
// DOOR 7 (no object), PEBBLE 9 (6).
const std::vector<ParseCase> PARSE_CASES = {
    {"TAKE THE LAMP", ParseResult::PARSED, "TAKE", "LAMP", NONE, "TAKE", "LAMP", "", 1, 2, 0, 1, 0, ""},
    {"take the lamp", ParseResult::PARSED, "TAKE", "LAMP", NONE, "take", "lamp", "", 1, 2, 0, 1, 0, ""},
    {"The Lamp", ParseResult::NO_VERB, "LAMP", NONE, NONE, "Lamp", "", "", 0, 1, 0, 0, 0,
     "I don't know how to Lamp."},
    {"TAKE A", ParseResult::PARSED, "TAKE", "A", NONE, "TAKE", "A", "", 1, 1, 0, 0, 0, ""},
    {"PUT LAMP INTO BOX", ParseResult::PARSED, "PUT", "LAMP", "BOX", "PUT", "LAMP", "BOX", 8, 2, 3, 1, 2, ""},
    {"PUT LAMP NEAR BOX", ParseResult::PARSED, "PUT", "LAMP", "NEAR", "PUT", "LAMP", "NEAR", 8, 2, 0, 1, 0, ""},
    {"put the lamp in the box now", ParseResult::PARSED, "PUT", "LAMP", "BOX", "put", "lamp", "box", 8, 2, 3, 1,
     2, ""},
    {"Examination", ParseResult::PARSED, "EXAMINATI", NONE, NONE, "Examination", "", "", 4, 1, 0, 0, 0, ""},
    {"take feathered", ParseResult::PARSED, "TAKE", "FEATHERED", NONE, "take", "feathered", "", 1, 1, 0, 0, 0,
     ""},
    {"Plugh now", ParseResult::NO_VERB, "PLUGH", "NOW", NONE, "Plugh", "", "", 0, 1, 0, 0, 0,
     "I don't know how to Plugh."},
    {"jump", ParseResult::PARSED, "JUMP", NONE, NONE, "jump", "", "", 28, 1, 0, 0, 0, ""},
    {"get lamp", ParseResult::PARSED, "GET", "LAMP", NONE, "get", "lamp", "", 1, 2, 0, 1, 0, ""},
    {"carry box", ParseResult::PARSED, "CARRY", "BOX", NONE, "carry", "box", "", 1, 3, 0, 2, 0, ""},
    {"north", ParseResult::PARSED, "NORTH", NONE, NONE, "north", "", "", 3, 1, 0, 0, 0, ""},
    {"take door", ParseResult::PARSED, "TAKE", "DOOR", NONE, "take", "door", "", 1, 7, 0, 0, 0, ""},
    {"take pebble lamp", ParseResult::PARSED, "TAKE", "PEBBLE", "LAMP", "take", "pebble", "lamp", 1, 9, 2, 6, 1,
     ""},
    // Runs of blanks are one separator; blanks at either end add no word.
    {"take  lamp", ParseResult::PARSED, "TAKE", "LAMP", NONE, "take", "lamp", "", 1, 2, 0, 1, 0, ""},
    {"  take   the  lamp  ", ParseResult::PARSED, "TAKE", "LAMP", NONE, "take", "lamp", "", 1, 2, 0, 1, 0, ""},
    // A word is the line's last only when nothing follows it: an article
    // followed by a blank is skipped like any other.
    {"take the ", ParseResult::PARSED, "TAKE", NONE, NONE, "take", "", "", 1, 1, 0, 0, 0, ""},
    {"take lamp the  ", ParseResult::PARSED, "TAKE", "LAMP", NONE, "take", "lamp", "", 1, 2, 0, 1, 0, ""},
    {"take ", ParseResult::PARSED, "TAKE", NONE, NONE, "take", "", "", 1, 1, 0, 0, 0, ""},
    {"   ", ParseResult::NO_VERB, NONE, NONE, NONE, "", "", "", 0, 1, 0, 0, 0, "Huh?"},
    // Only a to z change case; an accented letter is another byte.
    {"tak\xe9 lamp", ParseResult::NO_VERB, "TAK\xe9", "LAMP", NONE, "tak\xe9", "", "", 0, 1, 0, 0, 0,
     "I don't know how to tak\xe9."},
    {"l", ParseResult::ONE_LETTER, NONE, NONE, NONE, "", "", "", 0, 1, 0, 0, 0, ""},
    {" ", ParseResult::ONE_LETTER, NONE, NONE, NONE, "", "", "", 0, 1, 0, 0, 0, ""},
};

TEST(CommandParser, ParsesTheCases) {
    PlayGame game;
    for (const ParseCase& c : PARSE_CASES) {
        SCOPED_TRACE("line \"" + c.line + "\"");
        game.console.clearScreen();
        game.command = ParsedCommand{};
        CommandParser parser(game.world, game.console, game.command);
        EXPECT_EQ(parser.parse(c.line), c.result);
        const ParsedCommand& p = game.command;
        EXPECT_EQ(p.commandLine, c.line);
        EXPECT_EQ(p.verbWord, c.verbWord);
        EXPECT_EQ(p.nounWord, c.nounWord);
        EXPECT_EQ(p.thirdWord, c.thirdWord);
        EXPECT_EQ(p.verbTyped, c.verbTyped);
        EXPECT_EQ(p.nounTyped, c.nounTyped);
        EXPECT_EQ(p.thirdTyped, c.thirdTyped);
        EXPECT_EQ(p.verbNumber, c.verbNumber);
        EXPECT_EQ(p.nounNumber, c.nounNumber);
        EXPECT_EQ(p.thirdNounNumber, c.thirdNounNumber);
        EXPECT_EQ(p.nounObject, c.nounObject);
        EXPECT_EQ(p.secondObject, c.secondObject);
        EXPECT_EQ(game.text(1), c.message);
    }
}

TEST(CommandParser, NextWordSkipsArticlesButNeverTheLastWord) {
    PlayGame game;
    CommandParser parser(game.world, game.console, game.command);
    parser.setRestOfLine("THE A INTO OF");
    EXPECT_EQ(parser.nextWord(), "OF");
    EXPECT_EQ(parser.nextWord(), NO_WORD);
    parser.setRestOfLine("THE A ");
    EXPECT_EQ(parser.nextWord(), NO_WORD);
    // Words that merely contain an article, or are part of one, are words.
    parser.setRestOfLine("THEM ONTO O X");
    EXPECT_EQ(parser.nextWord(), "THEM");
    EXPECT_EQ(parser.nextWord(), "ONTO");
    EXPECT_EQ(parser.nextWord(), "O");
    EXPECT_EQ(parser.nextWord(), "X");
    // Articles are recognised in any case, as the typed words need.
    parser.setRestOfLine("the Lamp");
    EXPECT_EQ(parser.nextWord(), "Lamp");
}

WordTable tableWith(std::size_t chunk, std::size_t offset, const std::string& bytes) {
    WordTable table;
    for (Bytes& c : table.chunks) c = Bytes(255, ' ');
    table.chunks[chunk].replace(offset, bytes.size(), bytes);
    return table;
}

TEST(CommandParser, LookUpWordNumbersByChunkAndPosition) {
    // A word's number is p/10 + 1 + 25 (c - 1), p the 1-based position of its
    // leading blank.
    EXPECT_EQ(CommandParser::lookUpWord(tableWith(1, 20, " LAMP"), "LAMP"), 28);
    EXPECT_EQ(CommandParser::lookUpWord(tableWith(0, 0, " LAMP"), "LAMP"), 1);
    EXPECT_EQ(CommandParser::lookUpWord(tableWith(7, 240, " LAMP"), "LAMP"), 200);
    // A nine-letter word fills its slot; the next slot's blank closes it.
    EXPECT_EQ(CommandParser::lookUpWord(tableWith(0, 10, " EXAMINATI"), "EXAMINATI"), 2);
    // Found only whole, exactly and in upper case.
    EXPECT_EQ(CommandParser::lookUpWord(tableWith(0, 10, " LAMPS"), "LAMP"), 0);
    EXPECT_EQ(CommandParser::lookUpWord(tableWith(0, 10, " lamp"), "LAMP"), 0);
    EXPECT_EQ(CommandParser::lookUpWord(tableWith(0, 10, " LAMP"), NO_WORD), 0);
    // The lowest chunk wins.
    WordTable twice = tableWith(3, 0, " LAMP");
    twice.chunks[2].replace(50, 5, " LAMP");
    EXPECT_EQ(CommandParser::lookUpWord(twice, "LAMP"), 56);
}

TEST(CommandParser, MapBytesGiveObjectsAndSynonyms) {
    PlayGame game;
    CommandParser parser(game.world, game.console, game.command);
    // A noun the table lacks takes noun 1's object.
    game.world.vocabulary().nounMap[0] = static_cast<char>(32 + 3);
    parser.parse("take wombat");
    EXPECT_EQ(game.command.nounNumber, 1);
    EXPECT_EQ(game.command.nounObject, 3);
    // A map byte below 32 would be a negative object: no object.
    game.world.vocabulary().nounMap[6] = '\x10';
    parser.parse("take door");
    EXPECT_EQ(game.command.nounObject, 0);
    // A synonym byte of 32 or less leaves the verb as it is.
    game.world.vocabulary().verbMap[7] = '\x05';
    parser.parse("put lamp");
    EXPECT_EQ(game.command.verbNumber, 8);
}

TEST(CommandParser, TypedWordsOfEarlierCommandsStay) {
    PlayGame game;
    CommandParser parser(game.world, game.console, game.command);
    parser.parse("put lamp in box");
    game.command.clear();
    parser.parse("jump");
    EXPECT_EQ(game.command.verbTyped, "jump");
    EXPECT_EQ(game.command.nounTyped, "lamp");
    EXPECT_EQ(game.command.thirdTyped, "box");
}

}  // namespace
}  // namespace quorvan::testing
