/*
 * Puts new .DAT and .REF files in place as a pair, driven by a mark that records for each target
 * its temporary, whether an old file existed, and the new file's device and inode. placePairMark
 * keeps the old files under second names and then writes the mark; finishPair renames the
 * temporaries into place and turns to rollBack when one cannot be. How far a replacement got is
 * not stored but read off the folder by comparing identities, so repairPair can hand a decoded
 * mark to finishPair at whatever point the writer stopped. settlePair takes PairLock itself, the
 * functions below it rely on the caller holding it.
 */
#include "database/PairReplacement.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <ctime>
#include <optional>

#include "support/ReplacementFile.h"
#include "support/Termination.h"

namespace quorvan {
namespace {

// decode refuses a text that does not begin with this line, so a change to the field layout needs
// a change here too.
constexpr std::string_view MARK_HEADER = "quorvan pair 1\n";
// Two entries of names, flags and numbers take far less.
constexpr std::size_t MAX_MARK_SIZE = 8192;

// A symbolic link is looked at itself and not followed, so a link or a folder under the name gives
// nothing, just as a missing name does.
std::optional<FileIdentity> entryIdentity(int folderFd, const std::string& name) {
    struct stat status {};
    if (::fstatat(folderFd, name.c_str(), &status, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(status.st_mode)) {
        return std::nullopt;
    }
    return FileIdentity{status.st_dev, status.st_ino};
}

// A rename keeps device and inode, so a target with the recorded identity has already received its
// new file. An empty result never equals an identity, so a missing target counts as not new.
bool isNew(int folderFd, const PairEntry& entry) { return entryIdentity(folderFd, entry.target) == entry.identity; }

// Five fields for each entry, each closed by a zero byte, which no file name can contain, so names
// need no escaping. An entry with an old file on device 8, inode 21 ends in "1", "8", "21".
std::string encode(const std::vector<PairEntry>& entries) {
    std::string text(MARK_HEADER);
    for (const PairEntry& e : entries) {
        for (const std::string& field :
             {e.target, e.temporary, std::string(e.hadOld ? "1" : "0"), std::to_string(e.identity.device),
              std::to_string(e.identity.inode)}) {
            text += field;
            text += '\0';
        }
    }
    return text;
}

template <typename Number>
bool parseNumber(std::string_view text, Number& value) {
    // The whole field must be used up: "12x" stops at the x and is refused, and so is an empty
    // field.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size();
}

// A name of the folder's own: no "/", not "." or "..".
bool isPlainName(std::string_view name) {
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string_view::npos;
}

// The entries of a mark, or nothing when it is not one this module wrote for base.
std::optional<std::vector<PairEntry>> decode(std::string_view text, std::string_view base) {
    if (!text.starts_with(MARK_HEADER)) return std::nullopt;
    text.remove_prefix(MARK_HEADER.size());
    std::vector<std::string_view> fields;
    while (!text.empty()) {
        const std::size_t end = text.find('\0');
        // A last field without its zero byte means the text was cut short.
        if (end == std::string_view::npos) return std::nullopt;
        fields.push_back(text.substr(0, end));
        text.remove_prefix(end + 1);
    }
    // One entry gives 5 fields and two give 10; 0, 7 or 15 are refused.
    if (fields.empty() || fields.size() % 5 != 0 || fields.size() > 10) return std::nullopt;
    std::vector<PairEntry> entries;
    for (std::size_t i = 0; i < fields.size(); i += 5) {
        PairEntry e;
        e.target = fields[i];
        e.temporary = fields[i + 1];
        const bool targetOfBase = e.target == std::string(base) + ".DAT" || e.target == std::string(base) + ".REF";
        // These names are later renamed and unlinked, so they must stay within this folder and
        // this pair. A temporary equal to its target would make clearAway delete the file just put
        // in place.
        if (!targetOfBase || !isPlainName(e.temporary) || e.temporary == e.target) return std::nullopt;
        if (fields[i + 2] != "0" && fields[i + 2] != "1") return std::nullopt;
        e.hadOld = fields[i + 2] == "1";
        if (!parseNumber(fields[i + 3], e.identity.device) || !parseNumber(fields[i + 4], e.identity.inode)) {
            return std::nullopt;
        }
        entries.push_back(std::move(e));
    }
    return entries;
}

// The mark's bytes: nothing when there is no mark (error 0) or it cannot be
// read (error says why).
std::optional<std::string> readMark(int folderFd, std::string_view base, int& error) {
    error = 0;
    // O_NONBLOCK keeps the open from hanging when a pipe stands under this name; the S_ISREG test
    // below then refuses it.
    const Descriptor file(::openat(folderFd, pairMarkName(base).c_str(),
                                   O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY));
    if (!file.isOpen()) {
        if (errno != ENOENT) error = errno;
        return std::nullopt;
    }
    struct stat status {};
    if (::fstat(file.get(), &status) != 0 || !S_ISREG(status.st_mode) ||
        static_cast<std::size_t>(status.st_size) > MAX_MARK_SIZE) {
        error = EINVAL;
        return std::nullopt;
    }
    // The buffer bounds the loop: it ends at the end of the file or when the buffer is full, even
    // if the file grows after fstat.
    std::string bytes(MAX_MARK_SIZE + 1, '\0');
    std::size_t done = 0;
    for (;;) {
        const ssize_t n = ::read(file.get(), bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            error = errno;
            return std::nullopt;
        }
        if (n == 0 || (done += static_cast<std::size_t>(n)) == bytes.size()) break;
    }
    bytes.resize(done);
    return bytes;
}

// Removes the mark and what it names that is left over: the old links and
// the new files that were not put in place.
void clearAway(int folderFd, std::string_view base, const std::vector<PairEntry>& entries) {
    ::unlinkat(folderFd, pairMarkName(base).c_str(), 0);
    // The mark is gone before the first old link is. Stopping in this loop leaves stray files, but
    // no mark that counts on links already removed.
    for (const PairEntry& e : entries) {
        if (e.hadOld) ::unlinkat(folderFd, oldLinkName(e.target).c_str(), 0);
        // The identity is compared so that a different file now under the temporary's name is left
        // alone.
        if (entryIdentity(folderFd, e.temporary) == e.identity) ::unlinkat(folderFd, e.temporary.c_str(), 0);
    }
}

// Every target that holds its new file gets its old one back (or, when it
// had none, loses its name again).
PairResult rollBack(int folderFd, std::string_view base, const std::vector<PairEntry>& entries, PairResult why) {
    for (const PairEntry& e : entries) {
        // No new file was put here, so there is nothing to undo.
        if (!isNew(folderFd, e)) continue;
        const int undone = e.hadOld ? ::renameat(folderFd, oldLinkName(e.target).c_str(), folderFd, e.target.c_str())
                                    : ::unlinkat(folderFd, e.target.c_str(), 0);
        // Returning before clearAway keeps the mark and the old links, which a later repairPair
        // needs for another try.
        if (undone != 0) return {PairOutcome::FAILED, errno, e.target};
    }
    syncFolder(folderFd);
    clearAway(folderFd, base, entries);
    // error and target still tell which new file could not be placed and why; only the outcome
    // changes.
    why.outcome = PairOutcome::ROLLED_BACK;
    return why;
}

// A second link to the file now at target (a copy where the file system
// has no links), kept while its replacement may still be undone.
int keepOld(int folderFd, const std::string& target) {
    // A link left from an earlier run has to go first, since linkat and O_EXCL both refuse a name
    // that exists.
    const std::string old = oldLinkName(target);
    ::unlinkat(folderFd, old.c_str(), 0);
    if (::linkat(folderFd, target.c_str(), folderFd, old.c_str(), 0) == 0) return 0;
    const Descriptor from(::openat(folderFd, target.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK));
    struct stat status {};
    if (!from.isOpen() || ::fstat(from.get(), &status) != 0) return errno;
    const Descriptor to(::openat(folderFd, old.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW,
                                 status.st_mode & 07777));
    if (!to.isOpen()) return errno;
    char buffer[64 * 1024];
    for (;;) {
        const ssize_t n = ::read(from.get(), buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return errno;
        if (n == 0) break;
        if (const int error = writeAll(to.get(), {buffer, static_cast<std::size_t>(n)})) return error;
    }
    // A copy has data of its own, which must reach the disk before a mark promises that the old
    // file can be brought back.
    return ::fsync(to.get()) == 0 ? 0 : errno;
}

}  // namespace

std::string pairLockName(std::string_view base) { return "." + std::string(base) + ".qdb-lock"; }
std::string pairMarkName(std::string_view base) { return "." + std::string(base) + ".qdb-pair"; }
std::string oldLinkName(std::string_view target) { return "." + std::string(target) + ".qdb-old"; }

// folder_ is the caller's descriptor and is only borrowed, so it must stay open until this has
// run.
PairLock::~PairLock() {
    // Removed while still held: a writer that waits for this file finds it
    // gone once it has the lock, and takes the lock file then in its place.
    if (file_.isOpen()) ::unlinkat(folder_, name_.c_str(), 0);
}

int PairLock::take(int folderFd, std::string_view base, const std::function<void()>& waiting) {
    const std::string name = pairLockName(base);
    bool announced = false;
    for (;;) {
        Descriptor file(::openat(folderFd, name.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY,
                                 0600));
        if (!file.isOpen()) return errno;
        // Polled rather than waited for, so that a termination request
        // that comes at any moment ends the wait.
        while (::flock(file.get(), LOCK_EX | LOCK_NB) != 0) {
            if (errno != EWOULDBLOCK && errno != EINTR) return errno;
            // Asked only after a failed attempt, so a free lock is taken even when termination has
            // been requested.
            if (termination::requested()) return EINTR;
            if (waiting && !announced) waiting();
            announced = true;
            // 20,000,000 ns is 20 ms, about 50 attempts a second.
            const timespec pause{0, 20'000'000};
            ::nanosleep(&pause, nullptr);
        }
        struct stat held {};
        struct stat named {};
        if (::fstat(file.get(), &held) != 0) return errno;
        if (!S_ISREG(held.st_mode)) return EINVAL;
        // The previous holder may have unlinked the file between openat and flock. The lock would
        // then be on a file without a name while another writer locks a new one, so the loop opens
        // the name again.
        if (::fstatat(folderFd, name.c_str(), &named, AT_SYMLINK_NOFOLLOW) == 0 && named.st_dev == held.st_dev &&
            named.st_ino == held.st_ino) {
            // Set only on success: after a failed take the destructor finds file_ closed and does
            // not unlink another holder's lock file.
            folder_ = folderFd;
            name_ = name;
            file_ = std::move(file);
            return 0;
        }
    }
}

int placePairMark(int folderFd, std::string_view base, const std::vector<PairEntry>& entries) {
    int error = 0;
    for (const PairEntry& e : entries) {
        // The old links come before the mark, because an entry with hadOld set tells a repair that
        // its link exists. After the first error no further link is made.
        if (e.hadOld && error == 0) error = keepOld(folderFd, e.target);
    }
    const std::string name = pairMarkName(base);
    if (error == 0) {
        removeAbandonedTemporaries(folderFd, name);
        ReplacementFile mark(folderFd, name);
        error = mark.error();
        if (error == 0) error = mark.write(encode(entries));
        if (error == 0) error = mark.finish(0600);
        if (error == 0) error = mark.place();
    }
    // No target has been touched yet, so removing the second links is all there is to undo.
    if (error != 0) {
        for (const PairEntry& e : entries) {
            if (e.hadOld) ::unlinkat(folderFd, oldLinkName(e.target).c_str(), 0);
        }
    }
    return error;
}

PairResult finishPair(int folderFd, std::string_view base, const std::vector<PairEntry>& entries) {
    for (const PairEntry& e : entries) {
        // Placed by an earlier run. If a writer was killed between the two renames, the first
        // target is skipped here and only the second is renamed.
        if (isNew(folderFd, e)) continue;
        // The temporary is gone or is another file; renaming it would put unknown contents under
        // the target.
        if (entryIdentity(folderFd, e.temporary) != e.identity) {
            return rollBack(folderFd, base, entries, {PairOutcome::FAILED, ENOENT, e.target});
        }
        if (::renameat(folderFd, e.temporary.c_str(), folderFd, e.target.c_str()) != 0) {
            return rollBack(folderFd, base, entries, {PairOutcome::FAILED, errno, e.target});
        }
    }
    // The renames are synced before the mark goes, since after a crash the mark is what tells a
    // repair about a half-done pair.
    syncFolder(folderFd);
    clearAway(folderFd, base, entries);
    return {PairOutcome::COMPLETED, 0, {}};
}

PairResult repairPair(int folderFd, std::string_view base) {
    int error = 0;
    const std::optional<std::string> mark = readMark(folderFd, base, error);
    if (!mark) return error == 0 ? PairResult{} : PairResult{PairOutcome::FAILED, error, pairMarkName(base)};
    const std::optional<std::vector<PairEntry>> entries = decode(*mark, base);
    // A mark that cannot be decoded is left where it is and nothing in the folder is changed.
    if (!entries) return {PairOutcome::FAILED, EINVAL, pairMarkName(base)};
    return finishPair(folderFd, base, *entries);
}

PairResult settlePair(const std::filesystem::path& base) {
    const std::string name = base.filename().string();
    // A path that ends in a slash has no file name, and so names no pair.
    if (name.empty()) return {};
    const std::filesystem::path parent = base.parent_path();
    struct stat status {};
    if (::lstat((parent / pairMarkName(name)).c_str(), &status) != 0) return {};
    const Descriptor folder(::open(parent.empty() ? "." : parent.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
    if (!folder.isOpen()) return {PairOutcome::FAILED, errno, pairMarkName(name)};
    // Declared after folder and so destroyed before it: the lock's destructor still unlinks
    // through that descriptor.
    PairLock lock;
    if (const int error = lock.take(folder.get(), name)) return {PairOutcome::FAILED, error, pairLockName(name)};
    // The mark is read afresh under the lock. If the writer waited for has finished meanwhile, it
    // is gone and the result is NONE.
    return repairPair(folder.get(), name);
}

}  // namespace quorvan
