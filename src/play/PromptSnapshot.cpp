#include "play/PromptSnapshot.h"

#include "database/DataFile.h"
#include "play/PlayLocations.h"
#include "support/RuntimeFailure.h"
#include "tokens/SaveFile.h"

namespace quorvan {

std::optional<Bytes> PromptSnapshot::take() const {
    if (!available()) return std::nullopt;
    return saveFileText(captureSavedGame(world_));
}

bool PromptSnapshot::restore(std::string_view saveText) {
    if (!available()) return false;
    // As a save file larger than the limit is refused before it is read.
    if (saveText.size() > SAVE_FILE_SIZE_LIMIT) raiseFailure(failure::BAD_FILE_NAME, playLocation::SNAPSHOT_TOO_LARGE);
    DataFile file = DataFile::fromBytes(Bytes(saveText));
    restoreSavedGame(world_, readSavedGame(file, world_.objectEnd()));
    // The status line is the one part of the screen that shows the game's
    // state; the running text above it stays as it was.
    cycle_.showStatusLine();
    console_.present();
    return true;
}

}  // namespace quorvan
