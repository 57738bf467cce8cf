// Object and room actions 25-39. Each reads all of its argument bytes, passes
// the action gate, looks up what it needs as it stands before the token changes
// anything, and keeps the carried load in step with what the player carries.
// They never apply the carrying limit of the built-in take.

#include "tokens/ProgramRunner.h"
#include "tokens/TokenLocations.h"

namespace quorvan {

namespace loc = tokenLocation;

void ProgramRunner::addWeight(int object) {
    world_.load = add16(world_.load, world_.weight(object));
}

void ProgramRunner::subtractWeight(int object) {
    world_.load = add16(world_.load, -std::int32_t{world_.weight(object)});
}

void ProgramRunner::moveWithLoad(int object, std::uint8_t location) {
    const std::uint8_t before = world_.location(object);
    if (before != CARRIED && location == CARRIED) addWeight(object);
    if (before == CARRIED && location != CARRIED) subtractWeight(object);
    world_.setLocation(object, location);
}

void ProgramRunner::moveOutOfHands(int object, std::uint8_t location) {
    if (world_.location(object) == CARRIED) subtractWeight(object);
    world_.setLocation(object, location);
}

// An object whose home is CARRIED stays in the player's hands.
void ProgramRunner::sendHome(int object) {
    const std::uint8_t home = world_.home(object);
    if (world_.location(object) == CARRIED && home != CARRIED) subtractWeight(object);
    world_.setLocation(object, home);
}

// Both weights are read before the load changes, so that a record lacking its
// weight fails with nothing half done.
void ProgramRunner::swapLocations(int first, int second) {
    const std::uint8_t firstLocation = world_.location(first);
    const std::uint8_t secondLocation = world_.location(second);
    if ((firstLocation == CARRIED) != (secondLocation == CARRIED)) {
        const std::int32_t firstWeight = world_.weight(first);
        const std::int32_t secondWeight = world_.weight(second);
        const std::int32_t intoHands = firstLocation == CARRIED ? secondWeight : firstWeight;
        const std::int32_t outOfHands = firstLocation == CARRIED ? firstWeight : secondWeight;
        world_.load = add16(world_.load, intoHands - outOfHands);
    }
    world_.setLocation(first, secondLocation);
    world_.setLocation(second, firstLocation);
}

// The player's room as a location byte; a restored game could hold any number.
std::uint8_t ProgramRunner::playerRoom() const {
    return static_cast<std::uint8_t>(realRoom(world_.currentRoom, loc::PLAYER_ROOM));
}

auto ProgramRunner::moveObject() -> Step {
    const std::uint8_t a = nextArgument();
    const std::uint8_t b = nextArgument();
    if (!actionGate()) return Step::NEXT;
    const int object = realObject(a);
    moveWithLoad(object, checkedLocation(b));
    return Step::NEXT;
}

auto ProgramRunner::moveObjectToObject() -> Step {
    const std::uint8_t a = nextArgument();
    const std::uint8_t b = nextArgument();
    if (!actionGate()) return Step::NEXT;
    const int object = realObject(a);
    moveWithLoad(object, world_.location(realObject(b)));
    return Step::NEXT;
}

auto ProgramRunner::bringObject() -> Step {
    const std::uint8_t a = nextArgument();
    if (!actionGate()) return Step::NEXT;
    const int object = realObject(a);
    moveOutOfHands(object, playerRoom());
    return Step::NEXT;
}

auto ProgramRunner::sendObjectHome() -> Step {
    const std::uint8_t a = nextArgument();
    if (!actionGate()) return Step::NEXT;
    sendHome(realObject(a));
    return Step::NEXT;
}

auto ProgramRunner::removeObject() -> Step {
    const std::uint8_t a = nextArgument();
    if (!actionGate()) return Step::NEXT;
    moveOutOfHands(realObject(a), 0);
    return Step::NEXT;
}

auto ProgramRunner::swapObjects() -> Step {
    const std::uint8_t a = nextArgument();
    const std::uint8_t b = nextArgument();
    if (!actionGate()) return Step::NEXT;
    const int first = realObject(a);
    swapLocations(first, realObject(b));
    return Step::NEXT;
}

auto ProgramRunner::moveNoun() -> Step {
    const std::uint8_t a = nextArgument();
    if (!actionGate()) return Step::NEXT;
    const int noun = nounObject();
    moveWithLoad(noun, checkedLocation(a));
    return Step::NEXT;
}

auto ProgramRunner::moveNounToObject() -> Step {
    const std::uint8_t a = nextArgument();
    if (!actionGate()) return Step::NEXT;
    const int noun = nounObject();
    moveWithLoad(noun, world_.location(realObject(a)));
    return Step::NEXT;
}

auto ProgramRunner::bringNoun() -> Step {
    if (!actionGate()) return Step::NEXT;
    const int noun = nounObject();
    moveOutOfHands(noun, playerRoom());
    return Step::NEXT;
}

auto ProgramRunner::sendNounHome() -> Step {
    if (!actionGate()) return Step::NEXT;
    sendHome(nounObject());
    return Step::NEXT;
}

auto ProgramRunner::removeNoun() -> Step {
    if (!actionGate()) return Step::NEXT;
    moveOutOfHands(nounObject(), 0);
    return Step::FOLD;
}

auto ProgramRunner::swapNounWithObject() -> Step {
    const std::uint8_t a = nextArgument();
    if (!actionGate()) return Step::NEXT;
    const int noun = nounObject();
    swapLocations(noun, realObject(a));
    return Step::NEXT;
}

// The real objects only, in ascending order; the end mark is not one of them.
auto ProgramRunner::dropEverything() -> Step {
    if (!actionGate()) return Step::NEXT;
    const std::uint8_t room = playerRoom();
    // Every carried object's weight is read before the first one moves.
    for (int object = 1; object < world_.objectEnd(); ++object) {
        if (world_.location(object) == CARRIED) static_cast<void>(world_.weight(object));
    }
    for (int object = 1; object < world_.objectEnd(); ++object) {
        if (world_.location(object) == CARRIED) moveOutOfHands(object, room);
    }
    return Step::NEXT;
}

auto ProgramRunner::movePlayer() -> Step {
    const std::uint8_t a = nextArgument();
    if (!actionGate()) return Step::NEXT;
    world_.currentRoom = realRoom(a, loc::ROOM_ARGUMENT);
    return Step::NEXT;
}

// An object that is nowhere (0) or carried (255) stands in no room to go to.
auto ProgramRunner::movePlayerToObject() -> Step {
    const std::uint8_t a = nextArgument();
    if (!actionGate()) return Step::NEXT;
    world_.currentRoom = realRoom(world_.location(realObject(a)), loc::DESTINATION_ROOM);
    return Step::NEXT;
}

}  // namespace quorvan
