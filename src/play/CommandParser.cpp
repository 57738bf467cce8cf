#include "play/CommandParser.h"

#include <algorithm>
#include <array>
#include <cstddef>

namespace quorvan {
namespace {

constexpr char BLANK = ' ';

char upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - ('a' - 'A')) : c; }

// Blank + word + blank, in upper case, sought in the article list; a word too
// long for the list cannot be in it.
bool isArticle(std::string_view word) {
    std::array<char, CommandParser::articleList.size()> key{};
    if (word.size() + 2 > key.size()) return false;
    key[0] = BLANK;
    std::transform(word.begin(), word.end(), key.begin() + 1, upper);
    key[word.size() + 1] = BLANK;
    return CommandParser::articleList.find(std::string_view(key.data(), word.size() + 2)) != std::string_view::npos;
}

// Byte `number` (1-based) of a map, or a blank when the map lacks it.
std::uint8_t mapByte(const Bytes& map, Int16 number) {
    if (number < 1 || static_cast<std::size_t>(number) > map.size()) return BLANK;
    return byteAt(map, static_cast<std::size_t>(number - 1));
}

// A word as the command keeps it: cut to the parser's word length.
void keepWord(std::string& field, std::string_view word) {
    field.assign(word.substr(0, std::min(word.size(), CommandParser::WORD_LENGTH)));
}

}  // namespace

CommandParser::CommandParser(const World& world, Console& console, ParsedCommand& command)
    : world_(world), console_(console), command_(command) {}

void CommandParser::sayUnknown(Console& console, std::string_view what) {
    console.printText("I don't know how to ");
    console.printText(what);
    console.printText(".", true);
}

std::string CommandParser::upperCase(std::string_view text) {
    std::string result(text);
    std::transform(result.begin(), result.end(), result.begin(), upper);
    return result;
}

ParseResult CommandParser::parse(const std::string& line) {
    command_.clear();
    command_.commandLine = line;
    if (line.size() == 1) return ParseResult::ONE_LETTER;

    upper_.assign(line);
    std::transform(upper_.begin(), upper_.end(), upper_.begin(), upper);
    splitWords();
    // A line of blanks holds no word at all; it gets the answer a single
    // blank gets as a one-letter command.
    if (command_.verbWord == NO_WORD) {
        console_.printText("Huh?", true);
        return ParseResult::NO_VERB;
    }

    setRestOfLine(line);
    command_.verbTyped = nextWord();
    command_.verbNumber = lookUpWord(world_.vocabulary().verbTable, command_.verbWord);
    if (command_.verbNumber == 0) {
        sayUnknown(console_, command_.verbTyped);
        return ParseResult::NO_VERB;
    }
    applySynonym();
    lookUpNouns();
    return ParseResult::PARSED;
}

// The upper-case words, each cut to the word length; anything after the
// third is ignored.
void CommandParser::splitWords() {
    setRestOfLine(upper_);
    keepWord(command_.verbWord, nextWord());
    if (!restOfLine().empty()) keepWord(command_.nounWord, nextWord());
    if (!restOfLine().empty()) keepWord(command_.thirdWord, nextWord());
}

// A verbMap byte above the map offset names the verb this word stands for.
void CommandParser::applySynonym() {
    const int synonym = mappedNumber(mapByte(world_.vocabulary().verbMap, command_.verbNumber));
    if (synonym > 0) command_.verbNumber = static_cast<Int16>(synonym);
}

// The typed words are taken in step with the upper-case ones, so each stays
// the word its upper-case form was made from.
void CommandParser::lookUpNouns() {
    if (command_.nounWord == NO_WORD) return;
    command_.nounTyped = nextWord();
    const Int16 noun = lookUpWord(world_.vocabulary().nounTable, command_.nounWord);
    if (noun != 0) command_.nounNumber = noun;
    // Also for a noun the table lacks: it stands for noun 1's object.
    command_.nounObject = objectOfNoun(command_.nounNumber);

    if (command_.thirdWord == NO_WORD) return;
    command_.thirdTyped = nextWord();
    command_.thirdNounNumber = lookUpWord(world_.vocabulary().nounTable, command_.thirdWord);
    if (command_.thirdNounNumber > 0) command_.secondObject = objectOfNoun(command_.thirdNounNumber);
}

// A map byte below the offset would be a negative object: it counts as no object.
Int16 CommandParser::objectOfNoun(Int16 noun) const {
    return static_cast<Int16>(mappedNumber(mapByte(world_.vocabulary().nounMap, noun)));
}

std::string_view CommandParser::nextWord() {
    const std::string_view line(line_);
    const auto skipBlanks = [&] {
        const std::size_t first = line.find_first_not_of(BLANK, rest_);
        rest_ = first == std::string_view::npos ? line.size() : first;
    };
    skipBlanks();
    while (rest_ < line.size()) {
        const std::size_t blank = line.find(BLANK, rest_);
        // A word with no blank after it ends the line and is kept even when it
        // is an article ("TAKE A"); one followed by a blank is not the last,
        // so "TAKE A " skips it and has no second word.
        if (blank == std::string_view::npos) {
            const std::string_view last = line.substr(rest_);
            rest_ = line.size();
            return last;
        }
        const std::string_view word = line.substr(rest_, blank - rest_);
        rest_ = blank + 1;
        skipBlanks();
        if (!isArticle(word)) return word;
    }
    return NO_WORD;
}

// Blank + word + blank is found as word + blank with a blank before it: the
// same first place, without a stop at every blank of the chunk.
Int16 CommandParser::lookUpWord(const WordTable& table, std::string_view word) {
    if (word.empty() || word == NO_WORD) return 0;
    std::array<char, CHUNK_SIZE + 1> key{};  // a key longer than a chunk is in none
    if (word.size() + 1 > key.size()) return 0;
    std::copy(word.begin(), word.end(), key.begin());
    key[word.size()] = BLANK;
    const std::string_view wanted(key.data(), word.size() + 1);
    for (std::size_t chunk = 0; chunk < table.chunks.size(); ++chunk) {
        const std::string_view bytes(table.chunks[chunk]);
        for (std::size_t at = bytes.find(wanted, 1); at != std::string_view::npos; at = bytes.find(wanted, at + 1)) {
            // at is the 1-based place of the blank before the word.
            if (bytes[at - 1] == BLANK) return wrap16(wordNumberAt(chunk, at));
        }
    }
    return 0;
}

}  // namespace quorvan
