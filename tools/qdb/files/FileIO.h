#pragma once
// qdb's files: inputs read whole within a bound, names that are no regular
// file refused before they are opened, and outputs written all or nothing.
// Every failure is a sentence naming the file and the system's reason.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <ostream>
#include <optional>
#include <string>
#include <vector>

#include "support/Bytes.h"

namespace quorvan::qdb {

// Reads path whole. A name that is not a regular file (a directory, a
// device, a FIFO) is refused unopened, and a file larger than limit is
// refused, or read only up to limit when truncate is set.
std::optional<Bytes> readFileBounded(const std::filesystem::path& path, std::uint64_t limit, bool truncate,
                                     std::string& error);

// One file to be written: where it goes, and what writes its contents to a
// stream (a failed write of the stream is noticed, whatever the writer does).
// A writer that returns false abandons the whole replacement.
struct Output {
    std::filesystem::path path;
    std::function<bool(std::ostream&)> write;
};
Output bytesOutput(std::filesystem::path path, const Bytes& bytes);

// Writes every output to a temporary file beside it and syncs it; only when
// all are complete are they renamed into place, in order. When a later
// rename fails the earlier targets get their old contents back, so either
// every file is new or none is. Temporary files a killed run left under the
// same names are removed first. Returns the reason when nothing was replaced.
std::optional<std::string> replaceFiles(const std::vector<Output>& outputs);

// The temporary names beside a target that replaceFiles uses.
std::filesystem::path newFileOf(const std::filesystem::path& target);
std::filesystem::path oldFileOf(const std::filesystem::path& target);

}  // namespace quorvan::qdb
