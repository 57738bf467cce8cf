#pragma once
// Reading a database into an Image the way the loader reads it, noting
// every place where the loader would stop; and writing an Image as files.

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "Image.h"

namespace quorvan::qdb {

struct ReadReport {
    Image image;
    std::vector<std::string> faults;  // each a full sentence, without a file name prefix
    bool complete = false;            // every section and pointer was read
    bool loadable = false;            // complete, and the end marks agree with the header
};

ReadReport readImage(Bytes dataFile, Bytes textFile);

// The last record a text pointer can name: 32767 names eight from 4095 on.
inline constexpr std::size_t LAST_REACHABLE_RECORD =
    static_cast<std::size_t>(spanOf(32767).first + spanOf(32767).extra);

// NAME.DAT and NAME.REF as bytes, or the reason they cannot be read.
struct DatabaseFiles {
    Bytes data;
    Bytes text;
};
std::optional<DatabaseFiles> loadFiles(const std::filesystem::path& base, std::string& error);

Bytes dataFileBytes(const Image& image);  // the intro items must be encodable
// Writes BASE.DAT and BASE.REF all or nothing (FileIO's replaceFiles), or
// returns the reason it could not.
std::optional<std::string> saveFiles(const std::filesystem::path& base, const Image& image);

std::filesystem::path withExtension(const std::filesystem::path& base, const char* extension);

}  // namespace quorvan::qdb
