#include "database/TextFile.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/types.h>
#include <unistd.h>

#include <utility>

#include "database/DatabaseLocations.h"
#include "support/FileErrors.h"
#include "support/OpenFile.h"
#include "support/RuntimeFailure.h"

namespace quorvan {
namespace {

namespace loc = databaseLocation;

// Reads size bytes from offset into out; whatever lies beyond the end of the
// file stays zero.
void readSpan(int fd, off_t offset, char* out, std::size_t size) {
    std::size_t done = 0;
    while (fd >= 0 && done < size) {
        const ssize_t got = ::pread(fd, out + done, size - done, offset + static_cast<off_t>(done));
        if (got < 0) {
            if (errno == EINTR) continue;
            raiseFailure(failure::PATH_FILE_ACCESS_ERROR, loc::TEXT_FILE_READ);
        }
        if (got == 0) break;
        done += static_cast<std::size_t>(got);
    }
}

off_t recordOffset(std::int32_t n) {
    return static_cast<off_t>(n - 1) * static_cast<off_t>(RECORD_SIZE);
}

}  // namespace

// The file is created empty when missing: a missing text file then gives a
// header of zeros, which the loader reports as a count mismatch.
TextFile TextFile::open(const std::filesystem::path& path) {
    const int fd = openInterruptibly(path, O_RDONLY | O_CREAT | O_CLOEXEC, 0666);
    if (fd < 0) raiseFailure(openFailureNumber(errno, path), loc::TEXT_FILE_OPEN);
    TextFile file;
    file.fd_ = fd;
    return file;
}

TextFile::TextFile(TextFile&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}

TextFile& TextFile::operator=(TextFile&& other) noexcept {
    if (this != &other) {
        close();
        fd_ = std::exchange(other.fd_, -1);
    }
    return *this;
}

TextFile::~TextFile() { close(); }

void TextFile::close() noexcept {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
}

Record TextFile::record(std::int32_t n) const {
    if (n <= 0) raiseFailure(failure::BAD_RECORD_NUMBER, loc::TEXT_FILE_RECORD);
    Record bytes{};
    readSpan(fd_, recordOffset(n), reinterpret_cast<char*>(bytes.data()), bytes.size());
    return bytes;
}

DatabaseHeader TextFile::header() const {
    const Record bytes = record(HEADER_RECORD);
    return decodeHeader(std::span<const std::uint8_t, HEADER_SIZE>(bytes.data(), HEADER_SIZE));
}

Bytes TextFile::text(Int16 pointer) const {
    Bytes bytes;
    readText(pointer, bytes);
    return bytes;
}

// The whole span is read at once; texts are fetched on every use, never kept.
void TextFile::readText(Int16 pointer, Bytes& into) const {
    const PointerSpan span = spanOf(pointer);
    into.clear();
    if (span.extra < 0) return;
    if (span.first <= 0) raiseFailure(failure::BAD_RECORD_NUMBER, loc::TEXT_FILE_TEXT);
    into.resize(RECORD_SIZE * static_cast<std::size_t>(span.extra + 1), '\0');
    readSpan(fd_, recordOffset(span.first), into.data(), into.size());
}

}  // namespace quorvan
