#pragma once
// NAME.DAT and NAME.REF on disk: read within the bounds the interpreter
// reads them in, and written as a pair, all or nothing.

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>

#include "image/Image.h"

namespace quorvan::qdb {

// The last record a text pointer can name: 32767 names eight from 4095 on.
inline constexpr std::size_t LAST_REACHABLE_RECORD =
    static_cast<std::size_t>(spanOf(32767).first + spanOf(32767).extra);

// The files as bytes, or the reason they cannot be read.
struct DatabaseFiles {
    Bytes data;
    Bytes text;
};
std::optional<DatabaseFiles> loadFiles(const std::filesystem::path& base, std::string& error);

// Writes BASE.DAT and BASE.REF all or nothing (FileIO's replaceFiles), or
// returns the reason it could not.
std::optional<std::string> saveFiles(const std::filesystem::path& base, const Image& image);

}  // namespace quorvan::qdb
