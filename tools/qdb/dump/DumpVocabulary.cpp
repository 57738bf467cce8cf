/*
 * Writes the verb and noun tables of a database as source lines, and gives the words by which
 * action entries are headed. The constructor reads the word slots and gathers interchangeable
 * nouns into groups; both the noun lines and the noun references rely on that grouping, so they
 * must agree on it. In raw mode no words are read: the tables are written as bytes and references
 * are plain numbers.
 */
#include "dump/DumpVocabulary.h"

#include "common/Words.h"
#include "dump/SourceWriter.h"

namespace quorvan::qdb {
namespace {

void rawBlock(std::ostream& out, const char* name, const Bytes& bytes) {
    out << name;
    // Long tables are split into quoted pieces of 40 bytes: 100 bytes give pieces of 40, 40 and
    // 20, the first on the line of the name.
    for (std::size_t i = 0; i < bytes.size(); i += 40) {
        out << (i == 0 ? " " : "  ") << quotedString(bytes.substr(i, 40)) << "\n";
    }
}

}  // namespace

DumpVocabulary::DumpVocabulary(const Image& image, bool raw) : image_(image), raw_(raw) {
    if (raw_) return;
    verbWords_ = slotWords(image_.verbTable).value_or(std::vector<WordSlot>{});
    const std::vector<WordSlot> nouns = slotWords(image_.nounTable).value_or(std::vector<WordSlot>{});
    for (const WordSlot& w : nouns) {
        const int mapByte = byteAt(image_.nounMap, static_cast<std::size_t>(w.slot - 1));
        // A word that reads as a number gets a group of its own, and nothing joins a group that
        // starts with one.
        const bool numeric = parseInteger(w.word).has_value() ||
                             (!groups_.empty() && parseInteger(groups_.back().words.front().word).has_value());
        // A noun joins the last group only if its slot follows directly, it maps to the same
        // object and its action entries are the same for every verb row. Otherwise one line could
        // not stand for both.
        if (!groups_.empty() && !numeric && groups_.back().words.back().slot + 1 == w.slot &&
            groups_.back().mapByte == mapByte && sameEntries(groups_.back().words.back().slot, w.slot)) {
            groups_.back().words.push_back(w);
        } else {
            groups_.push_back({{w}, mapByte});
        }
    }
}

bool DumpVocabulary::sameEntries(int a, int b) const {
    const DatabaseHeader header = image_.header();
    const int perVerb = header.nounsPerVerb;
    // Nouns past the width of a row have no entries: two such nouns are alike, but one inside and
    // one outside are not.
    if (perVerb == 0 || a > perVerb || b > perVerb) return a > perVerb && b > perVerb;
    // Only complete rows are compared. With 10 nouns per verb and 25 entries, rows 0 and 1 are
    // checked, and noun 3 in row 1 is entry 13. It is the pointers that are compared, not the
    // texts.
    for (long row = 0; (row + 1) * perVerb <= header.actionEntryCount; ++row) {
        const auto entry = [&](long k) { return image_.actionEntry(static_cast<std::size_t>(k)); };
        if (entry(row * perVerb + a) != entry(row * perVerb + b)) return false;
    }
    return true;
}

void DumpVocabulary::write(std::ostream& out, const DumpNames& names) const {
    if (raw_) {
        writeRaw(out);
        return;
    }
    out << "\n";
    writeVerbs(out);
    writeNouns(out, names);
}

void DumpVocabulary::writeRaw(std::ostream& out) const {
    out << "\n# The vocabulary as raw bytes: its layout is not qdb's.\n";
    rawBlock(out, "verb-table", image_.verbTable);
    rawBlock(out, "verb-map", image_.verbMap);
    rawBlock(out, "noun-table", image_.nounTable);
    rawBlock(out, "noun-map", image_.nounMap);
}

// Words in consecutive slots with one verb number make one line.
void DumpVocabulary::writeVerbs(std::ostream& out) const {
    int nextNumber = 1;
    int nextSlot = 1;
    for (std::size_t i = 0; i < verbWords_.size();) {
        const int number = verbNumberOf(image_.verbMap, verbWords_[i].slot);
        out << "verb";
        const int firstSlot = verbWords_[i].slot;
        int slot = firstSlot;
        // The first pass always matches, so each line takes at least one word and the outer loop
        // moves on.
        while (i < verbWords_.size() && verbWords_[i].slot == slot &&
               verbNumberOf(image_.verbMap, verbWords_[i].slot) == number) {
            out << " " << lowerCase(verbWords_[i].word);
            ++slot;
            ++i;
        }
        // Number and slot are written only where they depart from the running count. If slots 1
        // and 2 hold verb 1 and slot 3 holds verb 5, the second line gets "number 5" and no slot.
        if (number != nextNumber) out << " number " << number;
        if (firstSlot != nextSlot) out << " slot " << firstSlot;
        out << "\n";
        nextNumber = number + 1;
        nextSlot = slot;
    }
}

void DumpVocabulary::writeNouns(std::ostream& out, const DumpNames& names) const {
    // Counting starts at 2 because noun 1 stands for no noun, as in nounRef.
    int nextNoun = 2;
    for (const NounGroup& group : groups_) {
        out << "noun";
        for (const WordSlot& w : group.words) out << " " << lowerCase(w.word);
        if (group.mapByte != MAP_OFFSET) out << " -> " << names.objectRef(group.mapByte - MAP_OFFSET);
        if (group.words.front().slot != nextNoun) out << " number " << group.words.front().slot;
        out << "\n";
        nextNoun = group.words.back().slot + 1;
    }
}

std::string DumpVocabulary::verbRef(int verb) const {
    if (!raw_) {
        for (const WordSlot& w : verbWords_) {
            // Words that read as numbers are passed over; if no other word has this verb number,
            // the number itself is written.
            if (verbNumberOf(image_.verbMap, w.slot) == verb && !parseInteger(w.word)) return lowerCase(w.word);
        }
    }
    return std::to_string(verb);
}

// An empty string means a verb alone, while nothing tells writePrograms to skip the entry.
// Skipping loses no program, since grouped nouns have equal entries and the first word's is
// written.
std::optional<std::string> DumpVocabulary::nounRef(int noun) const {
    if (noun == 1) return std::string();
    if (!raw_) {
        for (const NounGroup& group : groups_) {
            for (std::size_t i = 0; i < group.words.size(); ++i) {
                if (group.words[i].slot != noun) continue;
                if (i > 0) return std::nullopt;  // the group's first word carries the program
                // The slot is written here, not the word: a word "12" in slot 7 gives "7".
                if (parseInteger(group.words[0].word)) return std::to_string(noun);
                return lowerCase(group.words[0].word);
            }
        }
    }
    return std::to_string(noun);
}

}  // namespace quorvan::qdb
