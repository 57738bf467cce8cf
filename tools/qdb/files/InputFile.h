#pragma once
// qdb's inputs, read whole within a bound: a name that is no regular file is
// refused before it is opened, and what was read is known by its identity,
// so that no output of the same command can replace it. Every failure is a
// sentence naming the file and the system's reason.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "support/Bytes.h"
#include "support/FileIdentity.h"

namespace quorvan::qdb {

struct InputFile {
    Bytes bytes;
    FileIdentity identity;
};

// Reads path whole. A name that is not a regular file (a directory, a
// device, a FIFO) is refused unopened, and a file larger than limit is
// refused, or read only up to limit when truncate is set.
std::optional<InputFile> readInputFile(const std::filesystem::path& path, std::uint64_t limit, bool truncate,
                                       std::string& error);
// The same, for a reader that needs the bytes alone.
std::optional<Bytes> readFileBounded(const std::filesystem::path& path, std::uint64_t limit, bool truncate,
                                     std::string& error);

}  // namespace quorvan::qdb
