/*
 * Both look-ups reduce a file to its device and inode numbers, the path form following symbolic
 * links, so a link compares equal to its target.
 */
#include "support/FileIdentity.h"

#include <sys/stat.h>

namespace quorvan {

std::optional<FileIdentity> identityOf(int fd) {
    struct stat status {};
    if (fd < 0 || fstat(fd, &status) != 0) return std::nullopt;
    return FileIdentity{status.st_dev, status.st_ino};
}

std::optional<FileIdentity> identityOf(const std::filesystem::path& path) {
    struct stat status {};
    if (stat(path.c_str(), &status) != 0) return std::nullopt;
    return FileIdentity{status.st_dev, status.st_ino};
}

}  // namespace quorvan
