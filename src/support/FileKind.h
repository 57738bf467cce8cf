#pragma once
// What a name stands for, looked at before a file is opened, so that a
// device, a FIFO or a dangling link is refused without ever being opened
// (opening a FIFO blocks; opening a device can have effects of its own).

#include <filesystem>

namespace quorvan {

enum class FileKind {
    MISSING,        // nothing has the name (or it cannot be looked at: the open reports why)
    REGULAR,        // a regular file, directly or through symbolic links
    DANGLING_LINK,  // a symbolic link to nothing
    OTHER,          // a directory, device, FIFO, socket, or a loop of links
};

FileKind fileKindOf(const std::filesystem::path& path);

}  // namespace quorvan
