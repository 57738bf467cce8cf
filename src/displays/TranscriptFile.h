#pragma once
// The running text appended to a file while the game plays on its display
// (--transcript FILE): the very bytes the plain stream writes, held in memory
// while a turn prints and written through whenever the display is brought up
// to date (WriteThroughTerminal), so that a run killed at any moment has put
// in the file all that it had shown.

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "console/Transcript.h"

namespace quorvan {

class TranscriptFile : public TranscriptReader {
public:
    struct Opened {
        std::unique_ptr<TranscriptFile> file;
        std::string refusal;  // why path cannot take a transcript, when file is empty
    };

    // Opens path for appending, creating it when it does not exist. Refused
    // without being opened: a folder, a FIFO, device or socket (opening one
    // could block or act on the device), a link to nothing, and the names of
    // the game's own files (.DAT, .REF, .SAV), which the text would spoil.
    // Refused when opened: a missing folder, no permission.
    static Opened open(const std::filesystem::path& path);

    // Writes to descriptor, which it closes at the end; name is for messages.
    TranscriptFile(int descriptor, std::string name);
    ~TranscriptFile() override;
    TranscriptFile(const TranscriptFile&) = delete;
    TranscriptFile& operator=(const TranscriptFile&) = delete;

    // Writes what the transcript has received since the last time.
    void writeThrough();
    // Why the file lacks some of the transcript; empty while it has it all.
    const std::string& failure() const noexcept { return failure_; }

    void transcriptText(std::string_view bytes) override;
    void transcriptLineEnd() override;

private:
    int descriptor_;
    std::string name_;
    std::string pending_;
    std::string failure_;
};

}  // namespace quorvan
