#pragma once
// Splits a command line into at most three words, skipping articles, looks
// them up in the adventure's vocabulary and fills the ParsedCommand.

#include <string>
#include <string_view>

#include "console/Console.h"
#include "database/World.h"
#include "tokens/ParsedCommand.h"

namespace quorvan {

enum class ParseResult {
    ONE_LETTER,  // the line has exactly one character; only commandLine is filled
    NO_VERB,     // the first word is unknown and has been answered; no turn passes
    PARSED,      // go on to dispatch
};

class CommandParser {
public:
    // The short words skipped wherever they stand, except as a line's last word.
    static constexpr std::string_view articleList = " A AN AT TO THE WITH IN ON SOME OFF OF INTO ";
    static constexpr std::size_t WORD_LENGTH = MAX_WORD_LENGTH;

    CommandParser(const World& world, Console& console, ParsedCommand& command);

    ParseResult parse(const std::string& line);

    // Takes the next word off the rest of the line, skipping articles; NO_WORD
    // when the line is used up. A run of blanks is one separator, so a line
    // never yields an empty word. The word stays valid until the next
    // setRestOfLine.
    std::string_view nextWord();
    void setRestOfLine(std::string_view text) {
        line_.assign(text);
        rest_ = 0;
    }
    std::string_view restOfLine() const { return std::string_view(line_).substr(rest_); }

    // The word's number in table (chunk by chunk, blank + word + blank), 0 when
    // the table does not hold it.
    static Int16 lookUpWord(const WordTable& table, std::string_view word);

    // Only a to z change: accented letters and bytes above 127 stay as they are.
    static std::string upperCase(std::string_view text);
    // The answer to a command that no verb, program or built-in command
    // meets, naming what the player typed.
    static void sayUnknown(Console& console, std::string_view what);

private:
    void splitWords();
    void applySynonym();
    void lookUpNouns();
    Int16 objectOfNoun(Int16 noun) const;

    const World& world_;
    Console& console_;
    ParsedCommand& command_;
    // The line being split and where its rest begins; the words are views
    // into it. Kept from line to line, so that splitting allocates nothing.
    std::string line_;
    std::size_t rest_ = 0;
    std::string upper_;  // the upper-case copy of the command line
};

}  // namespace quorvan
