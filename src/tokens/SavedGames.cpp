// Tokens 57 and 58: saving the game to a file and restoring it. A save
// replaces the file only once it is completely written; a restore reads and
// checks the whole file before it changes anything, and closes it either way.

#include "tokens/SaveFile.h"
#include "tokens/SaveFileAccess.h"
#include "tokens/SaveFileName.h"
#include "tokens/SavedGames.h"

namespace quorvan::tokens {

Step saveGame(TokenRun& run, TokenStep) {
    World& world_ = run.world;
    Console& console_ = run.console;
    const std::string name = console_.readLine("Save file");
    if (name.empty()) {
        console_.printText("No Save file given. Save not done.", true);
        return Step::FOLD;
    }
    // A save named after the adventure's own data or text file would replace
    // the adventure itself with a saved game.
    const AdventureFiles adventure{world_.dataFileIdentity, world_.textFile.identity()};
    writeSaveFile(run.directory, saveFileName(name), saveFileText(captureSavedGame(world_)), adventure);
    return Step::FOLD;
}

Step restoreGame(TokenRun& run, TokenStep) {
    World& world_ = run.world;
    Console& console_ = run.console;
    const std::string name = console_.readLine("Load file");
    if (name.empty()) {
        console_.printText("No Load file given. Restore not done.", true);
        return Step::FOLD;
    }
    SavedGame game;
    {
        DataFile file = openSaveFile(run.directory, saveFileName(name), SAVE_FILE_SIZE_LIMIT);
        game = readSavedGame(file, world_.objectEnd());
    }
    restoreSavedGame(world_, game);
    return Step::FOLD;
}

}  // namespace quorvan::tokens
