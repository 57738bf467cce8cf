/*
 * Turns the word tables of an image into verbs with their synonyms and nouns in groups, and
 * answers which verb and noun have a program. The constructor fills verbs_ before it groups the
 * nouns, because groupBySlots compares nouns across all verbs. Lookups in the action table go
 * through entry, which checks the bounds. The image is held by reference and must outlive this
 * object.
 */
#include "view/Vocabulary.h"

#include <algorithm>
#include <map>

#include "common/Words.h"
#include "image/WordTables.h"

namespace quorvan::qdb {

Vocabulary::Vocabulary(const Image& image, const std::vector<std::vector<std::string>>& nounLines) : image_(image) {
    // Keyed by verb number, so words from different slots that map to one number become synonyms,
    // and verbs_ comes out in ascending order.
    std::map<int, VerbWords> verbs;
    for (const WordSlot& w : effectiveWords(image.verbTable)) {
        const int number = verbNumberOf(image.verbMap, w.slot);
        verbs[number].number = number;
        verbs[number].words.push_back(lowerCase(w.word));
    }
    for (auto& [number, verb] : verbs) verbs_.push_back(std::move(verb));

    std::vector<NounWords> single;
    for (const WordSlot& w : effectiveWords(image.nounTable)) {
        // Slots count from 1 and the map from 0: slot 5 reads byte 4. A slot past the end of the
        // map names no object.
        const auto at = static_cast<std::size_t>(w.slot - 1);
        const int object = at < image.nounMap.size() ? mappedNumber(byteAt(image.nounMap, at)) : 0;
        single.push_back({{w.slot}, {lowerCase(w.word)}, object});
    }
    // groupBySlots looks only at the last group, so neighbouring slots must come one after the
    // other.
    std::sort(single.begin(), single.end(),
              [](const NounWords& a, const NounWords& b) { return a.numbers.front() < b.numbers.front(); });
    if (nounLines.empty()) groupBySlots(std::move(single));
    else groupByLines(nounLines, std::move(single));
}

// Groups follow the order of the source lines. A noun once taken is not offered to a later line,
// and the nouns no line names follow at the end as groups of their own.
void Vocabulary::groupByLines(const std::vector<std::vector<std::string>>& lines, std::vector<NounWords> single) {
    std::vector<bool> taken(single.size(), false);
    for (const std::vector<std::string>& line : lines) {
        NounWords group;
        for (const std::string& word : line) {
            // Cut and lowered to match the form of the words from the image; a longer source word
            // would otherwise find nothing.
            const std::string stored = lowerCase(word.substr(0, MAX_WORD_LENGTH));
            for (std::size_t i = 0; i < single.size(); ++i) {
                if (taken[i] || single[i].words.front() != stored) continue;
                taken[i] = true;
                group.numbers.push_back(single[i].numbers.front());
                group.words.push_back(stored);
                group.object = single[i].object;
            }
        }
        if (!group.words.empty()) nouns_.push_back(std::move(group));
    }
    for (std::size_t i = 0; i < single.size(); ++i) {
        if (!taken[i]) nouns_.push_back(std::move(single[i]));
    }
}

// Compares each noun with the last number of the last group, so a group can grow: 4 opens one, 5
// joins as 4 + 1, then 6 as 5 + 1. A gap, another object or a differing entry opens a new group.
void Vocabulary::groupBySlots(std::vector<NounWords> single) {
    for (NounWords& noun : single) {
        if (!nouns_.empty()) {
            NounWords& last = nouns_.back();
            const int previous = last.numbers.back();
            const int number = noun.numbers.front();
            if (previous + 1 == number && last.object == noun.object && sameEntries(previous, number)) {
                last.numbers.push_back(number);
                last.words.push_back(noun.words.front());
                continue;
            }
        }
        nouns_.push_back(std::move(noun));
    }
}

Int16 Vocabulary::entry(int verb, int noun) const {
    const DatabaseHeader header = image_.header();
    // Entries count from 1. With 20 nouns per verb, verb 2 and noun 3 give entry 43.
    const long k = long{verb} * header.nounsPerVerb + noun;
    if (header.nounsPerVerb == 0 || verb < 1 || k < 1 || k > header.actionEntryCount) return 0;
    return image_.actionEntry(static_cast<std::size_t>(k));
}

// Compares the entry values themselves, not the programs they lead to.
bool Vocabulary::sameEntries(int a, int b) const {
    return std::all_of(verbs_.begin(), verbs_.end(),
                       [&](const VerbWords& verb) { return entry(verb.number, a) == entry(verb.number, b); });
}

bool Vocabulary::hasProgram(int verb, int noun) const { return holdsProgram(entry(verb, noun)); }

Bytes Vocabulary::program(int verb, int noun) const {
    return hasProgram(verb, noun) ? programText(textOf(image_, entry(verb, noun))) : Bytes();
}

std::string Vocabulary::entryName(const VerbWords& verb, const NounWords* noun) const {
    std::string name = verb.words.front();
    if (noun != nullptr) name += " " + noun->words.front();
    return name;
}

}  // namespace quorvan::qdb
