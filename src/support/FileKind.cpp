/*
 * Looks at the entry itself first and through it only when it is a link, which tells a dangling
 * link from an absent name.
 */
#include "support/FileKind.h"

#include <fcntl.h>

#include <cerrno>

namespace quorvan {

FileKind fileKindOf(const struct stat& status) noexcept {
    return S_ISREG(status.st_mode) ? FileKind::REGULAR : FileKind::OTHER;
}

FileKind fileKindAt(int folderFd, const char* name) {
    struct stat status {};
    if (::fstatat(folderFd, name, &status, AT_SYMLINK_NOFOLLOW) != 0) return FileKind::MISSING;
    if (S_ISLNK(status.st_mode) && ::fstatat(folderFd, name, &status, 0) != 0) {
        // The link itself was just seen, so ENOENT is taken to mean its target.
        if (errno == ENOENT) return FileKind::DANGLING_LINK;
        return errno == ELOOP ? FileKind::OTHER : FileKind::MISSING;
    }
    return fileKindOf(status);
}

FileKind fileKindOf(const std::filesystem::path& path) { return fileKindAt(AT_FDCWD, path.c_str()); }

}  // namespace quorvan
