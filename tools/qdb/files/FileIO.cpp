/*
 * Reads a file up to a size limit, and replaces a group of files so that a failure reported midway
 * leads back to the old ones. Each output is first written in full and synced under a temporary
 * name beside its target; only when all are complete are they renamed into place one by one, each
 * old file being kept under a second name until the last rename is done. Errors travel between the
 * helpers in errno and become messages in the two public functions.
 */
#include "files/FileIO.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <streambuf>
#include <vector>

#include "support/FileKind.h"

namespace quorvan::qdb {
namespace {

std::string reason(int errnoValue) { return std::strerror(errnoValue); }

// Closes the descriptor on every way out.
class Descriptor {
public:
    explicit Descriptor(int fd) noexcept : fd_(fd) {}
    // A copy would close the same descriptor a second time.
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    ~Descriptor() {
        if (fd_ >= 0) ::close(fd_);
    }
    int get() const noexcept { return fd_; }
    // Closes now, so that a failure to close (a delayed write error) is seen.
    bool close() noexcept {
        const int fd = fd_;
        // Cleared before closing, so that the destructor does not close the number again.
        fd_ = -1;
        return ::close(fd) == 0;
    }

private:
    int fd_;
};

// lstat does not follow links, so a symbolic link is not regular here, whatever it points to.
bool isRegular(const std::filesystem::path& path) {
    struct stat status {};
    return ::lstat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode);
}

bool hasName(const std::filesystem::path& path) {
    struct stat status {};
    return ::lstat(path.c_str(), &status) == 0;
}

// The temporary names are removed only when they belong to regular files; a folder or link of that
// name is left alone.
void removeIfRegular(const std::filesystem::path& path) {
    if (isRegular(path)) ::unlink(path.c_str());
}

bool writeAll(int fd, const char* data, std::size_t size) {
    std::size_t done = 0;
    while (done < size) {
        const ssize_t wrote = ::write(fd, data + done, size - done);
        // A write broken off by a signal before it wrote anything is simply tried again.
        if (wrote < 0 && errno == EINTR) continue;
        if (wrote <= 0) {
            // A write of 0 bytes sets no errno, so one is supplied for the caller to report.
            if (wrote == 0) errno = EIO;
            return false;
        }
        // A write may take only part of the data: of 100 bytes it may accept 60, and the next turn
        // offers the other 40.
        done += static_cast<std::size_t>(wrote);
    }
    return true;
}

// A stream buffer onto a descriptor that keeps the first write error: a
// large output goes out in pieces instead of being held whole.
class DescriptorBuffer : public std::streambuf {
public:
    explicit DescriptorBuffer(int fd) : fd_(fd), buffer_(64 * 1024) { setp(buffer_.data(), buffer_.data() + buffer_.size()); }
    int error() const noexcept { return error_; }

protected:
    int_type overflow(int_type c) override {
        if (sync() != 0) return traits_type::eof();
        if (!traits_type::eq_int_type(c, traits_type::eof())) {
            *pptr() = traits_type::to_char_type(c);
            pbump(1);
        }
        return traits_type::not_eof(c);
    }
    int sync() override {
        const auto size = static_cast<std::size_t>(pptr() - pbase());
        // After the first failure nothing more is written, so the file gets no gap and the first
        // errno is the one kept.
        if (error_ == 0 && !writeAll(fd_, pbase(), size)) error_ = errno;
        setp(buffer_.data(), buffer_.data() + buffer_.size());
        return error_ == 0 ? 0 : -1;
    }

private:
    int fd_;
    std::vector<char> buffer_;
    int error_ = 0;
};

// Writes the output to a new file at path and syncs it; errno tells why not,
// and is 0 when the writer abandoned it.
bool writeSynced(const std::filesystem::path& path, const Output& output) {
    // O_EXCL refuses a name that is already taken, which is why replaceFiles clears the temporary
    // names first.
    Descriptor file(::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666));
    if (file.get() < 0) return false;
    DescriptorBuffer buffer(file.get());
    std::ostream stream(&buffer);
    const bool written = output.write(stream);
    // The last piece is still in the buffer, and its write error shows only after this flush.
    stream.flush();
    if (!written && buffer.error() == 0) {
        // Zero sets a writer that gave up by itself apart from a failed write; replaceFiles words
        // its message by it.
        errno = 0;
        return false;
    }
    if (buffer.error() != 0 || !stream || !written) {
        errno = buffer.error() != 0 ? buffer.error() : EIO;
        return false;
    }
    // Closing counts as part of the write, since some file systems report a write error only then.
    return ::fsync(file.get()) == 0 && file.close();
}

void syncFolder(const std::filesystem::path& file) {
    // A bare file name has an empty parent path, which stands for the current folder.
    const std::filesystem::path folder = file.parent_path().empty() ? "." : file.parent_path();
    Descriptor fd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    // A rename changes the folder, not the file, so the folder is synced as well. Failures are
    // passed over: the files are already in place by then.
    if (fd.get() >= 0) ::fsync(fd.get());
}

// Keeps the target's present contents under its old-file name, so that a
// failed replacement later on can put them back.
bool keepOld(const std::filesystem::path& target) {
    const std::filesystem::path old = oldFileOf(target);
    // A hard link costs no copying, and the old contents stay reachable through it once the
    // target's name is given to the new file. File systems without hard links get a copy.
    if (::link(target.c_str(), old.c_str()) == 0) return true;
    std::error_code code;
    std::filesystem::copy_file(target, old, code);
    if (code) errno = code.value();
    return !code;
}

