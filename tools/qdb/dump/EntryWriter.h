#pragma once
// The rooms, objects, messages and end texts of a dump, each with its text.

#include <ostream>
#include <string>
#include <vector>

#include "dump/DumpNames.h"

namespace quorvan::qdb {

void writeRooms(std::ostream& out, const Image& image, const DumpNames& names);
void writeObjects(std::ostream& out, const Image& image, const DumpNames& names);
void writeMessages(std::ostream& out, const Image& image, const DumpNames& names);
void writeEndTexts(std::ostream& out, const Image& image);

// The source strings of a text joined from its records: the blanks at its
// end left out, as far as that keeps its number of records.
std::vector<std::string> joinedTextLines(const Bytes& records);

}  // namespace quorvan::qdb
