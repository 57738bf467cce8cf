// The action table: each verb's row inside it, no noun beyond nounsPerVerb
// that lands on another verb's program, and every program it points to.
#include "check/Checks.h"

namespace quorvan::qdb::checks {
namespace {

// Several words may share a verb; the first in slot order of the list names it. A slot beyond the
// map has no map byte to read and is passed over.
std::string verbName(const CheckContext& c, int verb) {
    for (const WordSlot& w : c.verbs) {
        if (w.slot <= static_cast<int>(MAP_SIZE) && verbNumberOf(c.image.verbMap, w.slot) == verb) {
            return "verb " + number(verb) + " " + shown(w.word);
        }
    }
    return "verb " + number(verb);
}

std::string nounName(const CheckContext& c, int noun) {
    for (const WordSlot& w : c.nouns) {
        if (w.slot == noun) return "noun " + number(noun) + " " + shown(w.word);
    }
    return "noun " + number(noun);
}

// Zero or less means the noun names no object; a byte below the offset gives a negative number.
int nounObject(const CheckContext& c, int noun) {
    if (noun < 1 || noun > static_cast<int>(MAP_SIZE)) return 0;
    return byteAt(c.image.nounMap, static_cast<std::size_t>(noun - 1)) - MAP_OFFSET;
}

bool hasProgram(const CheckContext& c, long k) {
    // k counts from 1, and the bounds must be tested before the entry is read.
    return k >= 1 && k <= c.header.actionEntryCount && holdsProgram(c.image.actionEntry(static_cast<std::size_t>(k)));
}

// The entry for a verb and noun is verb * nounsPerVerb + noun. With 10 nouns per verb, verb 3 owns
// entries 31..40; noun 12 leads to entry 42, which is verb 4, noun 2.
void rows(CheckContext& c) {
    const int perVerb = c.header.nounsPerVerb;
    const long count = c.header.actionEntryCount;
    // A set, so that a verb with several words is checked and reported once.
    std::set<int> verbNumbers;
    for (const WordSlot& w : c.verbs) {
        if (w.slot <= static_cast<int>(MAP_SIZE)) verbNumbers.insert(verbNumberOf(c.image.verbMap, w.slot));
    }
    for (const int verb : verbNumbers) {
        const long last = static_cast<long>(verb) * perVerb + perVerb;
        if (last > count) {
            c.fault(verbName(c, verb) + ": its row of the action table, entries " + number(last - perVerb + 1) + ".." +
                    number(last) + ", reaches beyond the " + number(count) + " entries of the table");
        }
        for (const WordSlot& noun : c.nouns) {
            // A noun within nounsPerVerb stays in the verb's own row.
            if (noun.slot <= perVerb) continue;
            const long k = static_cast<long>(verb) * perVerb + noun.slot;
            if (!hasProgram(c, k)) continue;
            c.fault(verbName(c, verb) + " with " + nounName(c, noun.slot) + " (beyond nounsPerVerb " +
                    number(perVerb) + ") runs the program of " + verbName(c, static_cast<int>((k - 1) / perVerb)) +
                    ", noun " + number((k - 1) % perVerb + 1));
        }
    }
}

void entryProgram(CheckContext& c, long k) {
    const int perVerb = c.header.nounsPerVerb;
    const Int16 pointer = c.image.actionEntry(static_cast<std::size_t>(k));
    // Such a pointer names no records, so there is no program to check.
    if (spanOf(pointer).first < 1) return;
    const int verb = static_cast<int>((k - 1) / perVerb);
    const int noun = static_cast<int>((k - 1) % perVerb + 1);
    const std::string where = "the program of " + verbName(c, verb) + ", " + nounName(c, noun);
    // Has to pass before textOf reads the records.
    if (!recordsExist(c, pointer, where, true)) return;
    const Bytes text = textOf(c.image, pointer);
    if (text.find('\0') == Bytes::npos) {
        c.fault(where + " holds no zero byte, so it runs as an empty program");
        return;
    }
    // Tells why the noun's object is zero when this program runs; left empty when the noun names
    // an object.
    std::string nounZero;
    if (noun == 1) {
        nounZero = "for a command without a noun";
    } else if (nounObject(c, noun) <= 0) {
        nounZero = "since the noun names no object";
    }
    program(c, programText(text), where, nounZero);
}

}  // namespace

void actionTable(CheckContext& c) {
    const int perVerb = c.header.nounsPerVerb;
    // The row arithmetic divides by this number.
    if (perVerb == 0) return;
    rows(c);
    // The first row would be verb 0, so with 10 nouns per verb the walk starts at entry 11: verb
    // 1, noun 1.
    for (long k = perVerb + 1; k <= c.header.actionEntryCount; ++k) entryProgram(c, k);
}

}  // namespace quorvan::qdb::checks
