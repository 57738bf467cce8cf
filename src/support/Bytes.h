#pragma once
// Byte strings: one byte per character, shown in code page 437. std::string
// holds them; byteAt reads a byte as 0..255 without sign trouble.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace quorvan {

using Bytes = std::string;

// Byte at 0-based index i of s as 0..255. The caller has checked i < s.size().
inline std::uint8_t byteAt(std::string_view s, std::size_t i) noexcept {
    return static_cast<std::uint8_t>(s[i]);
}

inline char toChar(std::uint8_t byte) noexcept { return static_cast<char>(byte); }

}  // namespace quorvan
