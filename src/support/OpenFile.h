#pragma once
// Opening a file in a way a terminating signal can always stop: the signal
// handlers are installed without SA_RESTART, so an open that blocks (a FIFO
// without a writer, a hung network file system) returns with EINTR, and the
// run ends there instead of the open being retried or reported as a failure.

#include <sys/types.h>

#include <filesystem>

namespace quorvan {

// open(2) of path; -1 with errno set as open left it. An interrupted open ends
// the run when termination was requested (ProgramEnd) and is retried otherwise.
int openInterruptibly(const std::filesystem::path& path, int flags, mode_t mode = 0);
// The same for name in the folder open as folderFd (openat(2)).
int openAtInterruptibly(int folderFd, const char* name, int flags, mode_t mode = 0);

}  // namespace quorvan
