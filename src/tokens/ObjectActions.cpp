// Object and room actions 25-39. Each reads all of its argument bytes, passes
// the action gate, and moves through the World's moves, which look up what
// they need before anything changes and keep the carried load in step with
// what the player carries. They never apply the carrying limit of the
// built-in take.

#include "tokens/ProgramRunner.h"
#include "tokens/TokenLocations.h"

namespace quorvan {

namespace loc = tokenLocation;

// The player's room as a location byte; a restored game could hold any number.
std::uint8_t ProgramRunner::playerRoom() const {
    return static_cast<std::uint8_t>(realRoom(world_.currentRoom, loc::PLAYER_ROOM));
}

auto ProgramRunner::moveObject() -> Step {
    const std::uint8_t a = nextArgument();
    const std::uint8_t b = nextArgument();
    if (!actionGate()) return Step::NEXT;
    const int object = realObject(a);
    world_.moveObject(object, checkedLocation(b));
    return Step::NEXT;
}

auto ProgramRunner::moveObjectToObject() -> Step {
    const std::uint8_t a = nextArgument();
    const std::uint8_t b = nextArgument();
    if (!actionGate()) return Step::NEXT;
    const int object = realObject(a);
    world_.moveObject(object, world_.location(realObject(b)));
    return Step::NEXT;
}

auto ProgramRunner::bringObject() -> Step {
    const std::uint8_t a = nextArgument();
    if (!actionGate()) return Step::NEXT;
    const int object = realObject(a);
    world_.moveOutOfHands(object, playerRoom());
    return Step::NEXT;
}

auto ProgramRunner::sendObjectHome() -> Step {
    const std::uint8_t a = nextArgument();
    if (!actionGate()) return Step::NEXT;
    world_.sendHome(realObject(a));
    return Step::NEXT;
}

auto ProgramRunner::removeObject() -> Step {
    const std::uint8_t a = nextArgument();
    if (!actionGate()) return Step::NEXT;
    world_.moveOutOfHands(realObject(a), 0);
    return Step::NEXT;
}

auto ProgramRunner::swapObjects() -> Step {
    const std::uint8_t a = nextArgument();
    const std::uint8_t b = nextArgument();
    if (!actionGate()) return Step::NEXT;
    const int first = realObject(a);
    world_.swapLocations(first, realObject(b));
    return Step::NEXT;
}

auto ProgramRunner::moveNoun() -> Step {
    const std::uint8_t a = nextArgument();
    if (!actionGate()) return Step::NEXT;
    const int noun = nounObject();
    world_.moveObject(noun, checkedLocation(a));
    return Step::NEXT;
}

auto ProgramRunner::moveNounToObject() -> Step {
    const std::uint8_t a = nextArgument();
    if (!actionGate()) return Step::NEXT;
    const int noun = nounObject();
    world_.moveObject(noun, world_.location(realObject(a)));
    return Step::NEXT;
}

auto ProgramRunner::bringNoun() -> Step {
    if (!actionGate()) return Step::NEXT;
    const int noun = nounObject();
    world_.moveOutOfHands(noun, playerRoom());
    return Step::NEXT;
}

auto ProgramRunner::sendNounHome() -> Step {
    if (!actionGate()) return Step::NEXT;
    world_.sendHome(nounObject());
    return Step::NEXT;
}

auto ProgramRunner::removeNoun() -> Step {
    if (!actionGate()) return Step::NEXT;
    world_.moveOutOfHands(nounObject(), 0);
    return Step::FOLD;
}

auto ProgramRunner::swapNounWithObject() -> Step {
    const std::uint8_t a = nextArgument();
    if (!actionGate()) return Step::NEXT;
    const int noun = nounObject();
    world_.swapLocations(noun, realObject(a));
    return Step::NEXT;
}

// The real objects only, in ascending order; the end mark is not one of them.
auto ProgramRunner::dropEverything() -> Step {
    if (!actionGate()) return Step::NEXT;
    world_.dropCarried(playerRoom());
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
