#pragma once
// The game's numeric state is signed 16-bit and wraps silently.

#include <cstdint>

namespace quorvan {

using Int16 = std::int16_t;

inline constexpr Int16 TRUE_VALUE = -1;
inline constexpr Int16 FALSE_VALUE = 0;

// Two's-complement wrap of any int into 16 bits.
constexpr Int16 wrap16(std::int32_t value) noexcept {
    return static_cast<Int16>(static_cast<std::uint16_t>(static_cast<std::uint32_t>(value) & 0xFFFFu));
}

// a + b with 16-bit wrap.
constexpr Int16 add16(Int16 a, std::int32_t b) noexcept { return wrap16(std::int32_t{a} + b); }

constexpr Int16 truth(bool value) noexcept { return value ? TRUE_VALUE : FALSE_VALUE; }

}  // namespace quorvan
