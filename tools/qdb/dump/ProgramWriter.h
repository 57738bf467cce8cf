#pragma once
// A token program as the source writes it: one clause a line, conditions set
// apart from actions by a colon, the arguments by their names, and whatever
// no token can say (an undefined token, bytes after the program's end, a
// token cut short) as raw bytes.

#include <functional>
#include <string>

#include "dump/DumpNames.h"

namespace quorvan::qdb {

// Each line is handed to emit as it is made: an auto action may be as long
// as the data file. An auto action of only its two zero bytes gives no line.
void writeProgram(const Bytes& bytes, bool autoAction, DumpNames& names,
                  const std::function<void(const std::string&)>& emit);

}  // namespace quorvan::qdb
