/*
 * Gives each section of the data file a readable name, and adds up the weights of the objects
 * carried at the start, stopping at the first entry too short to be judged.
 */
#include "database/SectionReader.h"

namespace quorvan {

std::string_view sectionName(Section section) noexcept {
    switch (section) {
        case Section::INTRODUCTION: return "introduction";
        case Section::VERB_TABLE: return "verb table";
        case Section::VERB_MAP: return "verb map";
        case Section::NOUN_TABLE: return "noun table";
        case Section::NOUN_MAP: return "noun map";
        case Section::OBJECTS: return "objects";
        case Section::START_ROOM: return "start room";
        case Section::ROOMS: return "rooms";
        case Section::AUTO_ACTIONS: return "auto actions";
        case Section::TEXT_POINTERS: return "text pointers";
    }
    // Reached only by a value that is none of the enumerators.
    return "data file";
}

// The location of every entry is read, the weight only of a carried one.
StartingLoad startingLoadOf(std::span<const Bytes> entries) noexcept {
    StartingLoad result;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const Bytes& entry = entries[i];
        // Positions count from 1 and byteAt from 0, hence the - 1; the size test comes first
        // because it guards the read.
        const bool carried = entry.size() >= OBJECT_LOCATION && byteAt(entry, OBJECT_LOCATION - 1) == CARRIED;
        if (entry.size() < OBJECT_LOCATION || (carried && entry.size() < OBJECT_WEIGHT)) {
            // Index 0 is reported as 1, which leaves 0 to mean that no entry was short.
            result.shortEntry = static_cast<int>(i + 1);
            result.lacksLocation = entry.size() < OBJECT_LOCATION;
            return result;
        }
        if (carried) result.load = add16(result.load, byteAt(entry, OBJECT_WEIGHT - 1));
    }
    return result;
}

}  // namespace quorvan
