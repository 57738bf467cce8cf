// Tokens 57 and 58: saving the game to a file and restoring it. A save
// replaces the file only once it is completely written; a restore reads and
// checks the whole file before it changes anything, and closes it either way.

#include "database/DataFile.h"
#include "support/FileKind.h"
#include "support/RuntimeFailure.h"
#include "tokens/AtomicFileWriter.h"
#include "tokens/SaveFile.h"
#include "tokens/SaveFileName.h"
#include "tokens/SavedGames.h"
#include "tokens/TokenLocations.h"

namespace quorvan::tokens {
namespace {
void refuseAdventureFile(const World& world_, const std::filesystem::path& path);
}  // namespace

Step saveGame(TokenRun& run, TokenStep) {
    World& world_ = run.world;
    Console& console_ = run.console;
    const std::string name = console_.readLine("Save file");
    if (name.empty()) {
        console_.printText("No Save file given. Save not done.", true);
        return Step::FOLD;
    }
    const std::filesystem::path path = saveFileName(run.directory, name);
    refuseAdventureFile(world_, path);
    writeFileAtomically(path, saveFileText(captureSavedGame(world_)));
    return Step::FOLD;
}

// A save named after the adventure's own data or text file would replace the
// adventure itself with a saved game.
namespace {
void refuseAdventureFile(const World& world_, const std::filesystem::path& path) {
    const std::optional<FileIdentity> target = identityOf(path);
    if (!target) return;
    if (target == world_.textFile.identity() || target == world_.dataFileIdentity) {
        raiseFailure(failure::BAD_FILE_NAME, savedGameLocation::SAVE_OVER_ADVENTURE);
    }
}
}  // namespace

Step restoreGame(TokenRun& run, TokenStep) {
    World& world_ = run.world;
    Console& console_ = run.console;
    const std::string name = console_.readLine("Load file");
    if (name.empty()) {
        console_.printText("No Load file given. Restore not done.", true);
        return Step::FOLD;
    }
    const std::filesystem::path path = saveFileName(run.directory, name);
    // Only a regular file can hold a saved game. Anything else is refused by
    // its name, never opened: a FIFO would block the open, a device or a
    // directory would give no items or never end.
    if (fileKindOf(path) == FileKind::OTHER) raiseFailure(failure::BAD_FILE_NAME, savedGameLocation::RESTORE_NOT_A_FILE);
    SavedGame game;
    {
        DataFile file = DataFile::open(path, SAVE_FILE_SIZE_LIMIT);
        game = readSavedGame(file, world_.objectEnd());
    }
    restoreSavedGame(world_, game);
    return Step::FOLD;
}

}  // namespace quorvan::tokens