// One target already replaced, and whether there was a file before it; the output is borrowed from
// the caller's list.
struct Replacement {
    const Output* output = nullptr;
    bool hadOld = false;
};

// A target that had an old file gets it back by renaming; one that is new is removed. It needs the
// old files, so it must run before removeTemporaries.
void rollBack(const std::vector<Replacement>& done) {
    for (const Replacement& r : done) {
        const std::filesystem::path& target = r.output->path;
        if (r.hadOld) {
            ::rename(oldFileOf(target).c_str(), target.c_str());
        } else {
            ::unlink(target.c_str());
        }
    }
}

void removeTemporaries(const std::vector<Output>& outputs) {
    for (const Output& output : outputs) {
        removeIfRegular(newFileOf(output.path));
        removeIfRegular(oldFileOf(output.path));
    }
}

}  // namespace

// The bytes are captured by reference, not copied: they must live until the output has been
// written.
Output bytesOutput(std::filesystem::path path, const Bytes& bytes) {
    return {std::move(path), [&bytes](std::ostream& out) {
                return static_cast<bool>(out.write(bytes.data(), static_cast<std::streamsize>(bytes.size())));
            }};
}

std::filesystem::path newFileOf(const std::filesystem::path& target) {
    // The suffix goes on the full name, so CAVE.DAT gives CAVE.DAT.qdb-new in the same folder;
    // rename cannot move a file to another file system.
    std::filesystem::path path = target;
    path += ".qdb-new";
    return path;
}

std::filesystem::path oldFileOf(const std::filesystem::path& target) {
    std::filesystem::path path = target;
    path += ".qdb-old";
    return path;
}

std::optional<Bytes> readFileBounded(const std::filesystem::path& path, std::uint64_t limit, bool truncate,
                                     std::string& error) {
    const std::string name = path.string();
    // Asked before opening, because opening a device or pipe can itself have effects. A missing
    // file passes on to open, whose errno gives the reason.
    switch (fileKindOf(path)) {
        case FileKind::DANGLING_LINK: error = name + ": cannot open: a symbolic link to nothing"; return std::nullopt;
        case FileKind::OTHER: error = name + ": cannot open: not a regular file"; return std::nullopt;
        default: break;
    }
    // O_NONBLOCK keeps the open from waiting on a pipe without a writer, and O_NOCTTY keeps a
    // terminal from becoming the controlling one.
    Descriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
    struct stat status {};
    if (file.get() < 0 || ::fstat(file.get(), &status) != 0) {
        error = name + ": cannot open: " + reason(errno);
        return std::nullopt;
    }
    // Checked again on the open descriptor, since the path may have come to name something else
    // after the first check.
    if (!S_ISREG(status.st_mode)) {
        error = name + ": cannot open: not a regular file";
        return std::nullopt;
    }
    const auto size = static_cast<std::uint64_t>(status.st_size);
    if (size > limit && !truncate) {
        error = name + ": cannot read: larger than " + std::to_string(limit) + " bytes, which no adventure needs";
        return std::nullopt;
    }
    // With a limit of 100, a file of 250 bytes is refused, or cut to its first 100 when truncate
    // is set. A file that grows meanwhile is read only up to the size found here.
    Bytes bytes(static_cast<std::size_t>(std::min(size, limit)), '\0');
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t got = ::read(file.get(), bytes.data() + done, bytes.size() - done);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) {
            error = name + ": cannot read: " + reason(errno);
            return std::nullopt;
        }
        if (got == 0) break;  // shrank while read
        done += static_cast<std::size_t>(got);
    }
    // Drops the zeros beyond the last byte really read.
    bytes.resize(done);
    return bytes;
}

std::optional<std::string> replaceFiles(const std::vector<Output>& outputs) {
    removeTemporaries(outputs);
    // Every target is checked before the first new file is written, so a refusal here leaves the
    // targets untouched.
    for (const Output& output : outputs) {
        if (hasName(output.path) && !isRegular(output.path) &&
            fileKindOf(output.path) != FileKind::REGULAR) {
            return output.path.string() + ": cannot replace: not a regular file; nothing was written";
        }
    }
    for (const Output& output : outputs) {
        if (!writeSynced(newFileOf(output.path), output)) {
            // Saved first, as the calls made while cleaning up may change errno.
            const int saved = errno;
            removeTemporaries(outputs);
            if (saved == 0) return output.path.string() + ": not written; nothing was replaced";
            return output.path.string() + ": cannot write: " + reason(saved) + "; nothing was replaced";
        }
    }
    // Holds only targets whose rename succeeded. The one that fails is not in it: its rename did
    // not happen, so its old file still stands under its own name.
    std::vector<Replacement> done;
    for (const Output& output : outputs) {
        // Noted before the rename, after which the target exists in either case.
        Replacement r{&output, hasName(output.path)};
        if ((r.hadOld && !keepOld(output.path)) ||
            ::rename(newFileOf(output.path).c_str(), output.path.c_str()) != 0) {
            const int saved = errno;
            rollBack(done);
            removeTemporaries(outputs);
            return output.path.string() + ": cannot replace: " + reason(saved) + "; the old files are kept";
        }
        done.push_back(r);
    }
    // The old files go only after the last rename, since until then any failure may need them.
    removeTemporaries(outputs);
    for (const Output& output : outputs) syncFolder(output.path);
    return std::nullopt;
}

}  // namespace quorvan::qdb
