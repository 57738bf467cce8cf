#pragma once
// The words of a word table read slot by slot, as qdb lays them out: a blank,
// the word, blanks to ten bytes.

#include <optional>
#include <vector>

#include "image/Image.h"

namespace quorvan::qdb {

struct WordSlot {
    int slot = 0;
    Bytes word;
};

// The words of the table's slots; nothing when some slot or filler does not
// follow that layout (the lookup may still find words there, at other numbers).
std::optional<std::vector<WordSlot>> slotWords(const Bytes& table);

// Every word the parser's lookup can find in the table (blank, word, blank),
// with the number the lookup gives it: its first place in the lowest chunk.
std::vector<WordSlot> effectiveWords(const Bytes& table);

// The verb number a verb word stands for, by the verb map.
int verbNumberOf(const Bytes& verbMap, int slot);

}  // namespace quorvan::qdb
