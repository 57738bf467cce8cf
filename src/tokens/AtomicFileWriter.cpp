#include "tokens/AtomicFileWriter.h"

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <system_error>
#include <vector>

#include "support/FileErrors.h"
#include "support/FileKind.h"
#include "support/RuntimeFailure.h"
#include "support/Termination.h"
#include "tokens/TokenLocations.h"

namespace quorvan {
namespace {

namespace loc = savedGameLocation;

// A name much longer than this would make the temporary name too long for the
// file system even where the target's own name fits.
constexpr std::size_t TEMPORARY_PREFIX_LENGTH = 64;

// While the file is written, a file-size limit gives EFBIG (reported as a full
// disk) instead of the signal that would end the program.
class FileSizeSignalIgnored {
public:
    FileSizeSignalIgnored() {
        struct sigaction ignore {};
        ignore.sa_handler = SIG_IGN;
        sigemptyset(&ignore.sa_mask);
        active_ = sigaction(SIGXFSZ, &ignore, &previous_) == 0;
    }
    ~FileSizeSignalIgnored() {
        if (active_) sigaction(SIGXFSZ, &previous_, nullptr);
    }
    FileSizeSignalIgnored(const FileSizeSignalIgnored&) = delete;
    FileSizeSignalIgnored& operator=(const FileSizeSignalIgnored&) = delete;

private:
    struct sigaction previous_ {};
    bool active_ = false;
};

std::string temporaryPrefix(const std::filesystem::path& target) {
    return "." + target.filename().string().substr(0, TEMPORARY_PREFIX_LENGTH) + ".tmp-";
}

// The temporary file; removed on the way out unless it has been put in place.
// It is locked for as long as it is open, which tells a later save that a
// temporary file nobody holds was left by a save that was killed.
class TemporaryFile {
public:
    explicit TemporaryFile(const std::filesystem::path& target) {
        while (!create(target)) {
        }
    }
    ~TemporaryFile() {
        if (!placed_) ::unlink(path_.c_str());
        closeFile();
    }
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;

    int fd() const noexcept { return fd_; }
    const std::string& path() const noexcept { return path_; }
    int closeFile() noexcept {
        const int result = fd_ >= 0 ? ::close(fd_) : 0;
        fd_ = -1;
        return result;
    }
    void placed() noexcept { placed_ = true; }

private:
    // False when another save's clean-up removed the new file before it was
    // locked; a fresh one is made then.
    bool create(const std::filesystem::path& target) {
        const std::string pattern = (target.parent_path() / (temporaryPrefix(target) + "XXXXXX")).string();
        std::vector<char> buffer(pattern.begin(), pattern.end());
        buffer.push_back('\0');
        for (;;) {
            termination::endRunIfRequested();
            fd_ = mkostemp(buffer.data(), O_CLOEXEC);
            if (fd_ >= 0 || errno != EINTR) break;
        }
        if (fd_ < 0) raiseFailure(openFailureNumber(errno, target), loc::SAVE_CREATE);
        path_ = buffer.data();
        struct stat status {};
        if (::flock(fd_, LOCK_EX) == 0 && ::fstat(fd_, &status) == 0 && status.st_nlink == 0) {
            closeFile();
            return false;
        }
        return true;
    }

