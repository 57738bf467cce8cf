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

// The file's bytes: CR LF lines, line 1 the six numbers and the quoted visited
// string, then the flag words, the counters and the object locations.
Bytes saveFileText(const SavedGame& game);

// Reads item by item, as the data file's item syntax says, the items a game of
// objectEnd object entries needs: failure 62 when the file ends early, 6 for a
// number outside 16 bits, 5 for a location outside 0..255.
SavedGame readSavedGame(DataFile& file, int objectEnd);

// Stores every saved field; nothing is changed when the World lacks an object
// entry the game names or the room the player stands in (failure 5).
void restoreSavedGame(World& world, const SavedGame& game);

}  // namespace quorvan
