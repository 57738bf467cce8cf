#pragma once
// Mapping of the platform's refusals to open a file onto failure numbers,
// shared by the data file, the text file and saved games.

#include <filesystem>

namespace quorvan {

// The failure number for an open of path that failed with errnoValue:
// 53 file not found, 76 path not found (a directory in the name is missing),
// 64 bad file name, 70 permission denied, 67 too many files, 75 otherwise.
int openFailureNumber(int errnoValue, const std::filesystem::path& path);

}  // namespace quorvan