    int fd_ = -1;
    std::string path_;
    bool placed_ = false;
};

// Temporary files of this target that no save holds open: saves that were
// killed before they could remove them. Only names of the exact form this
// writer makes are looked at, and only regular files that can be locked.
void removeAbandonedTemporaries(const std::filesystem::path& target) {
    const std::string prefix = temporaryPrefix(target);
    const std::size_t length = prefix.size() + 6;
    std::error_code error;
    const auto directory = target.parent_path().empty() ? std::filesystem::path(".") : target.parent_path();
    for (std::filesystem::directory_iterator it(directory, error), end; !error && it != end; it.increment(error)) {
        const std::string name = it->path().filename().string();
        if (name.size() != length || name.compare(0, prefix.size(), prefix) != 0) continue;
        const std::filesystem::path candidate = target.parent_path() / name;
        const int fd = ::open(candidate.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY);
        if (fd < 0) continue;
        struct stat status {};
        if (::fstat(fd, &status) == 0 && S_ISREG(status.st_mode) && ::flock(fd, LOCK_EX | LOCK_NB) == 0) {
            ::unlink(candidate.c_str());
        }
        ::close(fd);
    }
}

[[noreturn]] void writeFailed(int errnoValue) {
    const bool full = errnoValue == ENOSPC || errnoValue == EDQUOT || errnoValue == EFBIG;
    raiseFailure(full ? failure::DISK_FULL : failure::PATH_FILE_ACCESS_ERROR, loc::SAVE_WRITE);
}

void writeAll(int fd, const Bytes& content) {
    std::size_t written = 0;
    while (written < content.size()) {
        const ssize_t count = ::write(fd, content.data() + written, content.size() - written);
        if (count < 0) {
            if (errno != EINTR) writeFailed(errno);
            termination::endRunIfRequested();
            continue;
        }
        written += static_cast<std::size_t>(count);
    }
}

void syncFile(int fd) {
    while (::fsync(fd) != 0) {
        if (errno != EINTR) writeFailed(errno);
        termination::endRunIfRequested();
    }
}

// The mode a newly created file would get, or the mode of the file replaced.
mode_t modeFor(const std::filesystem::path& target) {
    struct stat existing {};
    if (::stat(target.c_str(), &existing) == 0) return existing.st_mode & 07777;
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return static_cast<mode_t>(0666 & ~mask);
}

// A symbolic link is followed, as writing through it would; the link stays.
std::filesystem::path resolvedTarget(const std::filesystem::path& target) {
    std::error_code error;
    if (!std::filesystem::is_symlink(target, error)) return target;
    const auto resolved = std::filesystem::canonical(target, error);
    return error ? target : resolved;
}

// Only a regular file, or a name nothing has yet, is ever replaced: never a
// device, a FIFO, a directory or a link that leads nowhere.
void refuseUnlessSaveable(const std::filesystem::path& target, std::int32_t location) {
    const FileKind kind = fileKindOf(target);
    if (kind == FileKind::OTHER || kind == FileKind::DANGLING_LINK) {
        raiseFailure(failure::BAD_FILE_NAME, location);
    }
}

// An existing file that could not be opened for writing (a directory, a file
// without write permission) is refused the same way, and stays untouched.
void checkWritable(const std::filesystem::path& target) {
    const int fd = ::open(target.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd >= 0) {
        ::close(fd);
        return;
    }
    if (errno != ENOENT && errno != ENXIO) {
        raiseFailure(openFailureNumber(errno, target), loc::SAVE_REFUSED);
    }
}

void syncDirectory(const std::filesystem::path& directory) {
    const int fd = ::open(directory.empty() ? "." : directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

}  // namespace

void writeFileAtomically(const std::filesystem::path& requested, const Bytes& content) {
    refuseUnlessSaveable(requested, loc::SAVE_NOT_A_FILE);
    const std::filesystem::path target = resolvedTarget(requested);
    checkWritable(target);
    const mode_t mode = modeFor(target);
    FileSizeSignalIgnored signalIgnored;
    removeAbandonedTemporaries(target);
    TemporaryFile temporary(target);
    writeAll(temporary.fd(), content);
    if (::fchmod(temporary.fd(), mode) != 0) writeFailed(errno);
    syncFile(temporary.fd());
    // Looked at again just before the rename, which would replace whatever
    // has the name by then.
    refuseUnlessSaveable(target, loc::SAVE_NOT_A_FILE);
    if (::rename(temporary.path().c_str(), target.c_str()) != 0) {
        raiseFailure(openFailureNumber(errno, target), loc::SAVE_REPLACE);
    }
    temporary.placed();
    // Closed only now: until it is in place, the lock tells other saves that
    // the temporary file is in use. The bytes are on the disk already, so
    // closing cannot lose them.
    temporary.closeFile();
    syncDirectory(target.parent_path());
}

}  // namespace quorvan
