#include "image/DatabaseFiles.h"

#include "database/DataFile.h"
#include "files/DatabaseNames.h"
#include "files/FileIO.h"
#include "image/ImageWriter.h"

namespace quorvan::qdb {

std::optional<DatabaseFiles> loadFiles(const std::filesystem::path& base, std::string& error) {
    // The interpreter refuses a data file over this size; no pointer reaches
    // a record past the last one below, so the rest of a text file is never read.
    auto data = readFileBounded(withExtension(base, ".DAT"), DataFile::SIZE_LIMIT, false, error);
    if (!data) return std::nullopt;
    auto text = readFileBounded(withExtension(base, ".REF"), LAST_REACHABLE_RECORD * RECORD_SIZE, true, error);
    if (!text) return std::nullopt;
    return DatabaseFiles{std::move(*data), std::move(*text)};
}

std::optional<std::string> saveFiles(const std::filesystem::path& base, const Image& image) {
    const Bytes data = dataFileBytes(image);
    return replaceFiles({bytesOutput(withExtension(base, ".DAT"), data), bytesOutput(withExtension(base, ".REF"), image.textFile)});
}

}  // namespace quorvan::qdb
