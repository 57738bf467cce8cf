#include "tokens/SaveFileAccess.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>

#include "support/Descriptor.h"
#include "support/FileErrors.h"
#include "support/FileKind.h"
#include "support/OpenFile.h"
#include "support/ReplacementFile.h"
#include "support/ResolvedName.h"
#include "support/RuntimeFailure.h"
#include "support/Termination.h"
#include "tokens/TokenLocations.h"

namespace quorvan {
namespace {

namespace loc = savedGameLocation;

// The failure for a name the look-up could not follow to its end; a link that
// leads nowhere is danglingFailure.
[[noreturn]] void lookUpFailed(const ResolvedName& target, int danglingFailure, std::int32_t location) {
    switch (target.fault) {
        case NameFault::FOLDER_MISSING: raiseFailure(failure::PATH_NOT_FOUND, location);
        case NameFault::DANGLING_LINK: raiseFailure(danglingFailure, location);
        case NameFault::STRANGERS_LINK: raiseFailure(failure::BAD_FILE_NAME, location);
        case NameFault::REFUSED:
        case NameFault::NONE: break;
    }
    // A loop of links names no file.
    raiseFailure(target.error == ELOOP ? failure::BAD_FILE_NAME : openFailureNumber(target.error, {}), location);
}

ResolvedName lookUp(const std::filesystem::path& directory, const std::string& name, int danglingFailure,
                    std::int32_t location) {
    ResolvedName target = resolveName(directory, name, {.anyLetterCase = true});
    if (!target.found()) lookUpFailed(target, danglingFailure, location);
    return target;
}

bool isAdventureFile(const struct stat& entry, const AdventureFiles& adventure) {
    const FileIdentity identity{entry.st_dev, entry.st_ino};
    return identity == adventure.dataFile || identity == adventure.textFile;
}

// Only a regular file, or a name nothing has, is ever replaced: never a
// device, a FIFO, a directory or a link, and never the adventure itself.
void refuseUnlessSaveable(const std::optional<struct stat>& entry, const AdventureFiles& adventure) {
    if (!entry) return;
    if (isAdventureFile(*entry, adventure)) raiseFailure(failure::BAD_FILE_NAME, loc::SAVE_OVER_ADVENTURE);
    if (fileKindOf(*entry) != FileKind::REGULAR) raiseFailure(failure::BAD_FILE_NAME, loc::SAVE_NOT_A_FILE);
}

// What has the name in the looked-up folder now, the link itself if it is one.
std::optional<struct stat> entryNow(const ResolvedName& target) {
    struct stat status {};
    if (::fstatat(target.folder.get(), target.name.c_str(), &status, AT_SYMLINK_NOFOLLOW) != 0) return std::nullopt;
    return status;
}

// An existing file that could not be opened for writing (no write
// permission) is refused the same way, and stays untouched.
void checkWritable(const ResolvedName& target) {
    if (!target.entry) return;
    const Descriptor file(::openat(target.folder.get(), target.name.c_str(),
                                   O_WRONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK | O_NOFOLLOW));
    if (!file.isOpen() && errno != ENOENT && errno != ENXIO) {
        raiseFailure(openFailureNumber(errno, {}), loc::SAVE_REFUSED);
    }
}

[[noreturn]] void writeFailed(int error) {
    const bool full = error == ENOSPC || error == EDQUOT || error == EFBIG;
    raiseFailure(full ? failure::DISK_FULL : failure::PATH_FILE_ACCESS_ERROR, loc::SAVE_WRITE);
}

}  // namespace

void writeSaveFile(const std::filesystem::path& directory, const std::string& name, const Bytes& content,
                   const AdventureFiles& adventure) {
    const ResolvedName target = lookUp(directory, name, failure::BAD_FILE_NAME, loc::SAVE_LOOK_UP);
    refuseUnlessSaveable(target.entry, adventure);
    checkWritable(target);
    const mode_t mode = target.entry ? static_cast<mode_t>(target.entry->st_mode & 07777) : newFileMode();
    removeAbandonedTemporaries(target.folder.get(), target.name);
    ReplacementFile file(target.folder.get(), target.name, &termination::endRunIfRequested);
    if (file.error() != 0) raiseFailure(openFailureNumber(file.error(), {}), loc::SAVE_CREATE);
    if (const int error = file.write(content)) writeFailed(error);
    if (const int error = file.finish(mode)) writeFailed(error);
    // Looked at again just before the rename, which replaces whatever has the
    // name by then: something else put there meanwhile is refused too.
    refuseUnlessSaveable(entryNow(target), adventure);
    if (const int error = file.place()) raiseFailure(openFailureNumber(error, {}), loc::SAVE_REPLACE);
}

// Only a regular file can hold a saved game. Anything else is refused
// unopened: a FIFO would block the open, a device or a directory would give
// no items or never end. What is opened is looked at once more, so a FIFO put
// under the name meanwhile (opened without blocking) is refused as well.
DataFile openSaveFile(const std::filesystem::path& directory, const std::string& name, std::uint64_t sizeLimit) {
    const ResolvedName source = lookUp(directory, name, failure::FILE_NOT_FOUND, loc::RESTORE_LOOK_UP);
    if (!source.entry) raiseFailure(failure::FILE_NOT_FOUND, loc::RESTORE_OPEN);
    if (fileKindOf(*source.entry) != FileKind::REGULAR) raiseFailure(failure::BAD_FILE_NAME, loc::RESTORE_NOT_A_FILE);
    Descriptor file(openAtInterruptibly(source.folder.get(), source.name.c_str(),
                                        O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NOFOLLOW | O_NONBLOCK));
    if (!file.isOpen()) raiseFailure(openFailureNumber(errno, {}), loc::RESTORE_OPEN);
    struct stat opened {};
    if (::fstat(file.get(), &opened) != 0 || fileKindOf(opened) != FileKind::REGULAR) {
        raiseFailure(failure::BAD_FILE_NAME, loc::RESTORE_NOT_A_FILE);
    }
    return DataFile::adopt(file.release(), sizeLimit);
}

}  // namespace quorvan
