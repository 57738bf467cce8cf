// The word tables and the noun map.
#include "check/Checks.h"

namespace quorvan::qdb::checks {
namespace {

void lowerCaseWords(CheckContext& c, const std::vector<WordSlot>& list, const char* kind) {
    for (const WordSlot& w : list) {
        for (const char letter : w.word) {
            if (letter >= 'a' && letter <= 'z') {
                c.fault(std::string(kind) + " word " + shown(w.word) + " (" + number(w.slot) +
                        ") holds lower-case letters and can never be matched");
                break;
            }
        }
    }
}

}  // namespace

void vocabulary(CheckContext& c) {
    const Image& image = c.image;
    if (image.verbTable.size() != WORD_TABLE_SIZE || image.nounMap.size() != MAP_SIZE) return;
    c.verbs = effectiveWords(image.verbTable);
    c.nouns = effectiveWords(image.nounTable);
    lowerCaseWords(c, c.verbs, "the verb");
    lowerCaseWords(c, c.nouns, "the noun");
    std::vector<WordSlot> mapped = c.nouns;
    mapped.push_back({1, "(any word not in the table)"});
    for (const WordSlot& w : mapped) {
        if (w.slot > static_cast<int>(MAP_SIZE)) continue;
        const int value = byteAt(image.nounMap, static_cast<std::size_t>(w.slot - 1));
        const int object = value - MAP_OFFSET;
        if (object < 0) {
            c.fault("the noun map byte of noun " + number(w.slot) + " " + shown(w.word) + " is " + number(value) +
                    ", below " + number(MAP_OFFSET) + " (a blank for no object)");
        } else if (object > c.objects) {
            c.fault("the noun " + shown(w.word) + " (" + number(w.slot) + ") names object " + number(object) +
                    ", which does not exist");
        } else if (object > 0) {
            c.usedObjects.insert(object);
        }
    }
}

}  // namespace quorvan::qdb::checks
