#include "support/ResolvedName.h"

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <deque>
#include <memory>

namespace quorvan {
namespace {

// As many links as the kernel follows in one name.
constexpr int MAX_LINKS = 40;
constexpr std::size_t MAX_LINK_TEXT = 64 * 1024;
// An O_PATH descriptor reads nothing, opens for no one, never blocks on a
// FIFO, and stands for a link itself when the part is one.
constexpr int STEP_FLAGS = O_PATH | O_NOFOLLOW | O_CLOEXEC;

// The parts of text put in front of what is still to be looked up. Empty
// parts (of "a//b") are no steps; a trailing "/" asks for a folder, as the
// system's own look-up does.
void pushParts(std::deque<std::string>& pending, std::string_view text) {
    std::deque<std::string> parts;
    const bool folder = text.ends_with('/');
    while (!text.empty()) {
        const std::size_t slash = text.find('/');
        const std::string_view part = text.substr(0, slash);
        if (!part.empty()) parts.emplace_back(part);
        text = slash == std::string_view::npos ? std::string_view() : text.substr(slash + 1);
    }
    if (parts.empty() || folder) parts.emplace_back(".");
    pending.insert(pending.begin(), parts.begin(), parts.end());
}

// Anyone but the player may add entries: the group or everyone may write it,
// or it belongs to someone else (who may always make it writable).
bool othersMayWrite(const struct stat& folder) noexcept {
    return (folder.st_mode & (S_IWGRP | S_IWOTH)) != 0 || folder.st_uid != ::geteuid();
}

bool linkMayBeFollowed(const struct stat& link, const struct stat& folder) noexcept {
    return !othersMayWrite(folder) || link.st_uid == ::geteuid() || link.st_uid == folder.st_uid;
}

// The text of the link open as linkFd: read from the link itself, so that it
// is the text of the very link whose owner was looked at.
std::optional<std::string> linkText(int linkFd, off_t size) {
    std::string text(static_cast<std::size_t>(size > 0 ? size : 0) + 1, '\0');
    for (;;) {
        const ssize_t n = ::readlinkat(linkFd, "", text.data(), text.size());
        if (n < 0) return std::nullopt;
        if (static_cast<std::size_t>(n) < text.size()) {
            text.resize(static_cast<std::size_t>(n));
            return text;
        }
        if (text.size() > MAX_LINK_TEXT) {
            errno = ENAMETOOLONG;
            return std::nullopt;
        }
        text.resize(text.size() * 2);
    }
}

bool sameIgnoringCase(std::string_view a, std::string_view b) {
    auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (lower(a[i]) != lower(b[i])) return false;
    }
    return true;
}

struct FolderListingCloser {
    void operator()(DIR* listing) const noexcept { ::closedir(listing); }
};

// The one entry of folder whose name matches wanted ignoring case, if exactly one does.
std::optional<std::string> caseVariant(int folder, const std::string& wanted) {
    Descriptor listingFd(::openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!listingFd.isOpen()) return std::nullopt;
    const std::unique_ptr<DIR, FolderListingCloser> listing(::fdopendir(listingFd.get()));
    if (!listing) return std::nullopt;
    listingFd.release();
    std::optional<std::string> found;
    while (const dirent* entry = ::readdir(listing.get())) {
        if (!sameIgnoringCase(entry->d_name, wanted)) continue;
        if (found) return std::nullopt;
        found = entry->d_name;
    }
    return found;
}

class NameWalk {
public:
    NameWalk(std::string_view name, NameRules rules) : rules_(rules) { pushParts(pending_, name); }

    ResolvedName walk(Descriptor start) {
        folder_ = std::move(start);
        while (!pending_.empty()) {
            const std::string part = std::move(pending_.front());
            pending_.pop_front();
            if (!step(part)) return std::move(result_);
        }
        return std::move(result_);
    }

private:
    // False when the walk ends here, found or failed.
    bool step(const std::string& part) {
        const bool last = pending_.empty();
        Descriptor entry(::openat(folder_.get(), part.c_str(), STEP_FLAGS));
        if (!entry.isOpen()) return missing(part, last, errno);
        struct stat status {};
        if (::fstat(entry.get(), &status) != 0) return fail(NameFault::REFUSED, errno);
        if (S_ISLNK(status.st_mode)) return followLink(entry.get(), status, last);
        if (last) return found(part, status);
        if (!S_ISDIR(status.st_mode)) return fail(finalLink_ ? NameFault::DANGLING_LINK : NameFault::FOLDER_MISSING, ENOTDIR);
        folder_ = std::move(entry);
        return true;
    }

    bool missing(const std::string& part, bool last, int error) {
        const bool absent = error == ENOENT || error == ENOTDIR;
        if (!absent) return fail(NameFault::REFUSED, error);
        if (finalLink_) return fail(NameFault::DANGLING_LINK, error);
        if (!last || error != ENOENT) return fail(NameFault::FOLDER_MISSING, error);
        if (rules_.anyLetterCase) {
            rules_.anyLetterCase = false;
            if (std::optional<std::string> variant = caseVariant(folder_.get(), part)) {
                pending_.push_front(std::move(*variant));
                return true;
            }
        }
        result_.folder = std::move(folder_);
        result_.name = part;
        return false;
    }

    bool followLink(int linkFd, const struct stat& link, bool last) {
        if (++links_ > MAX_LINKS) return fail(NameFault::REFUSED, ELOOP);
        struct stat folder {};
        if (::fstat(folder_.get(), &folder) != 0) return fail(NameFault::REFUSED, errno);
        if (!linkMayBeFollowed(link, folder)) return fail(NameFault::STRANGERS_LINK, EPERM);
        const std::optional<std::string> text = linkText(linkFd, link.st_size);
        if (!text) return fail(NameFault::REFUSED, errno);
        if (last) finalLink_ = true;
        if (text->starts_with('/')) {
            folder_ = Descriptor(::open("/", O_PATH | O_DIRECTORY | O_CLOEXEC));
            if (!folder_.isOpen()) return fail(NameFault::REFUSED, errno);
        }
        pushParts(pending_, *text);
        return true;
    }

    bool found(const std::string& part, const struct stat& status) {
        result_.folder = std::move(folder_);
        result_.name = part;
        result_.entry = status;
        return false;
    }

    bool fail(NameFault fault, int error) {
        result_.fault = fault;
        result_.error = error;
        return false;
    }

    NameRules rules_;
    std::deque<std::string> pending_;
    Descriptor folder_;
    int links_ = 0;
    bool finalLink_ = false;  // the parts now looked up came from following the last part's link
    ResolvedName result_;
};

}  // namespace

ResolvedName resolveName(const std::filesystem::path& base, std::string_view name, NameRules rules) {
    const char* start = name.starts_with('/') ? "/" : base.empty() ? "." : base.c_str();
    Descriptor folder(::open(start, O_PATH | O_DIRECTORY | O_CLOEXEC));
    if (!folder.isOpen()) {
        ResolvedName failed;
        failed.error = errno;
        failed.fault = failed.error == ENOENT || failed.error == ENOTDIR ? NameFault::FOLDER_MISSING : NameFault::REFUSED;
        return failed;
    }
    return NameWalk(name, rules).walk(std::move(folder));
}

}  // namespace quorvan
