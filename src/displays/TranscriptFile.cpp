#include "displays/TranscriptFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <utility>

#include "displays/CodePage437.h"
#include "support/FileKind.h"
#include "support/WriteAll.h"

namespace quorvan {

namespace {

// A turn that prints more than this goes out before its end.
constexpr std::size_t PENDING_LIMIT = 64 * 1024;

std::string quoted(const std::filesystem::path& path) { return "'" + path.string() + "'"; }

bool namesAGameFile(const std::filesystem::path& path) {
    std::string extension = path.extension().string();
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return extension == ".DAT" || extension == ".REF" || extension == ".SAV";
}

// What is wrong with the name before anything is opened; empty when nothing.
std::string refusalBeforeOpening(const std::filesystem::path& path) {
    if (path.empty()) return "--transcript needs the name of a file";
    switch (fileKindOf(path)) {
        case FileKind::OTHER: {
            std::error_code ignored;
            return std::filesystem::is_directory(path, ignored) ? "it is a folder" : "it is not a regular file";
        }
        case FileKind::DANGLING_LINK:
            return "it is a link to nothing";
        case FileKind::MISSING:
        case FileKind::REGULAR:
            break;
    }
    if (namesAGameFile(path)) return "the name is that of a game file (.DAT, .REF, .SAV)";
    return {};
}

std::string openFailure(int error, const std::filesystem::path& path) {
    const std::filesystem::path folder = path.has_parent_path() ? path.parent_path() : ".";
    if (error == ENOENT) return "there is no folder " + quoted(folder);
    if (error == ENOTDIR) return quoted(folder) + " is not a folder";
    return std::strerror(error);
}

}  // namespace

TranscriptFile::Opened TranscriptFile::open(const std::filesystem::path& path) {
    const auto refused = [&](const std::string& why) {
        const std::string name = path.empty() ? std::string{} : " to " + quoted(path);
        return Opened{nullptr, path.empty() ? why : "cannot write the transcript" + name + ": " + why};
    };
    if (std::string why = refusalBeforeOpening(path); !why.empty()) return refused(why);
    // Non-blocking, in case a FIFO took the name since it was looked at.
    int descriptor;
    do {
        descriptor = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NOCTTY | O_NONBLOCK, 0666);
    } while (descriptor < 0 && errno == EINTR);
    if (descriptor < 0) return refused(openFailure(errno, path));
    struct stat status {};
    if (::fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode)) {
        ::close(descriptor);
        return refused("it is not a regular file");
    }
    ::fcntl(descriptor, F_SETFL, O_APPEND);
    return Opened{std::make_unique<TranscriptFile>(descriptor, path.string()), {}};
}

TranscriptFile::TranscriptFile(int descriptor, std::string name) : descriptor_(descriptor), name_(std::move(name)) {}

TranscriptFile::~TranscriptFile() {
    writeThrough();
    ::close(descriptor_);
}

// A file that failed once gets nothing more: a gap in the middle of a
// transcript would pass unseen, a missing end does not.
void TranscriptFile::writeThrough() {
    if (pending_.empty()) return;
    if (failure_.empty()) {
        if (const int error = writeAll(descriptor_, pending_); error != 0) {
            failure_ = "the transcript in '" + name_ + "' is incomplete: " + std::strerror(error);
        }
    }
    pending_.clear();
}

void TranscriptFile::transcriptText(std::string_view bytes) {
    for (char c : bytes) pending_.append(codePage437Utf8(static_cast<std::uint8_t>(c)));
    if (pending_.size() >= PENDING_LIMIT) writeThrough();
}

void TranscriptFile::transcriptLineEnd() { pending_.push_back('\n'); }

}  // namespace quorvan
