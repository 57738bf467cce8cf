/*
 * Construction repeats create until a temporary file is made or an error is kept. The writer then
 * writes, calls finish and last place, in that order, because place renames without flushing the
 * contents itself. An exclusive flock ties writers to the clean-up, which takes getting the lock
 * as the sign that no writer holds the file. Until place succeeds, the destructor removes the
 * temporary file.
 */
#include "support/ReplacementFile.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <ctime>
#include <memory>

namespace quorvan {
namespace {

// A target name much longer than this would make the temporary name too
// long for the file system even where the target's own name fits.
constexpr std::size_t TEMPORARY_PREFIX_LENGTH = 64;
constexpr std::size_t SUFFIX_LENGTH = 6;
constexpr std::string_view SUFFIX_CHARACTERS = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";

std::string temporaryPrefix(std::string_view target) {
    return "." + std::string(target.substr(0, TEMPORARY_PREFIX_LENGTH)) + ".tmp-";
}

// Unpredictable enough that two writers rarely pick one name; the exclusive
// create settles the rest.
std::string randomSuffix() {
    static std::uint64_t state = 0;
    timespec now {};
    ::clock_gettime(CLOCK_REALTIME, &now);
    state = state * 6364136223846793005u + 1442695040888963407u +
            static_cast<std::uint64_t>(now.tv_nsec) + (static_cast<std::uint64_t>(::getpid()) << 32);
    std::string suffix;
    std::uint64_t bits = state ^ (state >> 29);
    for (std::size_t i = 0; i < SUFFIX_LENGTH; ++i) {
        // One base-62 digit of bits a turn: remainder 0 gives A, 26 gives a, 61 gives 9.
        suffix += SUFFIX_CHARACTERS[bits % SUFFIX_CHARACTERS.size()];
        bits /= SUFFIX_CHARACTERS.size();
    }
    return suffix;
}

struct FolderListingCloser {
    void operator()(DIR* listing) const noexcept { ::closedir(listing); }
};

void removeIfAbandoned(int folderFd, const char* name) {
    // O_NONBLOCK keeps a FIFO with a matching name from blocking the open, and O_NOFOLLOW makes a
    // symbolic link fail it.
    const Descriptor file(::openat(folderFd, name, O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY));
    if (!file.isOpen()) return;
    struct stat status {};
    if (::fstat(file.get(), &status) == 0 && S_ISREG(status.st_mode) && ::flock(file.get(), LOCK_EX | LOCK_NB) == 0) {
        ::unlinkat(folderFd, name, 0);
    }
}

}  // namespace

void syncFolder(int folderFd) {
    // folderFd may have been opened with O_PATH, which fsync refuses, so the folder is opened
    // again for reading.
    const Descriptor folder(::openat(folderFd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (folder.isOpen()) ::fsync(folder.get());
}

void removeAbandonedTemporaries(int folderFd, std::string_view target) {
    const std::string prefix = temporaryPrefix(target);
    Descriptor listingFd(::openat(folderFd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!listingFd.isOpen()) return;
    const std::unique_ptr<DIR, FolderListingCloser> listing(::fdopendir(listingFd.get()));
    if (!listing) return;
    // closedir now closes this descriptor, so listingFd must let it go or it would be closed
    // twice.
    listingFd.release();
    while (const dirent* entry = ::readdir(listing.get())) {
        const std::string_view name = entry->d_name;
        // For target save.dat the prefix .save.dat.tmp- has 14 characters, so only names of 20
        // pass.
        if (name.size() == prefix.size() + SUFFIX_LENGTH && name.starts_with(prefix)) {
            removeIfAbandoned(folderFd, entry->d_name);
        }
    }
}

mode_t newFileMode() {
    // The mask can be read only by setting it, so 0 goes in and the old one straight back; 022
    // gives mode 0644.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return static_cast<mode_t>(0666 & ~mask);
}

ReplacementFile::ReplacementFile(int folderFd, std::string target, OnInterrupt onInterrupt)
    : folder_(folderFd), target_(std::move(target)), onInterrupt_(onInterrupt) {
    while (!create()) {
    }
}

ReplacementFile::~ReplacementFile() {
    if (file_.isOpen() && !placed_) ::unlinkat(folder_, temporary_.c_str(), 0);
}

// False when the file must be made anew: its name was taken, or another
// writer's clean-up removed it before it was locked.
bool ReplacementFile::create() {
    temporary_ = temporaryPrefix(target_) + randomSuffix();
    file_ = Descriptor(::openat(folder_, temporary_.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600));
    if (!file_.isOpen()) {
        if (errno == EEXIST) return false;
        if (errno == EINTR) {
            if (onInterrupt_ != nullptr) onInterrupt_();
            return false;
        }
        error_ = errno;
        return true;
    }
    struct stat status {};
    // A clean-up may have locked and unlinked the new file first; a link count of 0 shows it, and
    // place would then have no name to rename.
    if (::flock(file_.get(), LOCK_EX) == 0 && ::fstat(file_.get(), &status) == 0 && status.st_nlink == 0) {
        file_.close();
        return false;
    }
    return true;
}

int ReplacementFile::finish(mode_t mode) {
    // The mode is set before the flush so that fsync covers it too.
    if (::fchmod(file_.get(), mode) != 0) return errno;
    while (::fsync(file_.get()) != 0) {
        if (errno != EINTR) return errno;
        if (onInterrupt_ != nullptr) onInterrupt_();
    }
    return 0;
}

int ReplacementFile::place() {
    if (::renameat(folder_, temporary_.c_str(), folder_, target_.c_str()) != 0) return errno;
    placed_ = true;
    // The bytes are on the disk already, so closing cannot lose them.
    file_.close();
    syncFolder(folder_);
    return 0;
}

}  // namespace quorvan
