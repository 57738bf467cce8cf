/*
 * Copies the values a trace reports on out of a World and compares two such copies, turning
 * differences into lines of text. WorldState::of does the copying, so changesBetween works on the
 * two states alone and needs no World. The caller takes one state earlier and one later and passes
 * them in that order, since the order decides which value stands left of the arrow.
 */
#include "trace/WorldChanges.h"

#include <cstddef>

#include "database/FileFormat.h"

namespace quorvan::qdb {
namespace {

// The flags compared are 0 to 255, eight to a word, so they fill words 0 to 31 of flagWords; the
// last word, 32, takes no part.
constexpr int FLAG_COUNT = 256;

// Flags sit in the low eight bits of each word: flag 19 is bit 3 of word 2, as 19 / 8 is 2 and 19
// % 8 is 3.
bool flagIn(const std::array<Int16, 33>& words, int n) {
    return (words[static_cast<std::size_t>(n / 8)] >> (n % 8) & 1) != 0;
}

std::string change(const std::string& what, const std::string& before, const std::string& after) {
    return what + ": " + before + " -> " + after;
}

}  // namespace

WorldState WorldState::of(const World& world) {
    WorldState state;
    state.room = world.currentRoom;
    state.score = world.score;
    state.load = world.load;
    state.health = world.health;
    // Reduced to on or off, so a change from one nonfalse value to another gives no line.
    state.light = world.lightOn != FALSE_VALUE;
    state.counters = world.counters;
    state.flagWords = world.flagWords;
    const auto entries = world.objectEntries();
    // Filled for all records first, so that the index stays the object number; a record that is
    // not a real object, or whose entry is empty, keeps -1.
    state.locations.assign(entries.size(), -1);
    for (const int n : world.realObjects()) {
        const Bytes& entry = entries[static_cast<std::size_t>(n)];
        if (!entry.empty()) state.locations[static_cast<std::size_t>(n)] = byteAt(entry, 0);
    }
    return state;
}

std::vector<std::string> changesBetween(const WorldState& before, const WorldState& after, const TraceNames& names,
                                        bool withMoves) {
    std::vector<std::string> lines;
    if (before.room != after.room) lines.push_back(change("player", names.place(before.room), names.place(after.room)));
    // Index 0 is left out, and the shorter list sets the end, so states with different object
    // counts can be compared without reading past either.
    for (std::size_t n = 1; n < after.locations.size() && n < before.locations.size(); ++n) {
        const int was = before.locations[n];
        const int is = after.locations[n];
        if (was != is) lines.push_back(change("object " + names.object(static_cast<int>(n)), names.place(was), names.place(is)));
    }
    // Counter 0 is the move counter; starting at 1 leaves it out.
    for (std::size_t c = withMoves ? 0 : 1; c < after.counters.size(); ++c) {
        if (before.counters[c] == after.counters[c]) continue;
        lines.push_back(change("counter " + names.counter(static_cast<int>(c)), std::to_string(before.counters[c]),
                               std::to_string(after.counters[c])));
    }
    for (int f = 0; f < FLAG_COUNT; ++f) {
        const bool was = flagIn(before.flagWords, f);
        const bool is = flagIn(after.flagWords, f);
        if (was != is) lines.push_back(change("flag " + names.flag(f), was ? "set" : "clear", is ? "set" : "clear"));
    }
    const auto number = [&](const char* what, Int16 was, Int16 is) {
        if (was != is) lines.push_back(change(what, std::to_string(was), std::to_string(is)));
    };
    number("score", before.score, after.score);
    number("load", before.load, after.load);
    number("health", before.health, after.health);
    if (before.light != after.light) lines.push_back(change("light", before.light ? "on" : "off", after.light ? "on" : "off"));
    return lines;
}

}  // namespace quorvan::qdb
