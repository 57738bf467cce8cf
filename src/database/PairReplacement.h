#pragma once
// NAME.DAT and NAME.REF belong together, so qdb replaces them together. It
// holds the pair's lock (.NAME.qdb-lock beside them) for the whole
// replacement, writes both new files as temporaries beside their targets,
// keeps a second link to each old file, places a mark (.NAME.qdb-pair)
// naming all of them, renames the new files into place one after the other,
// and removes the mark and the old links. A mark that no lock holder stands
// behind was left by a writer killed part-way: whoever finds it next
// finishes the replacement, or puts the old files back when a new one cannot
// be put in place, so that the pair is whole again, old or new.
//
// Readers look for the mark, one look when there is none, before they open
// the pair (settlePair).

#include <cstddef>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "support/Descriptor.h"
#include "support/FileIdentity.h"

namespace quorvan {

std::string pairLockName(std::string_view base);   // .NAME.qdb-lock
std::string pairMarkName(std::string_view base);   // .NAME.qdb-pair
std::string oldLinkName(std::string_view target);  // .NAME.DAT.qdb-old

class PairLock {
public:
    PairLock() = default;
    // Removes the lock file, then lets the lock go.
    ~PairLock();
    PairLock(const PairLock&) = delete;
    PairLock& operator=(const PairLock&) = delete;

    // Takes the lock of the pair base in folderFd, waiting while another
    // holds it (waiting is called once when the wait begins). 0 or the
    // errno; EINTR when a termination request ended the wait.
    int take(int folderFd, std::string_view base, const std::function<void()>& waiting = nullptr);

private:
    int folder_ = -1;
    std::string name_;
    Descriptor file_;
};

// One file of a replacement, as its mark names it.
struct PairEntry {
    std::string target;     // the name replaced: NAME.DAT or NAME.REF
    std::string temporary;  // the new file beside it
    bool hadOld = false;    // the target existed: oldLinkName(target) is a second link to it
    FileIdentity identity;  // of the new file
};

// Writes the mark and makes it durable. 0 or the errno.
int placePairMark(int folderFd, std::string_view base, const std::vector<PairEntry>& entries);

enum class PairOutcome {
    NONE,         // no replacement was under way
    COMPLETED,    // the new files are in place
    ROLLED_BACK,  // the old files are back in place
    FAILED,       // the pair could not be made whole; the mark stays for another try
};

struct PairResult {
    PairOutcome outcome = PairOutcome::NONE;
    int error = 0;       // why a new file could not be placed, or why the repair failed
    std::string target;  // the file that error concerns
};

// With the lock held: puts every entry's new file in place, or when one
// cannot be, every old one back; then removes the mark, the old links and
// new files left over.
PairResult finishPair(int folderFd, std::string_view base, const std::vector<PairEntry>& entries);
// With the lock held: finishes the replacement whose mark stands beside
// base; NONE when there is no mark.
PairResult repairPair(int folderFd, std::string_view base);

// For a reader of the pair base (NAME with its folder): NONE after one look
// when no mark is there; otherwise waits for the writer that holds the lock
// and repairs what a killed writer left.
PairResult settlePair(const std::filesystem::path& base);

}  // namespace quorvan
