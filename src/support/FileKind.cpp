#include "support/FileKind.h"

#include <sys/stat.h>

#include <cerrno>

namespace quorvan {

FileKind fileKindOf(const std::filesystem::path& path) {
    struct stat status {};
    if (::lstat(path.c_str(), &status) != 0) return FileKind::MISSING;
    const bool link = S_ISLNK(status.st_mode);
    if (link && ::stat(path.c_str(), &status) != 0) {
        if (errno == ENOENT) return FileKind::DANGLING_LINK;
        return errno == ELOOP ? FileKind::OTHER : FileKind::MISSING;
    }
    return S_ISREG(status.st_mode) ? FileKind::REGULAR : FileKind::OTHER;
}

}  // namespace quorvan
