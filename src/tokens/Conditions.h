#pragma once
// Condition tokens 1-24, the handlers of their rows in the token table. Each
// computes one result from its argument bytes and ends with the result fold;
// none looks at skip, so every condition is evaluated (and token 15 draws)
// also in a clause that is already false. Comparisons are of signed 16-bit
// values against unsigned argument bytes.

#include "tokens/TokenRun.h"

namespace quorvan::tokens {

inline Step objectCarried(TokenRun& run, TokenStep step) {
    const int a = run.realObject(step.arg(0));
    return holds(run.world.location(a) == CARRIED);
}

inline Step objectHere(TokenRun& run, TokenStep step) {
    const int a = run.realObject(step.arg(0));
    return holds(run.world.location(a) == run.world.currentRoom);
}

inline Step objectCarriedOrHere(TokenRun& run, TokenStep step) {
    const std::uint8_t location = run.world.location(run.realObject(step.arg(0)));
    return holds(location == CARRIED || location == run.world.currentRoom);
}

inline Step objectAt(TokenRun& run, TokenStep step) {
    return holds(run.world.location(run.realObject(step.arg(0))) == step.arg(1));
}

inline Step objectAtHome(TokenRun& run, TokenStep step) {
    const int a = run.realObject(step.arg(0));
    return holds(run.world.location(a) == run.world.home(a));
}

inline Step objectNowhere(TokenRun& run, TokenStep step) {
    return holds(run.world.location(run.realObject(step.arg(0))) == 0);
}

inline Step objectsTogether(TokenRun& run, TokenStep step) {
    const std::uint8_t first = run.world.location(run.realObject(step.arg(0)));
    return holds(first == run.world.location(run.realObject(step.arg(1))));
}

inline Step nounCarried(TokenRun& run, TokenStep) {
    return holds(run.world.location(run.nounObject()) == CARRIED);
}

inline Step nounHere(TokenRun& run, TokenStep) {
    return holds(run.world.location(run.nounObject()) == run.world.currentRoom);
}

inline Step nounCarriedOrHere(TokenRun& run, TokenStep) {
    const std::uint8_t location = run.world.location(run.nounObject());
    return holds(location == run.world.currentRoom || location == CARRIED);
}

inline Step nounAt(TokenRun& run, TokenStep step) {
    return holds(run.world.location(run.nounObject()) == step.arg(0));
}

inline Step nounAtHome(TokenRun& run, TokenStep) {
    const int noun = run.nounObject();
    return holds(run.world.location(noun) == run.world.home(noun));
}

// The byte is part of the token's encoding but plays no part in the test.
inline Step nounNowhere(TokenRun& run, TokenStep) {
    return holds(run.world.location(run.nounObject()) == 0);
}

inline Step objectWithNoun(TokenRun& run, TokenStep step) {
    const int a = run.realObject(step.arg(0));
    return holds(run.world.location(a) == run.world.location(run.nounObject()));
}

inline Step randomChance(TokenRun& run, TokenStep step) {
    return holds(run.random.chance(step.arg(0)));
}

inline Step counterEquals(TokenRun& run, TokenStep step) {
    return holds(run.world.counters[step.arg(0)] == step.arg(1));
}

inline Step counterAtLeast(TokenRun& run, TokenStep step) {
    return holds(run.world.counters[step.arg(0)] >= step.arg(1));
}

inline Step counterEqualsCounter(TokenRun& run, TokenStep step) {
    return holds(run.world.counters[step.arg(0)] == run.world.counters[step.arg(1)]);
}

inline Step counterAtLeastCounter(TokenRun& run, TokenStep step) {
    return holds(run.world.counters[step.arg(0)] >= run.world.counters[step.arg(1)]);
}

inline Step flagSet(TokenRun& run, TokenStep step) {
    return holds(run.world.flag(step.arg(0)));
}

inline Step playerInRoom(TokenRun& run, TokenStep step) {
    return holds(run.world.currentRoom == step.arg(0));
}

// Any value other than 0 is TRUE: a restored game may carry another number.
inline Step lightIsOn(TokenRun& run, TokenStep) {
    return holds(run.world.lightOn != FALSE_VALUE);
}

inline Step loadAbove(TokenRun& run, TokenStep step) {
    return holds(run.world.load > step.arg(0));
}

// Compares numbers only: no record is looked up, so 0 is allowed.
inline Step secondObjectIs(TokenRun& run, TokenStep step) {
    return holds(run.command.secondObject == step.arg(0));
}

}  // namespace quorvan::tokens
