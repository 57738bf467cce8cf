#pragma once
// The game taken and put back at the turn cycle's command prompt, in the
// save file's form: what a program that plays branches from (the JSON
// display's state and set-state), and what an undo or an autosave keeps.
// It holds exactly what a save holds; what a save leaves out (health, the
// room last described, the parse state, the screen) stays as it is, as after
// a restore from a file.

#include <optional>
#include <string_view>

#include "console/Console.h"
#include "database/World.h"
#include "play/TurnCycle.h"
#include "support/Bytes.h"

namespace quorvan {

class PromptSnapshot {
public:
    PromptSnapshot(World& world, Console& console, TurnCycle& cycle) noexcept
        : world_(world), console_(console), cycle_(cycle) {}

    // Only while the cycle waits at its command prompt: anywhere else (a
    // "Save file" prompt, the start prompt, the error trap) the game is in
    // the middle of something a save cannot hold.
    bool available() const noexcept { return cycle_.atCommandPrompt(); }

    // The save file's text of the game as it stands; nullopt when not available.
    std::optional<Bytes> take() const;

    // Reads saveText as a restore reads a save file and stores it, then draws
    // the status line for the restored game and shows the screen. A text the
    // restore refuses raises its failure (62, 6 or 5; 64 for one larger than
    // a save file may be) and changes nothing.
    // False, and nothing done, when not available.
    bool restore(std::string_view saveText);

private:
    World& world_;
    Console& console_;
    TurnCycle& cycle_;
};

}  // namespace quorvan
