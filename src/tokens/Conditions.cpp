// Condition tokens 1-24. Each reads its argument bytes, computes one result and
// ends with the result fold; none looks at skip, so every condition is
// evaluated (and token 15 draws) also in a clause that is already false.
// Comparisons are of signed 16-bit values against unsigned argument bytes.

#include "tokens/ProgramRunner.h"

namespace quorvan {


auto ProgramRunner::objectCarried() -> Step {
    const int a = realObject(nextArgument());
    return condition(world_.location(a) == CARRIED);
}

auto ProgramRunner::objectHere() -> Step {
    const int a = realObject(nextArgument());
    return condition(world_.location(a) == world_.currentRoom);
}

auto ProgramRunner::objectCarriedOrHere() -> Step {
    const int a = realObject(nextArgument());
    const std::uint8_t location = world_.location(a);
    return condition(location == CARRIED || location == world_.currentRoom);
}

auto ProgramRunner::objectAt() -> Step {
    const std::uint8_t a = nextArgument();
    const std::uint8_t b = nextArgument();
    return condition(world_.location(realObject(a)) == b);
}

auto ProgramRunner::objectAtHome() -> Step {
    const int a = realObject(nextArgument());
    return condition(world_.location(a) == world_.home(a));
}

auto ProgramRunner::objectNowhere() -> Step {
    const int a = realObject(nextArgument());
    return condition(world_.location(a) == 0);
}

auto ProgramRunner::objectsTogether() -> Step {
    const std::uint8_t a = nextArgument();
    const std::uint8_t b = nextArgument();
    return condition(world_.location(realObject(a)) == world_.location(realObject(b)));
}

auto ProgramRunner::nounCarried() -> Step {
    return condition(world_.location(nounObject()) == CARRIED);
}

auto ProgramRunner::nounHere() -> Step {
    return condition(world_.location(nounObject()) == world_.currentRoom);
}

auto ProgramRunner::nounCarriedOrHere() -> Step {
    const std::uint8_t location = world_.location(nounObject());
    return condition(location == world_.currentRoom || location == CARRIED);
}

auto ProgramRunner::nounAt() -> Step {
    const std::uint8_t a = nextArgument();
    return condition(world_.location(nounObject()) == a);
}

auto ProgramRunner::nounAtHome() -> Step {
    const int noun = nounObject();
    return condition(world_.location(noun) == world_.home(noun));
}

// The byte is part of the token's encoding but plays no part in the test.
auto ProgramRunner::nounNowhere() -> Step {
    static_cast<void>(nextArgument());
    return condition(world_.location(nounObject()) == 0);
}

auto ProgramRunner::objectWithNoun() -> Step {
    const int a = realObject(nextArgument());
    return condition(world_.location(a) == world_.location(nounObject()));
}

auto ProgramRunner::randomChance() -> Step {
    return condition(random_.chance(nextArgument()));
}

auto ProgramRunner::counterEquals() -> Step {
    const std::uint8_t a = nextArgument();
    const std::uint8_t b = nextArgument();
    return condition(world_.counters[a] == b);
}

auto ProgramRunner::counterAtLeast() -> Step {
    const std::uint8_t a = nextArgument();
    const std::uint8_t b = nextArgument();
    return condition(world_.counters[a] >= b);
}

auto ProgramRunner::counterEqualsCounter() -> Step {
    const std::uint8_t a = nextArgument();
    const std::uint8_t b = nextArgument();
    return condition(world_.counters[a] == world_.counters[b]);
}

auto ProgramRunner::counterAtLeastCounter() -> Step {
    const std::uint8_t a = nextArgument();
    const std::uint8_t b = nextArgument();
    return condition(world_.counters[a] >= world_.counters[b]);
}

auto ProgramRunner::flagSet() -> Step {
    return condition(world_.flag(nextArgument()));
}

auto ProgramRunner::playerInRoom() -> Step {
    return condition(world_.currentRoom == nextArgument());
}

// Any value other than 0 is TRUE: a restored game may carry another number.
auto ProgramRunner::lightIsOn() -> Step {
    return condition(world_.lightOn != FALSE_VALUE);
}

auto ProgramRunner::loadAbove() -> Step {
    return condition(world_.load > nextArgument());
}

// Compares numbers only: no record is looked up, so 0 is allowed.
auto ProgramRunner::secondObjectIs() -> Step {
    return condition(command_.secondObject == nextArgument());
}

}  // namespace quorvan
