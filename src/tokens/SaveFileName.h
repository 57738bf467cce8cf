#pragma once
// From the name a player types to the name of the save file.

#include <string>

namespace quorvan {

// A name with no "." gets ".SAV"; a name with a zero byte, which no file can
// have, is failure 64.
std::string saveFileName(const std::string& typed);

}  // namespace quorvan
