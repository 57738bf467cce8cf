#pragma once
// What a name stands for, looked at before a file is opened, so that a
// device, a FIFO or a dangling link is refused without ever being opened
// (opening a FIFO blocks; opening a device can have effects of its own).
// The one test of "is this a regular file" for every reader and writer.

#include <sys/stat.h>

#include <filesystem>

namespace quorvan {

enum class FileKind {
    MISSING,        // nothing has the name (or it cannot be looked at: the open reports why)
    REGULAR,        // a regular file, directly or through symbolic links
    DANGLING_LINK,  // a symbolic link to nothing
    OTHER,          // a directory, device, FIFO, socket, or a loop of links
};

// Of a file looked at already (fstat, or fstatat without following a link:
// a link itself is OTHER).
FileKind fileKindOf(const struct stat& status) noexcept;
// Of name in the folder open as folderFd (AT_FDCWD: the current directory),
// following symbolic links.
FileKind fileKindAt(int folderFd, const char* name);
FileKind fileKindOf(const std::filesystem::path& path);

}  // namespace quorvan
