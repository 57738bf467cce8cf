#pragma once
// Turns the two open database files into a filled World: prints the
// introduction, reads the ten sections of the data file, checks the end marks
// against the header (a mismatch prints one line and throws
// ProgramEnd(COUNT_MISMATCH)), sets the play state, shows the start prompt on
// row 25, waits for the space bar and clears the screen.

#include "console/Console.h"
#include "database/DataFile.h"
#include "database/World.h"

namespace quorvan {

class Loader {
public:
    Loader(World& world, Console& console, DataFile& dataFile, int screenWidth);
    // Runs every loading step; on return the data file is closed, the screen is
    // cleared and play can begin with TurnCycle::play.
    void load();

private:
    World& world_;
    Console& console_;
    DataFile& dataFile_;
    int screenWidth_;
};

}  // namespace quorvan
