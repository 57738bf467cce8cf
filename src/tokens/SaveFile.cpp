#include "tokens/SaveFile.h"

#include <limits>
#include <string>

#include "support/RuntimeFailure.h"
#include "tokens/TokenLocations.h"

namespace quorvan {

SavedGame captureSavedGame(const World& world) {
    SavedGame game;
    game.lastWeight = world.lastWeight;
    game.spareSaveValue = world.spareSaveValue;
    game.lightOn = world.lightOn;
    game.currentRoom = world.currentRoom;
    game.load = world.load;
    game.score = world.score;
    game.visited = world.visited;
    game.flagWords = world.flagWords;
    game.counters = world.counters;
    for (int n = 1; n <= world.objectEnd(); ++n) game.locations.push_back(world.location(n));
    return game;
}

Bytes saveFileText(const SavedGame& game) {
    Bytes text;
    for (const Int16 value : {game.lastWeight, game.spareSaveValue, game.lightOn,
                              game.currentRoom, game.load, game.score}) {
        text += std::to_string(value);
        text += ',';
    }
    text += '"';
    text += game.visited;
    text += '"';
    text += LINE_END;
    for (const Int16 word : game.flagWords) appendNumberLine(text, word);
    for (const Int16 counter : game.counters) appendNumberLine(text, counter);
    for (const std::uint8_t location : game.locations) appendNumberLine(text, location);
    return text;
}

SavedGame readSavedGame(DataFile& file, int objectEnd) {
    SavedGame game;
    for (Int16* field : {&game.lastWeight, &game.spareSaveValue, &game.lightOn,
                         &game.currentRoom, &game.load, &game.score}) {
        *field = file.readNumberItem();
    }
    game.visited = file.readTextItem();
    for (Int16& word : game.flagWords) word = file.readNumberItem();
    for (Int16& counter : game.counters) counter = file.readNumberItem();
    for (int n = 1; n <= objectEnd; ++n) {
        const Int16 location = file.readNumberItem();
        if (location < 0 || location > std::numeric_limits<std::uint8_t>::max()) {
            raiseFailure(failure::ILLEGAL_FUNCTION_CALL, savedGameLocation::RESTORE_LOCATION);
        }
        game.locations.push_back(static_cast<std::uint8_t>(location));
    }
    return game;
}

void restoreSavedGame(World& world, const SavedGame& game) {
    // Every entry is looked up before the first store, so a failure here
    // leaves the World as it was. A player in a room the adventure lacks could
    // never be described again, so such a game is refused as well.
    for (std::size_t i = 0; i < game.locations.size(); ++i) {
        static_cast<void>(world.location(static_cast<int>(i + 1)));
    }
    if (game.currentRoom < 1 || game.currentRoom >= world.roomEnd()) {
        raiseFailure(failure::ILLEGAL_FUNCTION_CALL, savedGameLocation::RESTORE_ROOM);
    }
    // The last entry is the end mark's and holds 255. Anything else there would put the end
    // mark in a room as if it were an object, and every description of that
    // room would fail on its missing text.
    if (!game.locations.empty() && game.locations.back() != END_MARK) {
        raiseFailure(failure::ILLEGAL_FUNCTION_CALL, savedGameLocation::RESTORE_END_MARK);
    }
    // A double quote in the visited string would end it early in the next
    // save, and every item after it would be read one place off.
    if (game.visited.find('"') != Bytes::npos) {
        raiseFailure(failure::ILLEGAL_FUNCTION_CALL, savedGameLocation::RESTORE_VISITED);
    }
    world.lastWeight = game.lastWeight;
    world.spareSaveValue = game.spareSaveValue;
    world.lightOn = game.lightOn;
    world.currentRoom = game.currentRoom;
    world.load = game.load;
    world.score = game.score;
    world.visited = game.visited;
    world.flagWords = game.flagWords;
    world.counters = game.counters;
    for (std::size_t i = 0; i < game.locations.size(); ++i) {
        world.restoreLocation(static_cast<int>(i + 1), game.locations[i]);
    }
}

}  // namespace quorvan
