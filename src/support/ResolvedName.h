#pragma once
// A file name looked up once, part by part, the way the system would, but
// with every step made relative to a folder already open: what it leads to is
// kept as an open folder and a name in it, and everything done with the name
// afterwards (fstatat, openat, renameat) goes through that folder. Renaming
// another file into a folder's path, or swapping a link, after the look-up
// cannot redirect it; a second resolution by name never happens.
//
// A symbolic link found on the way is followed only when the kernel's rule for
// links in shared sticky folders allows it, applied to every folder that
// others may write (sticky or not): the link must belong to the player or to
// the folder's owner. A link planted there by anyone else is refused, and left
// as it is.

#include <sys/stat.h>

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "support/Descriptor.h"

namespace quorvan {

enum class NameFault {
    NONE,
    FOLDER_MISSING,  // a folder on the way does not exist, or is no folder
    DANGLING_LINK,   // the name is a link (through any number of links) to nothing
    STRANGERS_LINK,  // a link another user left in a folder others may write
    REFUSED,         // the system refused a step (error tells why: EACCES, ELOOP...)
};

struct ResolvedName {
    NameFault fault = NameFault::NONE;
    int error = 0;                     // the errno of the step that failed
    Descriptor folder;                 // the folder that holds the name (opened with O_PATH)
    std::string name;                  // one part, no "/": the entry in folder
    std::optional<struct stat> entry;  // what the entry was when looked up, never a link;
                                       // nullopt when nothing had the name

    bool found() const noexcept { return fault == NameFault::NONE; }
};

struct NameRules {
    // When the last part names nothing, one entry of its folder that differs
    // from it only in letter case is taken instead, if exactly one does.
    bool anyLetterCase = false;
};

// name is taken relative to base (a folder the caller trusts, opened by path),
// or from "/" when it starts with one.
ResolvedName resolveName(const std::filesystem::path& base, std::string_view name, NameRules rules = {});

}  // namespace quorvan
