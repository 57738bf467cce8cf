#include "database/DataFile.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <utility>

#include "database/DatabaseLocations.h"
#include "database/FileFormat.h"
#include "support/FileErrors.h"
#include "support/OpenFile.h"
#include "support/RuntimeFailure.h"
#include "support/Termination.h"

namespace quorvan {
namespace {

namespace loc = databaseLocation;

// Small enough that loading touches few fresh pages, large enough that a data
// file takes a handful of reads.
constexpr std::size_t BUFFER_SIZE = 16 * 1024;
constexpr char CR = ITEM_CR;
constexpr char LF = ITEM_LF;

Int16 checkedNumber(const NumberValue& number) {
    if (!number.inRange()) raiseFailure(failure::OVERFLOW, loc::DATA_FILE_NUMBER_RANGE);
    return static_cast<Int16>(number.value());
}

}  // namespace

DataFile DataFile::open(const std::filesystem::path& path, std::uint64_t sizeLimit) {
    const int fd = openInterruptibly(path, O_RDONLY | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) raiseFailure(openFailureNumber(errno, path), loc::DATA_FILE_OPEN);
    return adopt(fd, sizeLimit);
}

DataFile DataFile::adopt(int fd, std::uint64_t sizeLimit) {
    DataFile file;
    file.fd_ = fd;
    // A directory opens for reading but is no data file: refuse it here rather
    // than at the first read, and a file too large for its kind before reading.
    struct stat status {};
    if (::fstat(fd, &status) == 0) {
        if (S_ISDIR(status.st_mode)) raiseFailure(failure::BAD_FILE_NAME, loc::DATA_FILE_OPEN);
        if (S_ISREG(status.st_mode) && static_cast<std::uint64_t>(status.st_size) > sizeLimit) {
            raiseFailure(failure::BAD_FILE_NAME, loc::DATA_FILE_TOO_LARGE);
        }
    }
    file.buffer_.resize(BUFFER_SIZE);
    file.unread_ = sizeLimit;
    return file;
}

DataFile DataFile::fromBytes(Bytes bytes) {
    DataFile file;
    file.buffer_.assign(bytes.begin(), bytes.end());
    file.filled_ = file.buffer_.size();
    return file;
}

DataFile::DataFile(DataFile&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)),
      buffer_(std::move(other.buffer_)),
      position_(std::exchange(other.position_, 0)),
      filled_(std::exchange(other.filled_, 0)),
      ended_(std::exchange(other.ended_, true)),
      unread_(std::exchange(other.unread_, 0)) {}

DataFile& DataFile::operator=(DataFile&& other) noexcept {
    if (this != &other) {
        close();
        fd_ = std::exchange(other.fd_, -1);
        buffer_ = std::move(other.buffer_);
        position_ = std::exchange(other.position_, 0);
        filled_ = std::exchange(other.filled_, 0);
        ended_ = std::exchange(other.ended_, true);
        unread_ = std::exchange(other.unread_, 0);
    }
    return *this;
}

DataFile::~DataFile() { close(); }

// After closing, every read meets the end of the file.
void DataFile::close() noexcept {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    buffer_.clear();
    position_ = 0;
    filled_ = 0;
    ended_ = true;
}

// Each read is a point where a signal's request to end the run is honoured,
// and a read that a signal interrupts is one too.
bool DataFile::refill() {
    if (fd_ < 0) return false;
    for (;;) {
        termination::endRunIfRequested();
        const ssize_t got = ::read(fd_, buffer_.data(), buffer_.size());
        if (got < 0) {
            if (errno == EINTR) continue;
            raiseFailure(failure::PATH_FILE_ACCESS_ERROR, loc::DATA_FILE_READ);
        }
        if (got == 0) return false;
        if (static_cast<std::uint64_t>(got) > unread_) raiseFailure(failure::BAD_FILE_NAME, loc::DATA_FILE_TOO_LARGE);
        unread_ -= static_cast<std::uint64_t>(got);
        position_ = 0;
        filled_ = static_cast<std::size_t>(got);
        return true;
    }
}

