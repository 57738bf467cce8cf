#include "play/PromptSnapshot.h"

#include "play/PromptState.h"
#include "tokens/SaveFile.h"

namespace quorvan {

std::optional<Bytes> PromptSnapshot::take() const {
    if (!available()) return std::nullopt;
    return saveFileText(captureSavedGame(world_));
}

bool PromptSnapshot::restore(std::string_view saveText) {
    if (!available()) return false;
    restoreSavedGame(world_, savedGameFromText(saveText, world_.objectEnd()));
    // The status line is the one part of the screen that shows the game's
    // state; the running text above it stays as it was.
    cycle_.showStatusLine();
    console_.present();
    return true;
}

}  // namespace quorvan
