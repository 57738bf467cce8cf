/*
 * Repeats write() until all bytes are taken, since one call may take only part of them.
 */
#include "support/WriteAll.h"

#include <unistd.h>

#include <cerrno>

namespace quorvan {

int writeAll(int fd, std::string_view bytes, OnInterrupt onInterrupt) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n > 0) {
            done += static_cast<std::size_t>(n);
        } else if (n < 0 && errno == EINTR) {
            if (onInterrupt != nullptr) onInterrupt();
        } else {
            // A return of 0 sets no errno, so EIO is reported instead of trying forever.
            return n < 0 ? errno : EIO;
        }
    }
    return 0;
}

}  // namespace quorvan
