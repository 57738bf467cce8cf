/*
 * Writes outputs into temporary files and renames them over their targets. A ReplacingOutput goes
 * through start(), writing to stream(), finish() and place(), in that order, and works through the
 * folder descriptor that start() stored. replaceFile runs one output through commit();
 * replaceFiles finishes every output before placeAll renames the first, and undoes the earlier
 * renames when a later one fails. Signals are deferred only from the finishing step on, so while
 * contents are being written a signal still acts as it did before.
 */
#include "files/OutputFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "database/PairReplacement.h"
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
    // For "out.dat", which has no parent, "./" is looked up; "a/out.dat" gives "a/". Only the
    // folder is resolved here, and the last name is kept as it was given.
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
        // Keeps the permission, set-ID and sticky bits and drops the file type: 0100644 becomes
        // 0644.
        return static_cast<mode_t>(status.st_mode & 07777);
    }
    return newFileMode();
}

// Compares identities, not spellings, so an input given under a different path is still
// recognised. An output without an identity matches no input.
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

// Defined here because the header only forward-declares ReplacementFile and DescriptorStream,
// which unique_ptr needs complete to delete them. Members are destroyed in reverse order, so the
// stream goes before the file whose descriptor it was given.
ReplacingOutput::~ReplacingOutput() = default;

std::optional<std::string> ReplacingOutput::start() {
    std::string error;
    place_ = outputPlaceOf(path_, error);
    if (!place_) return error;
    // Comes before any temporary file is removed or made, so a refused target leaves the folder as
    // it was.
    if (auto refusal = refusalToReplace(place_->folder.get(), place_->name, path_)) return refusal;
    removeAbandonedTemporaries(place_->folder.get(), place_->name);
    file_ = std::make_unique<ReplacementFile>(place_->folder.get(), place_->name);
    if (file_->error() != 0) return path_.string() + ": cannot write: " + reason(file_->error()) + "; nothing was replaced";
    stream_ = std::make_unique<DescriptorStream>(file_->fd());
    return std::nullopt;
}

std::ostream& ReplacingOutput::stream() { return *stream_; }

std::optional<std::string> ReplacingOutput::commit() {
    const SignalsDeferred deferred;
    if (auto failure = finish()) return failure;
    return place();
}

// The stream's own error is asked for first because it carries the system's reason; a stream that
// is failed without one is reported as EIO. The mode is looked up only now, so a change of the old
// file's mode during the writing is taken over.
std::optional<std::string> ReplacingOutput::finish() {
    const std::string name = path_.string();
    if (const int error = stream_->finish()) return name + ": cannot write: " + reason(error) + "; nothing was replaced";
    if (!*stream_) return name + ": cannot write: " + reason(EIO) + "; nothing was replaced";
    if (const int error = file_->finish(replacementMode(place_->folder.get(), place_->name))) {
        return name + ": cannot write: " + reason(error) + "; nothing was replaced";
    }
    return std::nullopt;
}

std::optional<std::string> ReplacingOutput::place() {
    // The last check before the rename. placeAll comes through here for each output, so a signal
    // between two renames counts as a failure and undoes the earlier ones.
    if (termination::requested()) return path_.string() + ": stopped by a signal; nothing was replaced";
    if (const int error = file_->place()) {
        return path_.string() + ": cannot replace: " + reason(error) + "; the old file is kept";
    }
    return std::nullopt;
}

int ReplacingOutput::folder() const { return place_->folder.get(); }
const std::string& ReplacingOutput::name() const { return place_->name; }

// The writer holds a reference to bytes, which must outlive the returned Output.
Output bytesOutput(std::filesystem::path path, const Bytes& bytes) {
    return {std::move(path), [&bytes](std::ostream& out) {
                return static_cast<bool>(out.write(bytes.data(), static_cast<std::streamsize>(bytes.size())));
            }};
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

namespace {

// One of several replacements, and a second link to the file it replaces.
struct Replacing {
    std::unique_ptr<ReplacingOutput> output;
    std::string old;  // the link's name in the output's folder; empty: none was made
};

// Each output placed in turn; when one cannot be, those before it get their
// old files back (or lose the new one where there was no old file).
std::optional<std::string> placeAll(std::vector<Replacing>& all) {
    for (Replacing& r : all) {
        r.old = oldLinkName(r.output->name());
        ::unlinkat(r.output->folder(), r.old.c_str(), 0);
        const bool had = fileKindAt(r.output->folder(), r.output->name().c_str()) == FileKind::REGULAR;
        // The rename in place() takes the target's name away from the old file, so this second
        // link is what the undo below renames back.
        if (!had || ::linkat(r.output->folder(), r.output->name().c_str(), r.output->folder(), r.old.c_str(), 0) != 0) {
            r.old.clear();
        }
    }
    std::optional<std::string> failure;
    std::size_t placed = 0;
    for (; placed < all.size() && !failure; ++placed) failure = all[placed].output->place();
    // The loop has also counted the output that failed. When the second of three fails, placed is
    // 2 here and becomes 1, so only the output at index 0 is undone.
    if (failure) --placed;
    for (std::size_t i = 0; i < all.size(); ++i) {
        Replacing& r = all[i];
        if (failure && i < placed) {
            if (r.old.empty()) ::unlinkat(r.output->folder(), r.output->name().c_str(), 0);
            else ::renameat(r.output->folder(), r.old.c_str(), r.output->folder(), r.output->name().c_str());
        }
        // After an undo the link has already been renamed away, and this removal finds nothing.
        if (!r.old.empty()) ::unlinkat(r.output->folder(), r.old.c_str(), 0);
    }
    return failure;
}

}  // namespace

std::optional<std::string> replaceFiles(const std::vector<Output>& outputs) {
    if (outputs.size() == 1) return replaceFile(outputs.front());
    std::vector<Replacing> all;
    for (const Output& output : outputs) {
        all.push_back({std::make_unique<ReplacingOutput>(output.path), {}});
        if (auto failure = all.back().output->start()) return failure;
        std::ostream& stream = all.back().output->stream();
        if (!output.write(stream) && stream.flush()) return output.path.string() + ": not written; nothing was replaced";
    }
    // One deferral covers all outputs. finish() and place() are therefore called directly and not
    // through commit(), whose own SignalsDeferred would overwrite the saved handlers.
    const SignalsDeferred deferred;
    for (Replacing& r : all) {
        if (auto failure = r.output->finish()) return failure;
    }
    return placeAll(all);
}

}  // namespace quorvan::qdb
