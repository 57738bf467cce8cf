#pragma once
// The part of the World a trace follows, taken at one moment, and the lines
// that say what changed from one such moment to the next.

#include <array>
#include <string>
#include <vector>

#include "database/World.h"
#include "trace/TraceNames.h"
#include "support/Int16.h"

namespace quorvan::qdb {

struct WorldState {
    Int16 room = 0;
    Int16 score = 0;
    Int16 load = 0;
    Int16 health = 0;
    bool light = false;
    std::array<Int16, 256> counters{};
    std::array<Int16, 33> flagWords{};
    std::vector<int> locations;  // object n at index n; -1 for a record without one

    // Never fails, whatever the World holds: it is taken while a failure unwinds too.
    static WorldState of(const World& world);
};

// One line per change, in a fixed order: the player, objects, counters,
// flags, score, load, health, light. withMoves: include the move counter.
std::vector<std::string> changesBetween(const WorldState& before, const WorldState& after, const TraceNames& names,
                                        bool withMoves);

}  // namespace quorvan::qdb
