#pragma once
// A file read forward as a text stream in which byte 26 marks the end: the data
// file NAME.DAT, and save files when a game is restored. Reading byte 26 or past
// the end is failure 62.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>
#include <vector>

#include "database/ItemSyntax.h"
#include "support/Bytes.h"
#include "support/FileIdentity.h"
#include "support/Int16.h"

namespace quorvan {

class DataFile {
public:
    // No data file an adventure can play is near this size: the vocabulary,
    // 255 object and 255 room records, 254 auto actions of the 32,768 bytes a
    // program can reach and 33,532 text pointers come to under 9 MB, which
    // leaves more than 55 MB for the introduction. A larger file (a huge
    // sparse file, a link to an endless device) would only keep the load busy.
    static constexpr std::uint64_t SIZE_LIMIT = 64ull << 20;

    // Opens path for sequential reading; failures 53, 76, 64 and the others of
    // openFailureNumber are raised, and 64 for a directory or a regular file
    // larger than sizeLimit. Reading past sizeLimit bytes (a FIFO or device
    // that never ends) is failure 64 too. A signal that asks the run to end
    // ends it in a blocked open or read and between reads (ProgramEnd).
    static DataFile open(const std::filesystem::path& path, std::uint64_t sizeLimit = SIZE_LIMIT);
    // The same over a descriptor opened already (and now owned by the file).
    static DataFile adopt(int fd, std::uint64_t sizeLimit = SIZE_LIMIT);
    // A stream over bytes held in memory (tests, save files read whole).
    static DataFile fromBytes(Bytes bytes);

    DataFile(DataFile&&) noexcept;
    DataFile& operator=(DataFile&&) noexcept;
    DataFile(const DataFile&) = delete;
    DataFile& operator=(const DataFile&) = delete;
    ~DataFile();

    void close() noexcept;
    // The file it reads; nullopt for bytes in memory or once closed.
    std::optional<FileIdentity> identity() const { return identityOf(fd_); }

    Bytes readRaw(std::size_t count);  // exactly count bytes, or failure 62
    std::uint8_t readByte();
    Bytes readTextItem();     // the text item syntax (quotes, commas, CR LF, zero bytes)
    Int16 readNumberItem();   // the number item syntax; failure 6 outside -32768..32767
    void readNumberItems(std::span<Int16> values);  // values.size() number items in a row

private:
    friend class ItemReader<DataFile>;
    DataFile() = default;

    // The next byte without taking it, or STREAM_END at the end of the file or
    // at a byte 26 (after which the stream stays ended).
    int peek();
    void advance() noexcept { ++position_; }
    bool refill();
    // Reads number items while they have the form qdb writes; returns how many.
    std::size_t lineNumberItems(std::span<Int16> values);

    int fd_ = -1;
    std::vector<char> buffer_;
    std::size_t position_ = 0;
    std::size_t filled_ = 0;
    bool ended_ = false;
    std::uint64_t unread_ = 0;  // bytes the size limit still allows from the file
};

}  // namespace quorvan
