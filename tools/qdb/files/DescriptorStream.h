#pragma once
// An output stream onto a descriptor, written in pieces through writeAll, that
// keeps the first write error: a large output goes out as it is made instead of
// being held whole, and a full disk or a closed pipe is noticed and named.

#include <ostream>
#include <streambuf>
#include <vector>

namespace quorvan::qdb {

class DescriptorBuffer : public std::streambuf {
public:
    explicit DescriptorBuffer(int fd);
    // 0, or the errno of the first write that failed; nothing is written after it.
    int error() const noexcept { return error_; }

protected:
    int_type overflow(int_type c) override;
    int sync() override;

private:
    int fd_;
    std::vector<char> buffer_;
    int error_ = 0;
};

class DescriptorStream : public std::ostream {
public:
    explicit DescriptorStream(int fd) : std::ostream(nullptr), buffer_(fd) { rdbuf(&buffer_); }
    // Writes out what is held; then the errno of the first failed write, or 0.
    int finish() {
        flush();
        return buffer_.error();
    }

private:
    DescriptorBuffer buffer_;
};

}  // namespace quorvan::qdb
