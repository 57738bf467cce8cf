#include "tokens/AtomicFileWriter.h"

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <system_error>
#include <vector>

#include "support/FileErrors.h"
#include "support/RuntimeFailure.h"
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

// The temporary file; removed on the way out unless it has been put in place.
class TemporaryFile {
public:
    explicit TemporaryFile(const std::filesystem::path& target) {
        const std::string name = target.filename().string().substr(0, TEMPORARY_PREFIX_LENGTH);
        std::string pattern = (target.parent_path() / ("." + name + ".tmp-XXXXXX")).string();
        std::vector<char> buffer(pattern.begin(), pattern.end());
        buffer.push_back('\0');
        fd_ = mkostemp(buffer.data(), O_CLOEXEC);
        if (fd_ < 0) raiseFailure(openFailureNumber(errno, target), loc::SAVE_CREATE);
        path_ = buffer.data();
    }
    ~TemporaryFile() {
        closeFile();
        if (!placed_) ::unlink(path_.c_str());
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
    int fd_ = -1;
    std::string path_;
    bool placed_ = false;
};

[[noreturn]] void writeFailed(int errnoValue) {
    const bool full = errnoValue == ENOSPC || errnoValue == EDQUOT || errnoValue == EFBIG;
    raiseFailure(full ? failure::DISK_FULL : failure::PATH_FILE_ACCESS_ERROR, loc::SAVE_WRITE);
}

void writeAll(int fd, const Bytes& content) {
    std::size_t written = 0;
    while (written < content.size()) {
        const ssize_t count = ::write(fd, content.data() + written, content.size() - written);
        if (count < 0) {
            if (errno == EINTR) continue;
            writeFailed(errno);
        }
        written += static_cast<std::size_t>(count);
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
    const std::filesystem::path target = resolvedTarget(requested);
    checkWritable(target);
    const mode_t mode = modeFor(target);
    FileSizeSignalIgnored signalIgnored;
    TemporaryFile temporary(target);
    writeAll(temporary.fd(), content);
    if (::fchmod(temporary.fd(), mode) != 0) writeFailed(errno);
    if (::fsync(temporary.fd()) != 0) writeFailed(errno);
    if (temporary.closeFile() != 0) writeFailed(errno);
    if (::rename(temporary.path().c_str(), target.c_str()) != 0) {
        raiseFailure(openFailureNumber(errno, target), loc::SAVE_REPLACE);
    }
    temporary.placed();
    syncDirectory(target.parent_path());
}

}  // namespace quorvan
