#pragma once
// NAME.DAT and NAME.REF on disk: read within the bounds the interpreter
// reads them in, as one pair (never one file of one build beside the other
// of another), and written as a pair, all or nothing.

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>

#include "files/PairOutput.h"
#include "image/Image.h"
#include "support/FileIdentity.h"

namespace quorvan::qdb {

// The last record a text pointer can name: 32767 names eight from 4095 on.
inline constexpr std::size_t LAST_REACHABLE_RECORD =
    static_cast<std::size_t>(spanOf(32767).first + spanOf(32767).extra);

// The files as bytes, or the reason they cannot be read.
struct DatabaseFiles {
    Bytes data;
    Bytes text;
    FileIdentity dataIdentity;
    FileIdentity textIdentity;
    // What was said about an interrupted replacement made whole before the
    // files were read (files/PairOutput.h's pairNote); empty when none was.
    std::string note;
};
std::optional<DatabaseFiles> loadFiles(const std::filesystem::path& base, std::string& error);

// Writes BASE.DAT and BASE.REF all or nothing (files/PairOutput.h), or
// returns the reason it could not; notes go to say.
std::optional<std::string> saveFiles(const std::filesystem::path& base, const Image& image, const Say& say = nullptr);

}  // namespace quorvan::qdb
