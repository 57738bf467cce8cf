#pragma once
// The save file: the part of the World a saved game holds, its text form, and
// the reading of that form back. Reading fills a SavedGame apart from the
// World, so that a damaged file changes nothing.

#include <array>
#include <cstdint>
#include <vector>

#include "database/DataFile.h"
#include "database/World.h"
#include "support/Bytes.h"
#include "support/Int16.h"

namespace quorvan {

// A save file is at most about 3,900 bytes: line 1 of 301, 289 flag and
// counter lines of up to 8 and 255 location lines of up to 5. Hand-edited
// files may carry blanks or notes after the last item, so the bound is far
// above that; a larger file (a huge sparse file, say) is no save.
inline constexpr std::uint64_t SAVE_FILE_SIZE_LIMIT = 1u << 20;

struct SavedGame {
    Int16 lastWeight = 0;
    Int16 spareSaveValue = 0;
    Int16 lightOn = 0;
    Int16 currentRoom = 0;
    Int16 load = 0;
    Int16 score = 0;
    Bytes visited;
    std::array<Int16, 33> flagWords{};
    std::array<Int16, 256> counters{};
    std::vector<std::uint8_t> locations;  // object entries 1..objectEnd, the end mark's last
};

SavedGame captureSavedGame(const World& world);
// The same into game, reusing its storage: an undo history takes one at
// every prompt.
void captureSavedGame(const World& world, SavedGame& game);

// The file's bytes: CR LF lines, line 1 the six numbers and the quoted visited
// string, then the flag words, the counters and the object locations.
Bytes saveFileText(const SavedGame& game);

// Reads item by item, as the data file's item syntax says, the items a game of
// objectEnd object entries needs: failure 62 when the file ends early, 6 for a
// number outside 16 bits, 5 for a location outside 0..255.
SavedGame readSavedGame(DataFile& file, int objectEnd);

// Stores every saved field; nothing is changed when the World lacks an object
// entry the game names or the room the player stands in, or when the game
// moves the object end mark from 255 (failure 5).
void restoreSavedGame(World& world, const SavedGame& game);

}  // namespace quorvan
