/*
 * Collects output in a 64 KiB buffer and passes it to writeAll whenever the buffer fills or is
 * flushed.
 */
#include "files/DescriptorStream.h"

#include <string_view>

#include "support/WriteAll.h"

namespace quorvan::qdb {

DescriptorBuffer::DescriptorBuffer(int fd) : fd_(fd), buffer_(64 * 1024) {
    setp(buffer_.data(), buffer_.data() + buffer_.size());
}

DescriptorBuffer::int_type DescriptorBuffer::overflow(int_type c) {
    // The sync empties the buffer, which makes room for the character stored below.
    if (sync() != 0) return traits_type::eof();
    if (!traits_type::eq_int_type(c, traits_type::eof())) {
        *pptr() = traits_type::to_char_type(c);
        pbump(1);
    }
    return traits_type::not_eof(c);
}

int DescriptorBuffer::sync() {
    const auto size = static_cast<std::size_t>(pptr() - pbase());
    if (error_ == 0) error_ = writeAll(fd_, std::string_view(pbase(), size));
    // The buffer is emptied after a failure too, so what it held is dropped.
    setp(buffer_.data(), buffer_.data() + buffer_.size());
    return error_ == 0 ? 0 : -1;
}

}  // namespace quorvan::qdb
