#pragma once
// qdb's outputs, each written all or nothing: into a temporary file beside
// its target (support/ReplacementFile.h), which replaces the target only
// once it is complete and on the disk. The output's folder is looked up once
// and everything after goes through it. Only a regular file, or a name that
// nothing has, is ever replaced. Every failure is a sentence naming the file
// and the system's reason.

#include <sys/types.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "support/Bytes.h"
#include "support/Descriptor.h"
#include "support/FileIdentity.h"

namespace quorvan {
class ReplacementFile;
}

namespace quorvan::qdb {

class DescriptorStream;

// Where an output goes: its folder, opened once, and its name there.
struct OutputPlace {
    Descriptor folder;
    std::string name;
};
std::optional<OutputPlace> outputPlaceOf(const std::filesystem::path& path, std::string& error);

// Why name in folderFd (given as path) cannot be replaced (a directory, a
// device, a link to nothing), as "PATH: cannot replace: ..."; nothing when
// it can.
std::optional<std::string> refusalToReplace(int folderFd, const std::string& name, const std::filesystem::path& path);
// The mode of the file that replaces name: the old file's, or a new file's.
mode_t replacementMode(int folderFd, const std::string& name);

// An input of a command by the name it was given and the file it is.
struct NamedInput {
    std::string name;
    FileIdentity identity;
};
// "OUT: is IN itself, ..." when output names the same file as an input.
std::optional<std::string> outputOverInput(const std::filesystem::path& output, const std::vector<NamedInput>& inputs);

// One output that is written as it is made: start() makes its temporary
// file, stream() takes its contents, commit() puts it in place. Destroyed
// without a commit, it leaves the old file as it was.
class ReplacingOutput {
public:
    explicit ReplacingOutput(std::filesystem::path path);
    ~ReplacingOutput();
    ReplacingOutput(const ReplacingOutput&) = delete;
    ReplacingOutput& operator=(const ReplacingOutput&) = delete;

    // The reason nothing can be written, or nothing.
    std::optional<std::string> start();
    std::ostream& stream();
    // The reason the file was not replaced, or nothing once it is in place:
    // finish() (the contents on the disk), then place() (the rename).
    std::optional<std::string> commit();
    std::optional<std::string> finish();
    std::optional<std::string> place();
    // Where it goes, once started.
    int folder() const;
    const std::string& name() const;

private:
    std::filesystem::path path_;
    std::optional<OutputPlace> place_;
    std::unique_ptr<ReplacementFile> file_;
    std::unique_ptr<DescriptorStream> stream_;
};

// One file written whole by write (which returns false to give up).
struct Output {
    std::filesystem::path path;
    std::function<bool(std::ostream&)> write;
};

Output bytesOutput(std::filesystem::path path, const Bytes& bytes);

// Replaces output.path; the reason when nothing was replaced. The
// temporary files that killed writers of the same name left are removed
// first, those a live writer holds never.
std::optional<std::string> replaceFile(const Output& output);
// Replaces several files together: each is written whole before any is put
// in place, and when a later one cannot be placed the ones placed before it
// get their old files back, so that while qdb runs to its end either every
// file is new or none is. (Only the pair NAME.DAT and NAME.REF, which must
// never be mixed, is also made whole after a crash: files/PairOutput.h.)
std::optional<std::string> replaceFiles(const std::vector<Output>& outputs);

}  // namespace quorvan::qdb
