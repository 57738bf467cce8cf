#pragma once
// Whole-program runs with the undo history on, on the memory terminal: a
// batch of keys is handed over at each wait where none is left, and each such
// wait is recorded with the screen and, at a command prompt, the game's whole
// state there as an autosave keeps it.

#include <deque>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/Resumption.h"
#include "console/Key.h"
#include "console/Screen.h"
#include "support/Bytes.h"

namespace quorvan::testing {

struct Stop {
    Screen screen;
    int bells = 0;           // since the stop before
    bool atPrompt = false;   // the command prompt, where the state is taken
    std::size_t steps = 0;   // undos possible there
    Bytes game;              // the state's save file text
    Bytes rest;              // and the rest of it
};

struct UndoRun {
    std::vector<Stop> stops;       // each wait with no key left, then the last screen
    std::string refusal;           // why a resumption was refused
    std::string adventure;         // the name the run's adventure was opened by
};

using Batches = std::deque<std::vector<Key>>;

// Keys of a line and Enter; of several lines; the undo request.
std::vector<Key> lineOf(std::string_view text);
std::vector<Key> linesOf(const std::vector<std::string>& lines);
std::vector<Key> undoKey();

UndoRun playWithUndo(const std::filesystem::path& folder, Batches batches,
                     std::optional<Resumption> resumption = std::nullopt);

// The resumption the stop's state makes.
Resumption resumptionAt(const Stop& stop, const std::string& adventure);

}  // namespace quorvan::testing
