#pragma once

namespace quorvan {

// TURN: play goes on at the description step (auto actions run);
// NO_TURN: back to the command step.
enum class CommandOutcome { TURN, NO_TURN };

}  // namespace quorvan
