#pragma once
// The text file NAME.REF: fixed records of RECORD_SIZE bytes, numbered from 1, read by
// record number while the game is played. Texts are fetched on every use.

#include <array>
#include <cstdint>
#include <filesystem>

#include "database/FileFormat.h"
#include "support/Bytes.h"
#include "support/FileIdentity.h"
#include "support/Int16.h"

namespace quorvan {

using Record = std::array<std::uint8_t, RECORD_SIZE>;

class TextFile {
public:
    TextFile() = default;  // no file: every record reads as zeros
    // Opens path for reading by record, creating it empty when it does not
    // exist. Open failures are raised through openFailureNumber.
    static TextFile open(const std::filesystem::path& path);

    TextFile(TextFile&& other) noexcept;
    TextFile& operator=(TextFile&& other) noexcept;
    TextFile(const TextFile&) = delete;
    TextFile& operator=(const TextFile&) = delete;
    ~TextFile();

    bool isOpen() const noexcept { return fd_ >= 0; }
    std::optional<FileIdentity> identity() const { return identityOf(fd_); }
    void close() noexcept;

    // Record n (1-based); beyond the end of the file it reads as zero bytes,
    // record 0 or below is failure 63.
    Record record(std::int32_t n) const;
    DatabaseHeader header() const;  // the start of HEADER_RECORD
    // The text a pointer names: the records of its span, joined. Empty when
    // the span's extra is negative; failure 63 when its first record is 0 or
    // below and any record is to be read.
    Bytes text(Int16 pointer) const;
    // The same text into `into`, whose storage is reused: play fetches texts
    // every turn and keeps one buffer for them rather than making new strings.
    void readText(Int16 pointer, Bytes& into) const;

private:
    int fd_ = -1;
};

}  // namespace quorvan
