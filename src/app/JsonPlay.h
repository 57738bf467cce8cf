#pragma once
// A run on the JSON display: the App with the display reading its
// transcript, and the display's state and set-state served by the game's
// snapshot at the command prompt.

#include <filesystem>

#include "displays/JsonTerminal.h"

namespace quorvan {

// The exit status of every run, whichever way it ends, as on the other displays.
inline constexpr int JSON_RUN_STATUS = 0;

// Plays one run on terminal in directory and writes its end message.
void playThroughJson(JsonTerminal& terminal, const std::filesystem::path& directory);

}  // namespace quorvan
