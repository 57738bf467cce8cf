// The word tables and their maps: each word in its slot (verbs from slot 1,
// nouns from slot 2, each line on from the one before), or a table given
// raw.
#include <algorithm>

#include "build/Parts.h"

namespace quorvan::qdb::parts {
namespace {

// False means the error is reported and the caller skips the word.
bool checkWord(BuildState& s, const std::string& word, Position line, const char* kind) {
    if (word.size() > MAX_WORD_LENGTH) {
        s.d.error(line, std::string("the ") + kind + " word " + shortened(word) +
                            " is longer than 9 characters: the parser cuts what the player types to 9, so it "
                            "could never be matched");
        return false;
    }
    for (const char c : word) {
        // A plain char may be signed; without the cast, bytes above 127 could be negative and
        // count as control characters.
        const auto b = static_cast<std::uint8_t>(c);
        if (b <= ' ' || b == END_OF_TEXT || b == 127 || b == END_MARK) {
            s.d.error(line, std::string("the ") + kind + " word " + shortened(word) + " holds a character a player cannot type");
            return false;
        }
    }
    return true;
}

// A word table and its map as the words are placed.
struct WordLayout {
    // Both start as blanks, so a slot left unused reads as blank in the table and in the map.
    Bytes table = Bytes(WORD_TABLE_SIZE, ' ');
    Bytes map = Bytes(MAP_SIZE, ' ');
    // One element more than there are slots, so that a slot number from 1 is the index itself.
    std::vector<bool> used = std::vector<bool>(WORD_SLOTS + 1, false);

