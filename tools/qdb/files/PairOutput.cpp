/*
 * Replaces the two files of a pair under one lock. replacePair opens the folder, defers signals,
 * takes the lock and repairs what an interrupted replacement left, then hands over to PairWriter,
 * which writes both new files completely, places a mark for the replacement and lets finishPair
 * carry it out. An error before the mark is placed is reported as nothing replaced; after it, the
 * PairResult decides what the caller is told. pairNote words the result of a repair, outcome that
 * of the writer's own replacement.
 */
#include "files/PairOutput.h"

#include <sys/types.h>
#include <unistd.h>

#include <cstring>
#include <memory>
#include <vector>

#include "files/DatabaseNames.h"
#include "files/Interruption.h"
#include "files/OutputFile.h"
#include "support/FileKind.h"
#include "support/ReplacementFile.h"
#include "support/Termination.h"

namespace quorvan::qdb {
namespace {

std::string reason(int error) { return std::strerror(error); }

std::string bothNames(const std::filesystem::path& base) {
    return withExtension(base, ".DAT").string() + " and " + withExtension(base, ".REF").string();
}

// One of the pair: its name in the folder, what goes in it, its new file.
struct PairFile {
    std::string target;
    // Not owned: points at the bytes given to PairWriter's constructor, which must outlive the
    // writer.
    const Bytes* bytes = nullptr;
    std::unique_ptr<ReplacementFile> file;
};

class PairWriter {
public:
    PairWriter(const std::filesystem::path& base, int folder, const Bytes& data, const Bytes& text)
        : base_(base), folder_(folder), name_(base.filename().string()) {
        files_.push_back({name_ + ".DAT", &data, nullptr});
        files_.push_back({name_ + ".REF", &text, nullptr});
    }

    // Run with the pair's lock held.
    std::optional<std::string> replace() {
        for (const PairFile& f : files_) {
            // What a killed build left, now that no live one can hold it.
            removeAbandonedTemporaries(folder_, f.target);
            ::unlinkat(folder_, oldLinkName(f.target).c_str(), 0);
        }
        // Both targets are checked before either is written, so a .REF that cannot be replaced is
        // found before a new .DAT is made.
        for (const PairFile& f : files_) {
            if (auto refusal = refusalToReplace(folder_, f.target, pathOf(f))) return refusal;
        }
        for (PairFile& f : files_) {
            if (auto failure = write(f)) return failure;
        }
        // The last point in this function where a signal stops the build. Once the mark is placed,
        // the replacement goes on to finishPair whatever has been requested.
        if (termination::requested()) return stopped(base_);
        std::vector<PairEntry> entries;
        for (const PairFile& f : files_) {
            // Has to be asked before finishPair runs, while the target's name still shows whether
            // there was an old file.
            const bool hadOld = fileKindAt(folder_, f.target.c_str()) == FileKind::REGULAR;
            entries.push_back({f.target, f.file->temporaryName(), hadOld, identityOf(f.file->fd()).value_or(FileIdentity{})});
        }
        if (const int error = placePairMark(folder_, name_, entries)) {
            return base_.string() + ": cannot mark the replacement of " + bothNames(base_) + ": " + reason(error) +
                   "; nothing was replaced";
        }
        return outcome(finishPair(folder_, name_, entries));
    }

    static std::string stopped(const std::filesystem::path& base) {
        return base.string() + ": stopped by a signal; nothing was replaced";
    }

private:
    // For a base of out/adv, the target adv.DAT is reported as out/adv.DAT.
    std::filesystem::path pathOf(const PairFile& f) const { return base_.parent_path() / f.target; }

    // Each step runs only while error is still 0, so the reason reported is that of the first step
    // that failed.
    std::optional<std::string> write(PairFile& f) {
        const mode_t mode = replacementMode(folder_, f.target);
        f.file = std::make_unique<ReplacementFile>(folder_, f.target);
        int error = f.file->error();
        if (error == 0) error = f.file->write(*f.bytes);
        if (error == 0) error = f.file->finish(mode);
        if (error == 0) return std::nullopt;
        return pathOf(f).string() + ": cannot write: " + reason(error) + "; nothing was replaced";
    }

    std::optional<std::string> outcome(const PairResult& result) const {
        const std::string failed = (base_.parent_path() / result.target).string() + ": cannot replace: " + reason(result.error);
        switch (result.outcome) {
            case PairOutcome::NONE:
            case PairOutcome::COMPLETED: return std::nullopt;
            case PairOutcome::ROLLED_BACK: return failed + "; the old files are kept";
            case PairOutcome::FAILED: break;
        }
        return failed + ", and the old files could not all be put back (qdb check " + base_.string() + " tries again)";
    }

    std::filesystem::path base_;
    // Borrowed: the descriptor belongs to the OutputPlace in replacePair, which outlives the
    // writer.
    int folder_;
    std::string name_;
    std::vector<PairFile> files_;
};

}  // namespace

std::optional<std::string> replacePair(const std::filesystem::path& base, const Bytes& data, const Bytes& text,
                                       const Say& say) {
    std::string error;
    const std::optional<OutputPlace> place = outputPlaceOf(withExtension(base, ".DAT"), error);
    if (!place) return error;
    const int folder = place->folder.get();
    const std::string name = base.filename().string();
    // Set up before the lock is asked for, so a signal ends the wait and not the process. Being
    // declared before lock, it is destroyed after it, and signals stay deferred until the lock
    // object is gone.
    const SignalsDeferred deferred;
    PairLock lock;
    const auto waiting = [&] { say(base.string() + ": waiting for another qdb that replaces " + bothNames(base)); };
    if (const int failed = lock.take(folder, name, waiting)) {
        if (termination::requested()) return PairWriter::stopped(base);
        return base.string() + ": cannot lock " + bothNames(base) + ": " + reason(failed) + "; nothing was written";
    }
    // Must come before PairWriter, whose first step removes the temporary files and old links of
    // an interrupted replacement.
    if (const std::string note = pairNote(base, repairPair(folder, name)); !note.empty()) say(note);
    return PairWriter(base, folder, data, text).replace();
}

std::string pairNote(const std::filesystem::path& base, const PairResult& result) {
    const std::string start = base.string() + ": a build was stopped while it replaced " + bothNames(base);
    const std::string why = (base.parent_path() / result.target).string() + ": " + reason(result.error);
    switch (result.outcome) {
        case PairOutcome::NONE: return "";
        case PairOutcome::COMPLETED: return start + "; its new files are now both in place";
        case PairOutcome::ROLLED_BACK: return start + "; the old files are back in place (" + why + ")";
        case PairOutcome::FAILED: break;
    }
    return start + ", and they cannot be made a pair again: " + why;
}

}  // namespace quorvan::qdb
