#pragma once
// A game resumed at the command prompt where an autosave took it. The
// adventure is opened and loaded as a fresh run does it, out of sight (its
// title, name prompt and start prompt answered by keys of its own), and the
// kept state is read for it. Whatever stops this (the adventure's files
// gone or changed, a damaged state) comes back as a reason, never as a
// failure shown in the game.

#include <filesystem>
#include <optional>
#include <string>

#include "database/World.h"
#include "play/PromptState.h"
#include "support/Bytes.h"

namespace quorvan {

struct Resumption {
    std::string adventure;  // the name the adventure was opened by
    Bytes game;             // the save file's text
    Bytes rest;             // promptRestText's
};

struct Resumed {
    std::optional<PromptState> state;  // set when the game can go on
    std::string refusal;               // otherwise why not
};

// On success world is the loaded adventure with the state's game already in
// it; on refusal world is left as it was.
Resumed resume(const Resumption& resumption, const std::filesystem::path& directory, World& world);

}  // namespace quorvan
