#pragma once
// While a file is written, a file-size limit (RLIMIT_FSIZE) gives EFBIG,
// reported like a full disk, instead of SIGXFSZ, whose default action would
// end the program. The browser has no such limits and no signals: there this
// does nothing.

#include <csignal>

namespace quorvan {

class FileSizeSignalIgnored {
public:
#ifdef __EMSCRIPTEN__
    FileSizeSignalIgnored() noexcept = default;
#else
    FileSizeSignalIgnored() noexcept {
        struct sigaction ignore {};
        ignore.sa_handler = SIG_IGN;
        sigemptyset(&ignore.sa_mask);
        active_ = sigaction(SIGXFSZ, &ignore, &previous_) == 0;
    }
    ~FileSizeSignalIgnored() {
        if (active_) sigaction(SIGXFSZ, &previous_, nullptr);
    }

private:
    struct sigaction previous_ {};
    bool active_ = false;
#endif

public:
    FileSizeSignalIgnored(const FileSizeSignalIgnored&) = delete;
    FileSizeSignalIgnored& operator=(const FileSizeSignalIgnored&) = delete;
};

}  // namespace quorvan
