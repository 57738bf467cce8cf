#pragma once
// Object and room actions 25-39, the handlers of their rows in the token
// table. Each runs once it has passed the action gate, and moves through the
// World's moves, which look up what they need before anything changes and
// keep the carried load in step with what the player carries. They never
// apply the carrying limit of the built-in take.

#include "tokens/TokenRun.h"

namespace quorvan::tokens {

inline Step moveObject(TokenRun& run, TokenStep step) {
    const int object = run.realObject(step.arg(0));
    run.world.moveObject(object, run.checkedLocation(step.arg(1)));
    return Step::NEXT;
}

inline Step moveObjectToObject(TokenRun& run, TokenStep step) {
    const int object = run.realObject(step.arg(0));
    run.world.moveObject(object, run.world.location(run.realObject(step.arg(1))));
    return Step::NEXT;
}

inline Step bringObject(TokenRun& run, TokenStep step) {
    const int object = run.realObject(step.arg(0));
    run.world.moveOutOfHands(object, run.playerRoom());
    return Step::NEXT;
}

inline Step sendObjectHome(TokenRun& run, TokenStep step) {
    run.world.sendHome(run.realObject(step.arg(0)));
    return Step::NEXT;
}

inline Step removeObject(TokenRun& run, TokenStep step) {
    run.world.moveOutOfHands(run.realObject(step.arg(0)), 0);
    return Step::NEXT;
}

inline Step swapObjects(TokenRun& run, TokenStep step) {
    const int first = run.realObject(step.arg(0));
    run.world.swapLocations(first, run.realObject(step.arg(1)));
    return Step::NEXT;
}

inline Step moveNoun(TokenRun& run, TokenStep step) {
    const int noun = run.nounObject();
    run.world.moveObject(noun, run.checkedLocation(step.arg(0)));
    return Step::NEXT;
}

inline Step moveNounToObject(TokenRun& run, TokenStep step) {
    const int noun = run.nounObject();
    run.world.moveObject(noun, run.world.location(run.realObject(step.arg(0))));
    return Step::NEXT;
}

inline Step bringNoun(TokenRun& run, TokenStep) {
    const int noun = run.nounObject();
    run.world.moveOutOfHands(noun, run.playerRoom());
    return Step::NEXT;
}

inline Step sendNounHome(TokenRun& run, TokenStep) {
    run.world.sendHome(run.nounObject());
    return Step::NEXT;
}

inline Step removeNoun(TokenRun& run, TokenStep) {
    run.world.moveOutOfHands(run.nounObject(), 0);
    return Step::FOLD;
}

inline Step swapNounWithObject(TokenRun& run, TokenStep step) {
    const int noun = run.nounObject();
    run.world.swapLocations(noun, run.realObject(step.arg(0)));
    return Step::NEXT;
}

// The real objects only, in ascending order; the end mark is not one of them.
inline Step dropEverything(TokenRun& run, TokenStep) {
    run.world.dropCarried(run.playerRoom());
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
