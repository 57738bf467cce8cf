#pragma once
// Turns a parsed Adventure into the bytes of its database: numbers every
// room, object, message, counter, flag and word, lays the texts out in
// records, and refuses whatever the interpreter could not load or would
// misread.

#include <optional>
#include <string>

#include "Adventure.h"
#include "Diagnostics.h"
#include "Image.h"

namespace quorvan::qdb {

inline constexpr const char* SIGNATURE = "qdb adventure database 1";

std::optional<Image> buildImage(const Adventure& adventure, Diagnostics& diagnostics);
// Parses and builds in one step.
std::optional<Image> buildSource(const std::string& source, Diagnostics& diagnostics);

// The introduction items qdb makes of free text: each word with the blanks and
// line ends after it, so that the loader's wrap test moves whole words; the
// last item is the single byte 255 that ends the section.
std::vector<Bytes> splitIntroduction(const Bytes& text);
// The 32-byte records of one piece of an object's text: the piece broken
// between words into records, each filled with blanks.
std::vector<Bytes> objectRecords(const Bytes& piece);

}  // namespace quorvan::qdb
