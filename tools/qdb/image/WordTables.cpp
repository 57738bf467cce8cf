/*
 * Reads a word table in two ways. slotWords insists on the slot layout and returns nothing at the
 * first departure from it, while effectiveWords collects blank-delimited words wherever they stand
 * in a chunk.
 */
#include "image/WordTables.h"

#include <algorithm>

namespace quorvan::qdb {

std::optional<std::vector<WordSlot>> slotWords(const Bytes& table) {
    if (table.size() != WORD_TABLE_SIZE) return std::nullopt;
    std::vector<WordSlot> words;
    for (std::size_t chunk = 0; chunk < CHUNK_COUNT; ++chunk) {
        const std::size_t filler = chunk * CHUNK_SIZE + SLOTS_SIZE;
        if (table.compare(filler, FILLER_SIZE, Bytes(FILLER_SIZE, ' ')) != 0) return std::nullopt;
    }
    for (int slot = 1; slot <= WORD_SLOTS; ++slot) {
        const Bytes bytes = slotBytes(table, slot);
        if (bytes == Bytes(SLOT_SIZE, ' ')) continue;
        if (bytes[0] != ' ' || bytes[1] == ' ') return std::nullopt;
        // The search starts after the leading blank: a slot holding blank, LAMP, blanks gives end
        // 5 and a word of 4 bytes. With no further blank the word fills the slot.
        const std::size_t end = bytes.find(' ', 1);
        const Bytes word = bytes.substr(1, end == Bytes::npos ? Bytes::npos : end - 1);
        if (end != Bytes::npos && bytes.find_first_not_of(' ', end) != Bytes::npos) return std::nullopt;
        words.push_back({slot, word});
    }
    return words;
}

std::vector<WordSlot> effectiveWords(const Bytes& table) {
    std::vector<WordSlot> words;
    // Only whole chunks are scanned; a partial one at the end is left out.
    for (std::size_t chunk = 0; chunk < CHUNK_COUNT && (chunk + 1) * CHUNK_SIZE <= table.size(); ++chunk) {
        const Bytes bytes = table.substr(chunk * CHUNK_SIZE, CHUNK_SIZE);
        std::size_t i = 0;
        while (i < bytes.size()) {
            if (bytes[i] == ' ') {
                ++i;
                continue;
            }
            const std::size_t end = std::min(bytes.find(' ', i), bytes.size());
            const Bytes word = bytes.substr(i, end - i);
            // A word touching either edge of its chunk lacks a blank there and is skipped,
            // whatever the neighbouring chunk holds.
            const bool delimited = i > 0 && end < bytes.size();
            bool known = false;
            for (const WordSlot& w : words) known = known || w.word == word;
            if (delimited && !known) {
                words.push_back({wordNumberAt(chunk, i), word});
            }
            i = end;
        }
    }
    return words;
}

int verbNumberOf(const Bytes& verbMap, int slot) {
    const int value = byteAt(verbMap, static_cast<std::size_t>(slot - 1));
    // A value of MAP_OFFSET + 3 gives verb 3; one not above MAP_OFFSET leaves the slot its own
    // number.
    return value > MAP_OFFSET ? value - MAP_OFFSET : slot;
}

}  // namespace quorvan::qdb
