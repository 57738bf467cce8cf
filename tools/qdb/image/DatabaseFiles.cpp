#include "image/DatabaseFiles.h"

#include <sys/stat.h>

#include "database/DataFile.h"
#include "files/DatabaseNames.h"
#include "files/InputFile.h"
#include "image/ImageWriter.h"

namespace quorvan::qdb {
namespace {

// A replacement that keeps coming back is not waited for more than this.
constexpr int MAX_READS = 3;

// Nothing replaced the pair while it was read: no mark stands beside it, and
// its names still lead to the files read.
bool readWhole(const std::filesystem::path& base, const DatabaseFiles& files) {
    struct stat status {};
    if (::lstat((base.parent_path() / pairMarkName(base.filename().string())).c_str(), &status) == 0) return false;
    return identityOf(withExtension(base, ".DAT")) == files.dataIdentity &&
           identityOf(withExtension(base, ".REF")) == files.textIdentity;
}

}  // namespace

std::optional<DatabaseFiles> loadFiles(const std::filesystem::path& base, std::string& error) {
    DatabaseFiles files;
    for (int read = 1;; ++read) {
        const std::string note = pairNote(base, settlePair(base));
        if (!note.empty() && files.note.find(note) == std::string::npos) {
            files.note += (files.note.empty() ? "" : "\n") + note;
        }
        // The interpreter refuses a data file over this size; no pointer reaches
        // a record past the last one below, so the rest of a text file is never read.
        auto data = readInputFile(withExtension(base, ".DAT"), DataFile::SIZE_LIMIT, false, error);
        if (!data) return std::nullopt;
        auto text = readInputFile(withExtension(base, ".REF"), LAST_REACHABLE_RECORD * RECORD_SIZE, true, error);
        if (!text) return std::nullopt;
        files.data = std::move(data->bytes);
        files.text = std::move(text->bytes);
        files.dataIdentity = data->identity;
        files.textIdentity = text->identity;
        if (read == MAX_READS || readWhole(base, files)) return files;
    }
}

std::optional<std::string> saveFiles(const std::filesystem::path& base, const Image& image, const Say& say) {
    const auto ignore = [](const std::string&) {};
    return replacePair(base, dataFileBytes(image), image.textFile, say ? say : Say(ignore));
}

}  // namespace quorvan::qdb
