/*
 * Prints the vocabulary as four sections: verbs, nouns, programs by verb, and words no program
 * uses. The writers take their data from Vocabulary, and first gather their texts where a column's
 * width depends on the widest of them. A group of nouns is looked up in the action table by its
 * first number alone. Column 1 stands for the verb without a noun and is asked for separately.
 */
#include "words/WordsReport.h"

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "tokens/StepDecoder.h"

namespace quorvan::qdb {
namespace {

constexpr const char* BUILT_IN[] = {"take", "drop", "go"};  // verbs 1, 2 and 3

std::string joined(const std::vector<std::string>& words, const char* between = " ") {
    std::string text;
    for (const std::string& w : words) text.append(text.empty() ? "" : between).append(w);
    return text;
}

// Text already as wide as the column, or wider, comes back whole; it is never cut.
std::string padded(std::string text, std::size_t width) {
    if (text.size() < width) text.append(width - text.size(), ' ');
    return text;
}

// "2" or "2-3" for consecutive numbers, "2,5" otherwise.
std::string numbersOf(const std::vector<int>& numbers) {
    // The size test below keeps a single number from printing as a range: {4} gives "4", {4,5,6}
    // gives "4-6", and {4,6} gives "4,6".
    bool consecutive = true;
    for (std::size_t i = 1; i < numbers.size(); ++i) consecutive = consecutive && numbers[i] == numbers[i - 1] + 1;
    if (numbers.size() > 1 && consecutive) return std::to_string(numbers.front()) + "-" + std::to_string(numbers.back());
    std::vector<std::string> each;
    for (const int n : numbers) each.push_back(std::to_string(n));
    return joined(each, ",");
}

// prefix, then the items with between them, broken before the right edge
// into lines indented as far as the prefix.
std::string wrapped(const std::string& prefix, const std::vector<std::string>& items, const std::string& between) {
    constexpr std::size_t WIDTH = 79;
    std::string text = prefix;
    std::size_t column = prefix.size();
    for (std::size_t i = 0; i < items.size(); ++i) {
        // Each item but the last carries the separator without its trailing blanks, so a broken
        // line ends in the comma and not in a blank. ", " leaves ","; for " " nothing is found,
        // npos + 1 wraps to 0, and the item stands alone.
        const std::string item = items[i] + (i + 1 < items.size() ? between.substr(0, between.find_last_not_of(' ') + 1) : "");
        // The 1 is the blank before the item: at column 70 an item of 8 still fits, as 70 + 1 + 8
        // is 79, and one of 9 moves to the next line. The first item is never moved, so the prefix
        // does not stand on a line alone.
        if (i > 0 && column + 1 + item.size() > WIDTH) {
            text += "\n" + std::string(prefix.size(), ' ');
            column = prefix.size();
        } else if (i > 0) {
            text += ' ';
            ++column;
        }
        text += item;
        column += item.size();
    }
    return text;
}

// Verb numbers count from 1, so verb 1 reads index 0; a verb outside 1 to 3 gives nullptr, which
// callers test before printing.
const char* builtInOf(int verb) { return verb >= 1 && verb <= 3 ? BUILT_IN[verb - 1] : nullptr; }

// The objects a third-is test names: the command's third word may be any
// noun of theirs. (A column 1 program cannot read the noun's object: a
// command without a noun reaches it too, and qdb refuses it.)
std::set<int> thirdWordsOf(const Vocabulary& vocabulary) {
    std::set<int> objects;
    const auto scan = [&](const Bytes& program) {
        for (StepCursor cursor(program); const auto token = cursor.next();) {
            // The pointer is tested before the name is read, and the argument count before
            // args[0].
            if (token->token != nullptr && token->token->name == "third-is" && token->argCount > 0) {
                objects.insert(token->args[0]);
            }
        }
    };
    for (const VerbWords& verb : vocabulary.verbs()) {
        // Column 1 is scanned by itself, whether or not a noun group begins with number 1; a
        // program scanned twice adds nothing new to the set.
        scan(vocabulary.program(verb.number, 1));
        for (const NounWords& noun : vocabulary.nouns()) scan(vocabulary.program(verb.number, noun.numbers.front()));
    }
    return objects;
}

// Looks only at the entries under the noun's first number. A column 1 program that would answer
// for the noun does not make it count as used.
bool hasOwnProgram(const Vocabulary& vocabulary, const NounWords& noun) {
    return std::any_of(vocabulary.verbs().begin(), vocabulary.verbs().end(), [&](const VerbWords& verb) {
        return vocabulary.hasProgram(verb.number, noun.numbers.front());
    });
}

// True as soon as column 1 or one noun group has a program; only verbs that fail both are listed
// as unused.
bool hasAnyProgram(const Vocabulary& vocabulary, const VerbWords& verb) {
    if (vocabulary.hasProgram(verb.number, 1)) return true;
    return std::any_of(vocabulary.nouns().begin(), vocabulary.nouns().end(), [&](const NounWords& noun) {
        return vocabulary.hasProgram(verb.number, noun.numbers.front());
    });
}

std::size_t widthOf(const std::vector<std::string>& texts) {
    std::size_t width = 0;
    for (const std::string& t : texts) width = std::max(width, t.size());
    return width;
}

void writeVerbs(const Vocabulary& vocabulary, std::ostream& out) {
    out << "Verbs\n";
    std::vector<std::string> words;
    for (const VerbWords& verb : vocabulary.verbs()) words.push_back(joined(verb.words));
    const std::size_t width = widthOf(words);
    for (std::size_t i = 0; i < vocabulary.verbs().size(); ++i) {
        const VerbWords& verb = vocabulary.verbs()[i];
        // The number takes 5 places, and the width + 7 used below leaves two blanks after the
        // longest list of words.
        std::string line = padded(std::to_string(verb.number), 5) + words[i];
        // A column 1 program answers for the verb alone and for nouns without their own, which
        // leaves the built-in action no case to note here.
        if (const char* builtIn = builtInOf(verb.number); builtIn != nullptr && !vocabulary.hasProgram(verb.number, 1)) {
            line = padded(line, width + 7) + "built-in " + builtIn + " where no program answers";
        }
        out << "  " << line << "\n";
    }
}

void writeNouns(const Vocabulary& vocabulary, const ViewNames& names, std::ostream& out) {
    out << "\nNouns\n";
    std::vector<std::string> words;
    for (const NounWords& noun : vocabulary.nouns()) words.push_back(joined(noun.words));
    const std::size_t width = widthOf(words);
    for (std::size_t i = 0; i < vocabulary.nouns().size(); ++i) {
        const NounWords& noun = vocabulary.nouns()[i];
        // The numbers take 8 places here, so width + 10 again leaves two blanks before the arrow.
        // A noun without an object ends after its words.
        std::string line = padded(numbersOf(noun.numbers), 8) + words[i];
        if (noun.object != 0) {
            line = padded(line, width + 10) + "-> " + names.object(noun.object) + " (" + names.objectTitle(noun.object) + ")";
        }
        out << "  " << line << "\n";
    }
}

void writePrograms(const Vocabulary& vocabulary, std::ostream& out) {
    out << "\nPrograms: each verb and the nouns it has a program for (* its column 1, for the verb alone\n"
           "and for every noun without a program of its own)\n";
    // Rows are collected before printing because the verb column is only as wide as the longest
    // verb that has a row; verbs without programs neither get one nor widen it.
    std::vector<std::pair<std::string, std::vector<std::string>>> rows;
    for (const VerbWords& verb : vocabulary.verbs()) {
        std::vector<std::string> nouns;
        if (vocabulary.hasProgram(verb.number, 1)) nouns.push_back("*");
        for (const NounWords& noun : vocabulary.nouns()) {
            if (vocabulary.hasProgram(verb.number, noun.numbers.front())) nouns.push_back(noun.words.front());
        }
        if (!nouns.empty()) rows.emplace_back(verb.words.front(), nouns);
    }
    if (rows.empty()) out << "  (none)\n";
    std::size_t width = 0;
    for (const auto& row : rows) width = std::max(width, row.first.size());
    // The padded verb is part of the prefix, so nouns that run over continue under the first noun:
    // with a longest verb of 6 letters they are indented by 2 + 6 + 2 blanks.
    for (const auto& [verb, nouns] : rows) out << wrapped("  " + padded(verb, width) + "  ", nouns, " ") << "\n";
}

void writeUnused(const Vocabulary& vocabulary, std::ostream& out) {
    std::vector<std::string> verbs;
    for (const VerbWords& verb : vocabulary.verbs()) {
        if (hasAnyProgram(vocabulary, verb)) continue;
        const char* builtIn = builtInOf(verb.number);
        verbs.push_back(verb.words.front() + (builtIn != nullptr ? std::string(" (built-in ") + builtIn + ")" : ""));
    }
    // Gathered once, ahead of the loop, since it decodes the programs of all verbs.
    const std::set<int> thirdWords = thirdWordsOf(vocabulary);
    std::vector<std::string> nouns;
    for (const NounWords& noun : vocabulary.nouns()) {
        if (hasOwnProgram(vocabulary, noun)) continue;
        // A noun without a program still counts as used when a third-is test names its object,
        // because it can then be a command's third word. Object 0 means none and must not match.
        if (noun.object != 0 && thirdWords.count(noun.object) != 0) continue;
        std::string text = noun.words.front();
        if (noun.object != 0) text += " (built-in take and drop only)";
        nouns.push_back(text);
    }
    out << "\nWords no program uses\n";
    // An empty list is written out as "none", as wrapped would return the bare prefix.
    out << (verbs.empty() ? "  verbs  none" : wrapped("  verbs  ", verbs, ", ")) << "\n";
    out << (nouns.empty() ? "  nouns  none" : wrapped("  nouns  ", nouns, ", ")) << "\n";
}

}  // namespace

// The verbs must come first: the other sections open with the blank line that parts them from the
// one before, and the verbs do not.
void writeWords(const Vocabulary& vocabulary, const ViewNames& names, std::ostream& out) {
    writeVerbs(vocabulary, out);
    writeNouns(vocabulary, names, out);
    writePrograms(vocabulary, out);
    writeUnused(vocabulary, out);
}

}  // namespace quorvan::qdb
