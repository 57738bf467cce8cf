#pragma once
// The prompts a game can be taken back to. At each command prompt the whole
// state of the game (PromptState) is kept as the present one. A prompt that
// a command passing a turn led to is a step: the present one before it is
// kept behind it. A prompt after a command that passed no turn (an empty
// line, a word the adventure lacks) takes the present one's place. An undo
// puts back the prompt before the last step, which becomes the present one.
//
// Bounded: past the bound the oldest step goes, so that at most bound + 1
// states are ever held, each of a fixed size. Right after a restore (from a
// file, or a game put back at the prompt) there is nothing to undo.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "console/Console.h"
#include "database/World.h"
#include "play/PromptState.h"
#include "tokens/ProgramRunner.h"

namespace quorvan {

class UndoHistory {
public:
    static constexpr std::size_t DEFAULT_STEPS = 100;

    UndoHistory(World& world, Console& console, ProgramRunner& runner, std::size_t steps = DEFAULT_STEPS);

    // At a command prompt, before its ">" is written. afterTurn: a turn
    // passed since the prompt before (or play has just begun).
    void promptReached(bool afterTurn);

    // How many undos can be made now.
    std::size_t steps() const noexcept { return steps_; }

    // Puts back the prompt before the last step: the game, its chances and
    // the screen. False, and nothing done, when there is no step.
    bool undo();

    // The state of the present prompt; nullptr before the first one.
    const PromptState* present() const noexcept { return ring_.empty() ? nullptr : &ring_[newest_]; }
    // Changes whenever the present state does, so that whoever keeps it
    // (an autosave) writes it only when it is new.
    std::uint64_t generation() const noexcept { return generation_; }

private:
    World& world_;
    Console& console_;
    ProgramRunner& runner_;
    std::size_t bound_;
    std::vector<PromptState> ring_;  // grows to bound_ + 1 slots, then reused
    std::size_t newest_ = 0;         // the present state's slot
    std::size_t steps_ = 0;          // states kept behind the present one
    std::uint32_t restoresSeen_ = 0;
    std::uint64_t generation_ = 0;
};

}  // namespace quorvan
