#include "play/UndoHistory.h"

#include <algorithm>

namespace quorvan {

UndoHistory::UndoHistory(World& world, Console& console, ProgramRunner& runner, std::size_t steps)
    : world_(world), console_(console), runner_(runner), bound_(std::max<std::size_t>(steps, 1)) {}

void UndoHistory::promptReached(bool afterTurn) {
    if (world_.restores() != restoresSeen_) {
        // The restored game begins a history of its own.
        restoresSeen_ = world_.restores();
        steps_ = 0;
        afterTurn = false;
    }
    if (ring_.empty()) {
        ring_.emplace_back();
        newest_ = 0;
    } else if (afterTurn) {
        const std::size_t slots = bound_ + 1;
        newest_ = (newest_ + 1) % slots;
        if (newest_ == ring_.size()) ring_.emplace_back();
        steps_ = std::min(steps_ + 1, bound_);
    }
    capturePromptState(ring_[newest_], world_, console_, runner_);
    ++generation_;
}

bool UndoHistory::undo() {
    if (steps_ == 0) return false;
    const std::size_t slots = bound_ + 1;
    newest_ = (newest_ + slots - 1) % slots;
    --steps_;
    putBackPromptState(ring_[newest_], world_, console_, runner_);
    // Its own restore of the saved fields is no restore of a game.
    restoresSeen_ = world_.restores();
    ++generation_;
    return true;
}

}  // namespace quorvan
