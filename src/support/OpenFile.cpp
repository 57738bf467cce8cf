/*
 * Both forms share one loop that retries an open only after EINTR.
 */
#include "support/OpenFile.h"

#include <fcntl.h>

#include <cerrno>

#include "support/Termination.h"

namespace quorvan {

int openInterruptibly(const std::filesystem::path& path, int flags, mode_t mode) {
    return openAtInterruptibly(AT_FDCWD, path.c_str(), flags, mode);
}

int openAtInterruptibly(int folderFd, const char* name, int flags, mode_t mode) {
    for (;;) {
        // Checked before every attempt, the first included, so a requested end wins over a retry.
        termination::endRunIfRequested();
        const int fd = ::openat(folderFd, name, flags, mode);
        if (fd >= 0 || errno != EINTR) return fd;
    }
}

}  // namespace quorvan
