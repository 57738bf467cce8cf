#pragma once
// Replacing a file so that it is either replaced completely or not at all:
// the new contents go to a temporary file beside the target, are flushed to
// the disk, and only then is the temporary file renamed over the target, in
// one step. Everything is done relative to the target's folder, open already
// (support/ResolvedName.h), so the rename lands where the look-up led.
//
// A file-size limit reached on the way is EFBIG, not the signal that would
// end the program. The temporary file is locked for as long as it is open: a temporary file
// that nobody holds was left by a writer that was killed, and the next writer
// of that target removes it; one a live writer holds is never touched. A
// writer of several files (a pair that must change together) makes one
// ReplacementFile for each, writes and finishes them all, and places them
// one after another; keeping other writers of the same names away meanwhile
// is the caller's lock.

#include <sys/types.h>

#include <string>
#include <string_view>

#include "support/Descriptor.h"
#include "support/FileSizeSignal.h"
#include "support/WriteAll.h"

namespace quorvan {

// Temporary files of target in folderFd that no writer holds: removed.
// Only names of the exact form ReplacementFile makes are looked at, and only
// regular files that can be locked are removed.
void removeAbandonedTemporaries(int folderFd, std::string_view target);

// Flushes the folder's own entries (a rename in it) to the disk; a folder
// that cannot be opened for it is left as it is.
void syncFolder(int folderFd);

class ReplacementFile {
public:
    // Creates the temporary file beside target (mode 0600 until finish).
    // error() is 0 when it was made, else the errno of the creation.
    ReplacementFile(int folderFd, std::string target, OnInterrupt onInterrupt = nullptr);
    // Removes the temporary file unless it has been placed.
    ~ReplacementFile();
    ReplacementFile(const ReplacementFile&) = delete;
    ReplacementFile& operator=(const ReplacementFile&) = delete;

    int error() const noexcept { return error_; }
    // For a writer that writes in pieces (through writeAll).
    int fd() const noexcept { return file_.get(); }
    // Its name in the folder, for a writer that records where its new file is.
    const std::string& temporaryName() const noexcept { return temporary_; }

    // Each returns 0 or the errno of the failure.
    int write(std::string_view bytes) { return writeAll(file_.get(), bytes, onInterrupt_); }
    // Gives the file its final mode and flushes it to the disk.
    int finish(mode_t mode);
    // Renames it over the target (whatever has that name then), closes it
    // and flushes the folder. The lock is let go only once it is in place.
    int place();

private:
    bool create();

    [[maybe_unused]] FileSizeSignalIgnored fileSizeSignal_;  // from the creation to the placing
    int folder_;
    std::string target_;
    OnInterrupt onInterrupt_;
    Descriptor file_;
    std::string temporary_;
    int error_ = 0;
    bool placed_ = false;
};

// The mode a file newly made now would get (0666 less the umask).
mode_t newFileMode();

}  // namespace quorvan
