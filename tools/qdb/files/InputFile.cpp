/*
 * Reads a whole file into memory through one descriptor: the name is checked first, then the
 * opened file itself, and size, identity and contents all come from that descriptor. A failure
 * fills error and returns nothing. readFileBounded takes the same path and drops the identity.
 */
#include "files/InputFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "support/Descriptor.h"
#include "support/FileKind.h"

namespace quorvan::qdb {

std::optional<InputFile> readInputFile(const std::filesystem::path& path, std::uint64_t limit, bool truncate,
                                       std::string& error) {
    const std::string name = path.string();
    switch (fileKindOf(path)) {
        case FileKind::DANGLING_LINK: error = name + ": cannot open: a symbolic link to nothing"; return std::nullopt;
        case FileKind::OTHER: error = name + ": cannot open: not a regular file"; return std::nullopt;
        // A missing name goes on to the open below, whose failure supplies the system's reason.
        default: break;
    }
    // O_NONBLOCK keeps the open from hanging if the name has become a FIFO since the check above,
    // and O_NOCTTY keeps a terminal from becoming the controlling one. The fstat below then judges
    // what was really opened.
    const Descriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
    struct stat status {};
    if (!file.isOpen() || ::fstat(file.get(), &status) != 0) {
        error = name + ": cannot open: " + std::strerror(errno);
        return std::nullopt;
    }
    if (fileKindOf(status) != FileKind::REGULAR) {
        error = name + ": cannot open: not a regular file";
        return std::nullopt;
    }
    const auto size = static_cast<std::uint64_t>(status.st_size);
    if (size > limit && !truncate) {
        error = name + ": cannot read: larger than " + std::to_string(limit) + " bytes, which no adventure needs";
        return std::nullopt;
    }
    // With truncate, a 10-byte file under a limit of 4 gets a 4-byte buffer. Growth after the
    // fstat is not read.
    InputFile input{Bytes(static_cast<std::size_t>(std::min(size, limit)), '\0'), {status.st_dev, status.st_ino}};
    Bytes& bytes = input.bytes;
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t got = ::read(file.get(), bytes.data() + done, bytes.size() - done);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) {
            error = name + ": cannot read: " + std::strerror(errno);
            return std::nullopt;
        }
        if (got == 0) break;  // shrank while read
        done += static_cast<std::size_t>(got);
    }
    bytes.resize(done);
    return input;
}

std::optional<Bytes> readFileBounded(const std::filesystem::path& path, std::uint64_t limit, bool truncate,
                                     std::string& error) {
    std::optional<InputFile> input = readInputFile(path, limit, truncate, error);
    if (!input) return std::nullopt;
    return std::move(input->bytes);
}

}  // namespace quorvan::qdb
