#include "files/OutputFile.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstring>

#include "files/DescriptorStream.h"
#include "files/Interruption.h"
#include "support/FileKind.h"
#include "support/ReplacementFile.h"
#include "support/ResolvedName.h"
#include "support/Termination.h"

namespace quorvan::qdb {
namespace {

std::string reason(int error) { return std::strerror(error); }

std::string lookUpFault(const ResolvedName& folder) {
    switch (folder.fault) {
        case NameFault::STRANGERS_LINK: return "a link another user left in a folder others may write";
        case NameFault::DANGLING_LINK: return "a folder on the way is a link to nothing";
        default: return reason(folder.error);
    }
}

}  // namespace

std::optional<OutputPlace> outputPlaceOf(const std::filesystem::path& path, std::string& error) {
    const std::string name = path.filename().string();
    if (name.empty() || name == "." || name == "..") {
        error = path.string() + ": cannot write: not a file name";
        return std::nullopt;
    }
    const std::filesystem::path parent = path.parent_path();
    ResolvedName folder = resolveName("", (parent.empty() ? std::string(".") : parent.string()) + "/");
    if (!folder.found()) {
        error = path.string() + ": cannot write: " + lookUpFault(folder);
        return std::nullopt;
    }
    return OutputPlace{std::move(folder.folder), name};
}

std::optional<std::string> refusalToReplace(int folderFd, const std::string& name, const std::filesystem::path& path) {
    switch (fileKindAt(folderFd, name.c_str())) {
        case FileKind::MISSING:
        case FileKind::REGULAR: return std::nullopt;
        case FileKind::DANGLING_LINK:
        case FileKind::OTHER: break;
    }
    return path.string() + ": cannot replace: not a regular file; nothing was written";
}

mode_t replacementMode(int folderFd, const std::string& name) {
    struct stat status {};
    if (::fstatat(folderFd, name.c_str(), &status, 0) == 0 && S_ISREG(status.st_mode)) {
        return static_cast<mode_t>(status.st_mode & 07777);
    }
    return newFileMode();
}

std::optional<std::string> outputOverInput(const std::filesystem::path& output, const std::vector<NamedInput>& inputs) {
    const std::optional<FileIdentity> identity = identityOf(output);
    if (!identity) return std::nullopt;
    for (const NamedInput& input : inputs) {
        if (input.identity == *identity) {
            return output.string() + ": is " + input.name + " itself, an input of this command; nothing was written";
        }
    }
    return std::nullopt;
}

ReplacingOutput::ReplacingOutput(std::filesystem::path path) : path_(std::move(path)) {}

ReplacingOutput::~ReplacingOutput() = default;

std::optional<std::string> ReplacingOutput::start() {
    std::string error;
    place_ = outputPlaceOf(path_, error);
    if (!place_) return error;
    if (auto refusal = refusalToReplace(place_->folder.get(), place_->name, path_)) return refusal;
    removeAbandonedTemporaries(place_->folder.get(), place_->name);
    file_ = std::make_unique<ReplacementFile>(place_->folder.get(), place_->name);
    if (file_->error() != 0) return path_.string() + ": cannot write: " + reason(file_->error()) + "; nothing was replaced";
    stream_ = std::make_unique<DescriptorStream>(file_->fd());
    return std::nullopt;
}

std::ostream& ReplacingOutput::stream() { return *stream_; }

std::optional<std::string> ReplacingOutput::commit() {
    const std::string name = path_.string();
    if (const int error = stream_->finish()) return name + ": cannot write: " + reason(error) + "; nothing was replaced";
    if (!*stream_) return name + ": cannot write: " + reason(EIO) + "; nothing was replaced";
    const SignalsDeferred deferred;
    if (const int error = file_->finish(replacementMode(place_->folder.get(), place_->name))) {
        return name + ": cannot write: " + reason(error) + "; nothing was replaced";
    }
    if (termination::requested()) return name + ": stopped by a signal; nothing was replaced";
    if (const int error = file_->place()) return name + ": cannot replace: " + reason(error) + "; the old file is kept";
    return std::nullopt;
}

std::optional<std::string> replaceFile(const Output& output) {
    ReplacingOutput replacing(output.path);
    if (auto failure = replacing.start()) return failure;
    std::ostream& stream = replacing.stream();
    // A writer that gave up because its stream failed is reported by the
    // stream's reason (commit), one that gave up by itself as not written.
    if (!output.write(stream) && stream.flush()) return output.path.string() + ": not written; nothing was replaced";
    return replacing.commit();
}

}  // namespace quorvan::qdb
