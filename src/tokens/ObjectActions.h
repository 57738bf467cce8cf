#pragma once
// Object and room actions 25-39, the handlers of their rows in the token
// table. Each passes the action gate, looks up what it needs as it stands
// before the token changes anything, and keeps the carried load in step with
// what the player carries. They never apply the carrying limit of the
// built-in take.

#include "tokens/TokenRun.h"

namespace quorvan::tokens {

// --- The load rule of a move -------------------------------------------------

inline void addWeight(World& world, int object) {
    world.load = add16(world.load, world.weight(object));
}

inline void subtractWeight(World& world, int object) {
    world.load = add16(world.load, -std::int32_t{world.weight(object)});
}

// Moves object to location with the load rule of a move.
inline void moveWithLoad(World& world, int object, std::uint8_t location) {
    const std::uint8_t before = world.location(object);
    if (before != CARRIED && location == CARRIED) addWeight(world, object);
    if (before == CARRIED && location != CARRIED) subtractWeight(world, object);
    world.setLocation(object, location);
}

// Moves object to location; its weight leaves the load if it was carried.
inline void moveOutOfHands(World& world, int object, std::uint8_t location) {
    if (world.location(object) == CARRIED) subtractWeight(world, object);
    world.setLocation(object, location);
}

// An object whose home is CARRIED stays in the player's hands.
inline void sendHome(World& world, int object) {
    const std::uint8_t home = world.home(object);
    if (world.location(object) == CARRIED && home != CARRIED) subtractWeight(world, object);
    world.setLocation(object, home);
}

// Both weights are read before the load changes, so that a record lacking its
// weight fails with nothing half done.
inline void swapLocations(World& world, int first, int second) {
    const std::uint8_t firstLocation = world.location(first);
    const std::uint8_t secondLocation = world.location(second);
    if ((firstLocation == CARRIED) != (secondLocation == CARRIED)) {
        const std::int32_t firstWeight = world.weight(first);
        const std::int32_t secondWeight = world.weight(second);
        const std::int32_t intoHands = firstLocation == CARRIED ? secondWeight : firstWeight;
        const std::int32_t outOfHands = firstLocation == CARRIED ? firstWeight : secondWeight;
        world.load = add16(world.load, intoHands - outOfHands);
    }
    world.setLocation(first, secondLocation);
    world.setLocation(second, firstLocation);
}

// --- Handlers ----------------------------------------------------------------

inline Step moveObject(TokenRun& run, TokenStep step) {
    const int object = run.realObject(step.arg(0));
    moveWithLoad(run.world, object, run.checkedLocation(step.arg(1)));
    return Step::NEXT;
}

inline Step moveObjectToObject(TokenRun& run, TokenStep step) {
    const int object = run.realObject(step.arg(0));
    moveWithLoad(run.world, object, run.world.location(run.realObject(step.arg(1))));
    return Step::NEXT;
}

inline Step bringObject(TokenRun& run, TokenStep step) {
    const int object = run.realObject(step.arg(0));
    moveOutOfHands(run.world, object, run.playerRoom());
    return Step::NEXT;
}

inline Step sendObjectHome(TokenRun& run, TokenStep step) {
    sendHome(run.world, run.realObject(step.arg(0)));
    return Step::NEXT;
}

inline Step removeObject(TokenRun& run, TokenStep step) {
    moveOutOfHands(run.world, run.realObject(step.arg(0)), 0);
    return Step::NEXT;
}

inline Step swapObjects(TokenRun& run, TokenStep step) {
    const int first = run.realObject(step.arg(0));
    swapLocations(run.world, first, run.realObject(step.arg(1)));
    return Step::NEXT;
}

inline Step moveNoun(TokenRun& run, TokenStep step) {
    const int noun = run.nounObject();
    moveWithLoad(run.world, noun, run.checkedLocation(step.arg(0)));
    return Step::NEXT;
}

inline Step moveNounToObject(TokenRun& run, TokenStep step) {
    const int noun = run.nounObject();
    moveWithLoad(run.world, noun, run.world.location(run.realObject(step.arg(0))));
    return Step::NEXT;
}

inline Step bringNoun(TokenRun& run, TokenStep) {
    const int noun = run.nounObject();
    moveOutOfHands(run.world, noun, run.playerRoom());
    return Step::NEXT;
}

inline Step sendNounHome(TokenRun& run, TokenStep) {
    sendHome(run.world, run.nounObject());
    return Step::NEXT;
}

inline Step removeNoun(TokenRun& run, TokenStep) {
    moveOutOfHands(run.world, run.nounObject(), 0);
    return Step::FOLD;
}

inline Step swapNounWithObject(TokenRun& run, TokenStep step) {
    const int noun = run.nounObject();
    swapLocations(run.world, noun, run.realObject(step.arg(0)));
    return Step::NEXT;
}

// The real objects only, in ascending order; the end mark is not one of them.
inline Step dropEverything(TokenRun& run, TokenStep) {
    World& world = run.world;
    const std::uint8_t room = run.playerRoom();
    // Every carried object's weight is read before the first one moves.
    for (int object = 1; object < world.objectEnd(); ++object) {
        if (world.location(object) == CARRIED) static_cast<void>(world.weight(object));
    }
    for (int object = 1; object < world.objectEnd(); ++object) {
        if (world.location(object) == CARRIED) moveOutOfHands(world, object, room);
    }
    return Step::NEXT;
}

inline Step movePlayer(TokenRun& run, TokenStep step) {
    run.world.currentRoom = run.realRoom(step.arg(0), tokenLocation::ROOM_ARGUMENT);
    return Step::NEXT;
}

// An object that is nowhere (0) or carried (255) stands in no room to go to.
inline Step movePlayerToObject(TokenRun& run, TokenStep step) {
    const std::uint8_t location = run.world.location(run.realObject(step.arg(0)));
    run.world.currentRoom = run.realRoom(location, tokenLocation::DESTINATION_ROOM);
    return Step::NEXT;
}

}  // namespace quorvan::tokens
