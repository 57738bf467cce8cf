#include "support/FileErrors.h"

#include <cerrno>
#include <system_error>

#include "support/RuntimeFailure.h"

namespace quorvan {

int openFailureNumber(int errnoValue, const std::filesystem::path& path) {
    switch (errnoValue) {
        case ENOENT: {
            // A missing directory in the name is "path not found"; a missing
            // file in an existing directory is "file not found".
            std::error_code error;
            const auto parent = path.parent_path();
            if (!parent.empty() && !std::filesystem::is_directory(parent, error)) {
                return failure::PATH_NOT_FOUND;
            }
            return failure::FILE_NOT_FOUND;
        }
        case ENOTDIR: return failure::PATH_NOT_FOUND;
        case ENAMETOOLONG:
        case EINVAL:
        case EISDIR:
        case EILSEQ: return failure::BAD_FILE_NAME;
        case EACCES:
        case EPERM:
        case EROFS: return failure::PERMISSION_DENIED;
        case EMFILE:
        case ENFILE: return failure::TOO_MANY_FILES;
        case ENOSPC:
        case EDQUOT: return failure::DISK_FULL;
        default: return failure::PATH_FILE_ACCESS_ERROR;
    }
}

}  // namespace quorvan
