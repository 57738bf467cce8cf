#include "tokens/SaveFileName.h"

#include <algorithm>
#include <system_error>

#include "support/RuntimeFailure.h"
#include "tokens/TokenLocations.h"

namespace quorvan {
namespace {

bool sameIgnoringCase(const std::string& a, const std::string& b) {
    auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [&](char x, char y) { return lower(x) == lower(y); });
}

// The one entry of the directory whose name matches ignoring case, if exactly one does.
std::filesystem::path caseVariant(const std::filesystem::path& path) {
    std::error_code error;
    const auto parent = path.parent_path().empty() ? std::filesystem::path(".") : path.parent_path();
    const std::string wanted = path.filename().string();
    std::filesystem::path found;
    for (std::filesystem::directory_iterator it(parent, error), end; !error && it != end; it.increment(error)) {
        if (!sameIgnoringCase(it->path().filename().string(), wanted)) continue;
        if (!found.empty()) return {};
        found = path.parent_path() / it->path().filename();
    }
    return found;
}

}  // namespace

// A zero byte cannot be part of a file name: the system would cut the name there.
std::filesystem::path saveFileName(const std::filesystem::path& directory, const std::string& typed) {
    if (typed.find('\0') != std::string::npos) {
        raiseFailure(failure::BAD_FILE_NAME, savedGameLocation::SAVE_FILE_NAME);
    }
    const std::string name = typed.find('.') == std::string::npos ? typed + ".SAV" : typed;
    const std::filesystem::path path = directory / name;
    std::error_code error;
    if (path.filename().empty() || std::filesystem::symlink_status(path, error).type() !=
                                       std::filesystem::file_type::not_found) {
        return path;
    }
    const std::filesystem::path variant = caseVariant(path);
    return variant.empty() ? path : variant;
}

}  // namespace quorvan
