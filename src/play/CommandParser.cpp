#include "play/CommandParser.h"

#include <cstddef>
#include <utility>

namespace quorvan {
namespace {

constexpr char BLANK = ' ';

void dropLeadingBlanks(std::string& text) {
    const std::size_t first = text.find_first_not_of(BLANK);
    text.erase(0, first == std::string::npos ? text.size() : first);
}

bool isArticle(std::string_view word) {
    const std::string key = " " + CommandParser::upperCase(word) + " ";
    return CommandParser::articleList.find(key) != std::string_view::npos;
}

// Byte `number` (1-based) of a map, or a blank when the map lacks it.
std::uint8_t mapByte(const Bytes& map, Int16 number) {
    if (number < 1 || static_cast<std::size_t>(number) > map.size()) return BLANK;
    return byteAt(map, static_cast<std::size_t>(number - 1));
}

}  // namespace

CommandParser::CommandParser(const World& world, Console& console, ParsedCommand& command)
    : world_(world), console_(console), command_(command) {}

std::string CommandParser::upperCase(std::string_view text) {
    std::string upper(text);
    for (char& c : upper) {
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - ('a' - 'A'));
    }
    return upper;
}

ParseResult CommandParser::parse(const std::string& line) {
    command_.clear();
    command_.commandLine = line;
    if (line.size() == 1) return ParseResult::ONE_LETTER;

    splitWords(upperCase(line));
    // A line of blanks holds no word at all; it gets the answer a single
    // blank gets as a one-letter command.
    if (command_.verbWord == NO_WORD) {
        console_.printText("Huh?", true);
        return ParseResult::NO_VERB;
    }

    setRestOfLine(line);
    command_.verbTyped = nextWord();
    command_.verbNumber = lookUpWord(world_.vocabulary.verbTable, command_.verbWord);
    if (command_.verbNumber == 0) {
        console_.printText("I don't know how to ");
        console_.printText(command_.verbTyped);
        console_.printText(".", true);
        return ParseResult::NO_VERB;
    }
    applySynonym();
    lookUpNouns();
    return ParseResult::PARSED;
}

// The upper-case words; anything after the third is ignored.
void CommandParser::splitWords(const std::string& upper) {
    setRestOfLine(upper);
    command_.verbWord = nextWord();
    if (!restOfLine_.empty()) command_.nounWord = nextWord();
    if (!restOfLine_.empty()) command_.thirdWord = nextWord();
    for (std::string* word : {&command_.verbWord, &command_.nounWord, &command_.thirdWord}) {
        if (word->size() > WORD_LENGTH) word->resize(WORD_LENGTH);
    }
}

// A verbMap byte above 32 names the verb this word stands for.
void CommandParser::applySynonym() {
    const int synonym = mapByte(world_.vocabulary.verbMap, command_.verbNumber) - BLANK;
    if (synonym > 0) command_.verbNumber = static_cast<Int16>(synonym);
}

// The typed words are taken in step with the upper-case ones, so each stays
// the word its upper-case form was made from.
void CommandParser::lookUpNouns() {
    if (command_.nounWord == NO_WORD) return;
    command_.nounTyped = nextWord();
    const Int16 noun = lookUpWord(world_.vocabulary.nounTable, command_.nounWord);
    if (noun != 0) command_.nounNumber = noun;
    // Also for a noun the table lacks: it stands for noun 1's object.
    command_.nounObject = objectOfNoun(command_.nounNumber);

    if (command_.thirdWord == NO_WORD) return;
    command_.thirdTyped = nextWord();
    command_.thirdNounNumber = lookUpWord(world_.vocabulary.nounTable, command_.thirdWord);
    if (command_.thirdNounNumber > 0) command_.secondObject = objectOfNoun(command_.thirdNounNumber);
}

// A map byte below 32 would be a negative object: it counts as no object.
Int16 CommandParser::objectOfNoun(Int16 noun) const {
    const std::uint8_t code = mapByte(world_.vocabulary.nounMap, noun);
    return code > BLANK ? static_cast<Int16>(code - BLANK) : Int16{0};
}

std::string CommandParser::nextWord() {
    dropLeadingBlanks(restOfLine_);
    while (!restOfLine_.empty()) {
        const std::size_t blank = restOfLine_.find(BLANK);
        // A word with no blank after it ends the line and is kept even when it
        // is an article ("TAKE A"); one followed by a blank is not the last,
        // so "TAKE A " skips it and has no second word.
        if (blank == std::string::npos) return std::exchange(restOfLine_, std::string());
        std::string word = restOfLine_.substr(0, blank);
        restOfLine_.erase(0, blank + 1);
        dropLeadingBlanks(restOfLine_);
        if (!isArticle(word)) return word;
    }
    return NO_WORD;
}

Int16 CommandParser::lookUpWord(const WordTable& table, const std::string& word) {
    if (word.empty() || word == NO_WORD) return 0;
    const std::string key = " " + word + " ";
    for (std::size_t chunk = 0; chunk < table.chunks.size(); ++chunk) {
        const std::size_t found = table.chunks[chunk].find(key);
        if (found == std::string::npos) continue;
        const std::size_t position = found + 1;
        return wrap16(static_cast<std::int32_t>(position / 10 + 1 + 25 * chunk));
    }
    return 0;
}

}  // namespace quorvan