int DataFile::peek() {
    if (ended_) return STREAM_END;
    if (position_ == filled_ && !refill()) {
        ended_ = true;
        return STREAM_END;
    }
    const int byte = static_cast<unsigned char>(buffer_[position_]);
    if (byte == END_OF_TEXT) {
        ended_ = true;
        return STREAM_END;
    }
    return byte;
}

// Takes whole runs of the buffer at a time, up to a byte 26 or the count.
Bytes DataFile::readRaw(std::size_t count) {
    Bytes bytes;
    bytes.reserve(count);
    while (bytes.size() < count) {
        if (peek() == STREAM_END) raiseFailure(failure::INPUT_PAST_END, loc::DATA_FILE_RAW);
        const char* run = buffer_.data() + position_;
        const std::size_t available = std::min(filled_ - position_, count - bytes.size());
        const void* endOfText = std::memchr(run, END_OF_TEXT, available);
        const std::size_t taken =
            endOfText == nullptr ? available : static_cast<std::size_t>(static_cast<const char*>(endOfText) - run);
        bytes.append(run, taken);
        position_ += taken;
    }
    return bytes;
}

std::uint8_t DataFile::readByte() {
    const int byte = peek();
    if (byte == STREAM_END) raiseFailure(failure::INPUT_PAST_END, loc::DATA_FILE_BYTE);
    advance();
    return static_cast<std::uint8_t>(byte);
}

Bytes DataFile::readTextItem() {
    std::optional<Bytes> item = ItemReader(*this).textItem();
    if (!item) raiseFailure(failure::INPUT_PAST_END, loc::DATA_FILE_TEXT_ITEM);
    return std::move(*item);
}

Int16 DataFile::readNumberItem() {
    Int16 value = 0;
    if (lineNumberItems(std::span<Int16>(&value, 1)) == 1) return value;
    const std::optional<NumberItem> item = ItemReader(*this).numberItem();
    if (!item) raiseFailure(failure::INPUT_PAST_END, loc::DATA_FILE_NUMBER_ITEM);
    return checkedNumber(item->number);
}

void DataFile::readNumberItems(std::span<Int16> values) {
    for (std::size_t done = 0; done < values.size();) {
        done += lineNumberItems(values.subspan(done));
        if (done < values.size()) values[done++] = readNumberItem();
    }
}

// qdb writes the pointer section one number to a line: digits, then CR LF.
// Items of that form are read here straight from the buffer, which is most of
// loading. Reading stops before the first item of any other form (a sign,
// blanks, a comma, more digits) or too near the buffer's end, and
// readNumberItem reads that one byte by byte from the same place.
std::size_t DataFile::lineNumberItems(std::span<Int16> values) {
    constexpr std::size_t MAX_DIGITS = 6;
    constexpr std::size_t LONGEST = MAX_DIGITS + 2;  // with the CR LF
    if (ended_ || filled_ - position_ < LONGEST) return 0;
    const char* const data = buffer_.data();
    const char* const last = data + filled_ - LONGEST;  // items are read here from no later place
    const char* item = data + position_;
    Int16* out = values.data();
    Int16* const outEnd = out + values.size();
    for (; out != outEnd && item <= last; ++out) {
        if (item[0] == '0' && item[1] == CR && item[2] == LF) {
            *out = 0;  // most of an action table: entries without a program
            item += 3;
            continue;
        }
        std::size_t length = 0;
        std::int32_t value = 0;
        for (; length < MAX_DIGITS && item[length] >= '0' && item[length] <= '9'; ++length) {
            value = value * 10 + (item[length] - '0');
        }
        if (length == 0 || item[length] != CR || item[length + 1] != LF) break;
        item += length + 2;
        if (value > 32767) {
            position_ = static_cast<std::size_t>(item - data);  // the overflow follows the item
            raiseFailure(failure::OVERFLOW, loc::DATA_FILE_NUMBER_RANGE);
        }
        *out = static_cast<Int16>(value);
    }
    position_ = static_cast<std::size_t>(item - data);
    return static_cast<std::size_t>(out - values.data());
}

}  // namespace quorvan