    void place(BuildState& s, int slot, const std::string& word, char mapByte, Position line, const char* kind) {
        // The range must be tested before the slot is used as an index below. A word refused here
        // leaves table and map as they were.
        if (slot < 1 || slot > WORD_SLOTS) {
            s.d.error(line, std::string("the ") + kind + " word " + shortened(word) + " would take slot " + std::to_string(slot) +
                                ": the word table has 200 slots");
            return;
        }
        if (used[static_cast<std::size_t>(slot)]) {
            s.d.error(line, std::string("the ") + kind + " word " + shortened(word) + " would take slot " + std::to_string(slot) +
                                ", which another word holds");
            return;
        }
        used[static_cast<std::size_t>(slot)] = true;
        // The word starts one byte into its slot. Replacing as many bytes as the word has keeps
        // the table's size and leaves the rest of the slot blank.
        table.replace(slotOffset(slot) + 1, word.size(), word);
        map[static_cast<std::size_t>(slot - 1)] = mapByte;
    }
};

// Where the declaration's i-th word stands.
template <typename Decl>
Position wordAt(const Decl& decl, std::size_t i) {
    // Falls back to the declaration's own column where none is recorded for the word.
    return {decl.line, i < decl.wordColumns.size() ? decl.wordColumns[i] : decl.column};
}

// A word declared twice, with where the first one stands.
void duplicateWord(BuildState& s, const std::string& kind, const std::string& word, Position at) {
    s.d.error(at, "the " + kind + " word " + shortened(word) + " is already declared");
    const auto first = s.symbols.declared.find(kind + " " + word);
    if (first != s.symbols.declared.end()) s.d.note(first->second, "the first " + kind + " word " + word + " is here");
}

// The number moves on by one a line, the slot by one a word. With the lines GET TAKE and DROP, GET
// has slot 1 and verb 1, TAKE slot 2 and verb 1, DROP slot 3 and verb 2.
void verbs(BuildState& s) {
    WordLayout layout;
    int nextNumber = 1;
    int nextSlot = 1;
    for (const VerbDecl& verb : s.a.verbs) {
        const int number = verb.number.value_or(nextNumber);
        // Set before the range check, so the numbering goes on even from a refused line: after
        // verb 224, a line without a number tries 225 and is refused too.
        nextNumber = number + 1;
        if (number < 1 || number > MAX_MAPPED_NUMBER) {
            s.d.error(verb.position(), "verb number " + std::to_string(number) +
                                     " cannot be stored: the verb map holds verb numbers 1..223");
            continue;
        }
        s.highestVerb = std::max(s.highestVerb, number);
        int slot = verb.slot.value_or(nextSlot);
        for (std::size_t i = 0; i < verb.words.size(); ++i) {
            const std::string& word = verb.words[i];
            // A word skipped here or as a duplicate takes no slot; the next word of the line gets
            // it.
            if (!checkWord(s, word, wordAt(verb, i), "verb")) continue;
            // One call both tests and enters the word, so the first declaration keeps its number.
            if (!s.symbols.verbs.emplace(word, number).second) {
                duplicateWord(s, "verb", word, wordAt(verb, i));
                continue;
            }
            s.symbols.declared.emplace("verb " + word, wordAt(verb, i));
            // emplace leaves an existing entry alone, so the first word accepted for a number is
            // the one messages show.
            s.symbols.verbWords.emplace(number, word);
            // A blank in the map says that the verb's number is its slot. Above, GET gets a blank,
            // while TAKE and DROP need the byte of their number.
            const char mapByte = slot == number ? ' ' : toChar(mapByteOf(number));
            layout.place(s, slot, word, mapByte, wordAt(verb, i), "verb");
            ++slot;
        }
        nextSlot = slot;
    }
    s.image.verbTable = layout.table;
    s.image.verbMap = layout.map;
}

// The noun map byte of a noun line: its object, or a blank for none.
char nounMapByte(BuildState& s, const NounDecl& noun) {
    // A blank is also the answer after an error, so the line's words are still placed and checked.
    // The objects must have their numbers before this runs, as resolve looks them up.
    if (!noun.object) return ' ';
    const auto object = s.symbols.resolve(*noun.object, ArgKind::OBJECT, "the noun's object");
    if (!object) return ' ';
    // resolve allows a full byte, the map less: object 224 may exist and still not fit here.
    if (*object > MAX_MAPPED_NUMBER) {
        s.d.error(noun.position(), "object " + std::to_string(*object) +
                                 " cannot be named by a noun: the noun map holds objects 1..223");
        return ' ';
    }
    return toChar(mapByteOf(*object));
}

// A noun's slot is its number, so the words of a line get different numbers. If the first line is
// LAMP LANTERN, they take slots 2 and 3 with the same map byte, and both words are entered with
// the columns 2 and 3.
void nouns(BuildState& s) {
    WordLayout layout;
    int nextSlot = 2;  // noun 1 stays empty: its column answers commands without a noun
    for (const NounDecl& noun : s.a.nouns) {
        // Worked out once for the line, so a wrong object is reported once and not for each word.
        const char mapByte = nounMapByte(s, noun);
        int slot = noun.number.value_or(nextSlot);
        std::vector<std::string> placed;
        std::vector<int> columns;
        for (std::size_t i = 0; i < noun.words.size(); ++i) {
            const std::string& word = noun.words[i];
            if (!checkWord(s, word, wordAt(noun, i), "noun")) continue;
            // The symbol map gets the line's words only after the loop, so a word repeated within
            // the line has to be looked for in placed.
            if (s.symbols.nouns.count(word) || std::find(placed.begin(), placed.end(), word) != placed.end()) {
                duplicateWord(s, "noun", word, wordAt(noun, i));
                continue;
            }
            s.symbols.declared.emplace("noun " + word, wordAt(noun, i));
            s.symbols.nounWords.emplace(slot, word);
            layout.place(s, slot, word, mapByte, wordAt(noun, i), "noun");
            placed.push_back(word);
            columns.push_back(slot);
            s.nounSlots.push_back(slot);
            ++slot;
        }
        // An action on any word of the line applies to all its words.
        for (const std::string& word : placed) s.symbols.nouns[word] = columns;
        nextSlot = slot;
    }
    s.image.nounTable = layout.table;
    s.image.nounMap = layout.map;
}

// On a wrong size or a byte 26 the target keeps what was built from the declared words.
void raw(BuildState& s, const std::optional<RawBlock>& block, Bytes& target, std::size_t size, const char* what) {
    if (!block) return;
    if (block->bytes.size() != size) {
        s.d.error(block->position(), std::string(what) + " must be exactly " + std::to_string(size) + " bytes, not " +
                                   std::to_string(block->bytes.size()));
    } else if (has26(block->bytes)) {
        s.d.error(block->position(), std::string(what) + " holds byte 26, which ends the data file for the interpreter");
    } else {
        target = block->bytes;
    }
}

}  // namespace

// The raw blocks must come last, because verbs and nouns assign whole tables and would overwrite
// them. A raw block changes just the image: names in the source still resolve by the declared
// words.
void vocabulary(BuildState& s) {
    verbs(s);
    nouns(s);
    raw(s, s.a.verbTable, s.image.verbTable, WORD_TABLE_SIZE, "verb-table");
    raw(s, s.a.verbMap, s.image.verbMap, MAP_SIZE, "verb-map");
    raw(s, s.a.nounTable, s.image.nounTable, WORD_TABLE_SIZE, "noun-table");
    raw(s, s.a.nounMap, s.image.nounMap, MAP_SIZE, "noun-map");
}

}  // namespace quorvan::qdb::parts
