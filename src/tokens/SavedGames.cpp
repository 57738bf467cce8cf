// Tokens 57 and 58: saving the game to a file and restoring it. A save
// replaces the file only once it is completely written; a restore reads and
// checks the whole file before it changes anything, and closes it either way.

#include <cerrno>
#include <system_error>

#include "database/DataFile.h"
#include "support/FileErrors.h"
#include "support/RuntimeFailure.h"
#include "tokens/AtomicFileWriter.h"
#include "tokens/ProgramRunner.h"
#include "tokens/SaveFile.h"
#include "tokens/SaveFileName.h"
#include "tokens/TokenLocations.h"

namespace quorvan {

auto ProgramRunner::saveGame() -> Step {
    if (!actionGate()) return Step::NEXT;
    const std::string name = console_.readLine("Save file");
    if (name.empty()) {
        console_.printText("No Save file given. Save not done.", true);
        return Step::FOLD;
    }
    const std::filesystem::path path = saveFileName(directory_, name);
    refuseAdventureFile(path);
    writeFileAtomically(path, saveFileText(captureSavedGame(world_)));
    return Step::FOLD;
}

// A save named after the adventure's own data or text file would replace the
// adventure itself with a saved game.
void ProgramRunner::refuseAdventureFile(const std::filesystem::path& path) const {
    const std::optional<FileIdentity> target = identityOf(path);
    if (!target) return;
    if (target == world_.textFile.identity() || target == world_.dataFileIdentity) {
        raiseFailure(failure::BAD_FILE_NAME, savedGameLocation::SAVE_OVER_ADVENTURE);
    }
}

auto ProgramRunner::restoreGame() -> Step {
    if (!actionGate()) return Step::NEXT;
    const std::string name = console_.readLine("Load file");
    if (name.empty()) {
        console_.printText("No Load file given. Restore not done.", true);
        return Step::FOLD;
    }
    const std::filesystem::path path = saveFileName(directory_, name);
    // A directory opens for reading but holds no items: refuse it by its name.
    std::error_code error;
    if (std::filesystem::is_directory(path, error)) {
        raiseFailure(openFailureNumber(EISDIR, path), savedGameLocation::RESTORE_OPEN);
    }
    SavedGame game;
    {
        DataFile file = DataFile::open(path);
        game = readSavedGame(file, world_.objectEnd());
    }
    restoreSavedGame(world_, game);
    return Step::FOLD;
}

}  // namespace quorvan
