#pragma once
// A run on the JSON display: the App with the display reading its
// transcript, and the display's state and set-state served by the game's
// snapshot at the command prompt.

#include <filesystem>

#include "displays/JsonTerminal.h"
#include "displays/TranscriptFile.h"

namespace quorvan {

// Plays one run on terminal in directory, the running text also going to
// transcript when one is given (--transcript), and writes the end message.
// Returns the exit status it told, as the terminal edition gives it: 0
// whichever way the game ended, 1 when the transcript lacks some of it.
int playThroughJson(JsonTerminal& terminal, const std::filesystem::path& directory,
                    TranscriptFile* transcript = nullptr);

}  // namespace quorvan
