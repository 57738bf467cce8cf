#pragma once
// The first thing a run does: prepares the screen for the display, shows the
// title screen, arms the error trap, asks for the adventure and opens its two
// database files, then shows "One moment please..." for the loader.

#include <array>
#include <filesystem>
#include <string>
#include <string_view>

#include "app/ErrorTrap.h"
#include "console/Console.h"
#include "database/DataFile.h"
#include "database/PairReplacement.h"
#include "database/World.h"

namespace quorvan {

// One credit line of the title screen and the column it starts in.
struct CreditLine {
    int column;
    std::string_view text;
};

class StartUp {
public:
    static constexpr std::string_view TITLE = "QUORVAN DATABASE INTERPRETER 2.1";
    static const std::array<CreditLine, 10> CREDITS;

    StartUp(Console& console, ErrorTrap& trap, std::filesystem::path directory);

    // Runs every step in order. Returns the data file open at its first byte;
    // the text file is left open in world.textFile. Failures from the point
    // the trap is armed on are raised to the caller's trap.
    DataFile run(World& world);
    // The name the adventure was opened by (the typed name up to its first
    // "."), once run has read it.
    const std::string& adventure() const noexcept { return adventure_; }

    // 80 columns (in colour) when the display offers them, else 40.
    static int screenWidthFor(int columns) noexcept { return columns >= 80 ? 80 : 40; }
    // The typed name up to its first ".", or all of it.
    static std::string baseName(std::string_view typed);

private:
    void prepareScreen();
    void showTitle();
    void showOneMoment();
    // A line under "One moment please..." when an interrupted build was found.
    void reportSettled(PairOutcome outcome, const std::string& base);

    Console& console_;
    ErrorTrap& trap_;
    std::filesystem::path directory_;
    std::string adventure_;
};

}  // namespace quorvan
