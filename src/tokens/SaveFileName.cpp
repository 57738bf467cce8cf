#include "tokens/SaveFileName.h"

#include "support/RuntimeFailure.h"
#include "tokens/TokenLocations.h"

namespace quorvan {

// A zero byte cannot be part of a file name: the system would cut the name there.
std::string saveFileName(const std::string& typed) {
    if (typed.find('\0') != std::string::npos) {
        raiseFailure(failure::BAD_FILE_NAME, savedGameLocation::SAVE_FILE_NAME);
    }
    return typed.find('.') == std::string::npos ? typed + ".SAV" : typed;
}

}  // namespace quorvan
