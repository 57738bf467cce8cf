#pragma once
// The files of saved games: the name a player typed is looked up once
// (support/ResolvedName.h), and the save is written, or the restore opened,
// exactly where that look-up led. Players type names in any letter case (the
// adventure's own files are named in capitals): when no file has the name as
// typed but one file of its folder differs from it only in letter case, that
// file is meant.

#include <filesystem>
#include <optional>
#include <string>

#include "database/DataFile.h"
#include "support/Bytes.h"
#include "support/FileIdentity.h"

namespace quorvan {

// The files a save must never replace: the adventure being played.
struct AdventureFiles {
    std::optional<FileIdentity> dataFile;
    std::optional<FileIdentity> textFile;
};

// Replaces the save file name (relative to directory) with content, all or
// nothing. Only a regular file, or a name nothing has, is ever replaced.
// Failures: 64 for a name that is no regular file, a dangling link, a link
// another user left in a folder others may write, or one of the adventure's
// files; 76 for a missing folder; 70 without permission; 61 when the disk is
// full or a file-size limit is reached; the other open failures otherwise.
void writeSaveFile(const std::filesystem::path& directory, const std::string& name, const Bytes& content,
                   const AdventureFiles& adventure);

// Opens the save file name for reading, through the same look-up: 53 when it
// does not exist (or is a dangling link), 64 for anything but a regular file
// of at most sizeLimit bytes, 76 for a missing folder.
DataFile openSaveFile(const std::filesystem::path& directory, const std::string& name, std::uint64_t sizeLimit);

}  // namespace quorvan
