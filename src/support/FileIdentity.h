#pragma once
// Which file on disk a name or an open descriptor stands for, so that two
// names of one file (links, ".", letter case) are known to be the same.

#include <sys/types.h>

#include <filesystem>
#include <optional>

namespace quorvan {

struct FileIdentity {
    dev_t device = 0;
    ino_t inode = 0;
    friend bool operator==(const FileIdentity&, const FileIdentity&) = default;
};

// nullopt when the descriptor is not open or the path names no file.
std::optional<FileIdentity> identityOf(int fd);
std::optional<FileIdentity> identityOf(const std::filesystem::path& path);

}  // namespace quorvan
