#pragma once
// The whole content of a file open on a descriptor, read without moving its
// offset (the stream under test goes on writing at its end).

#include <unistd.h>

#include <string>

namespace quorvan::testing {

inline std::string descriptorText(int descriptor) {
    std::string text;
    char buffer[4096];
    ssize_t n;
    for (off_t at = 0; (n = pread(descriptor, buffer, sizeof buffer, at)) > 0; at += n) {
        text.append(buffer, static_cast<std::size_t>(n));
    }
    return text;
}

}  // namespace quorvan::testing
