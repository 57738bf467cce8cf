#pragma once
// Everything that decides what the game shows and does from a command prompt
// on: what a save holds, and what a save leaves out (health, the room
// described last, the chances of the random generator, the screen). Put back
// whole, the game goes on exactly as it went on from that prompt: an undo
// keeps one for each prompt, and the page's autosave keeps one as two texts,
// the save file's and one of the rest.
//
// Taken just before the prompt's ">" is written, when the status line is
// drawn and the parse state cleared: the prompt written again over it gives
// the screen as it was.

#include <array>
#include <cstdint>
#include <string_view>

#include "console/Console.h"
#include "database/World.h"
#include "support/Bytes.h"
#include "support/Int16.h"
#include "tokens/ProgramRunner.h"
#include "tokens/SaveFile.h"

namespace quorvan {

// The counts of the adventure's header, which tell most adventures apart.
using AdventureCounts = std::array<Int16, 6>;
AdventureCounts adventureCounts(const World& world);

struct PromptState {
    AdventureCounts adventure{};  // of the adventure it was taken in
    SavedGame game;
    Int16 health = 0;
    Int16 lastDescribedRoom = 0;
    std::uint32_t randomState = 0;
    Console::State console;
};

void capturePromptState(PromptState& into, const World& world, const Console& console, ProgramRunner& runner);

// Stores the game as a restore does, with its checks (a game the World
// cannot hold raises failure 5 and changes nothing), then the rest.
void putBackPromptState(const PromptState& state, World& world, Console& console, ProgramRunner& runner);

// The save file's text read as a restore reads a file, for a World of
// objectEnd object entries: failure 64 for a text larger than a save file
// may be, else the failures of readSavedGame.
SavedGame savedGameFromText(std::string_view saveText, int objectEnd);

// The text of what a save leaves out: a first line that names the form, the
// adventure's counts and the numbers, then the screen's rows, each cell as six hex digits (its byte,
// its foreground and background colours).
Bytes promptRestText(const PromptState& state);

// Both texts read back into a state for world's adventure: anything but a
// rest text as promptRestText writes it is failure 5 at PROMPT_STATE_DAMAGED,
// one taken in an adventure of other counts failure 5 at
// PROMPT_STATE_OTHER_ADVENTURE, and the save's text fails as
// savedGameFromText says.
PromptState readPromptState(std::string_view saveText, std::string_view restText, const World& world);

}  // namespace quorvan
