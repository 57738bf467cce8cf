#pragma once
// From the name a player types to the save file it names.

#include <filesystem>
#include <string>

namespace quorvan {

// A name with no "." gets ".SAV"; the name is relative to directory. Players
// type names in any letter case (the adventure's own files are named in
// capitals): when no file has the name exactly as typed but one file in its
// directory differs from it only in letter case, that file is meant.
std::filesystem::path saveFileName(const std::filesystem::path& directory, const std::string& typed);

}  // namespace quorvan
