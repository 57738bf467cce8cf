#pragma once
// Writes a whole file so that it is either replaced completely or not at all:
// the bytes go to a new temporary file beside the target, are flushed to the
// disk, and only then is the temporary file renamed over the target. A failure
// removes the temporary file and leaves an earlier file of that name as it was.

#include <filesystem>

#include "support/Bytes.h"

namespace quorvan {

// Failures: the open failures of openFailureNumber (53, 64, 70, 76...) when the
// file cannot be made, 61 when the disk is full or a file-size limit is reached.
void writeFileAtomically(const std::filesystem::path& target, const Bytes& content);

}  // namespace quorvan
