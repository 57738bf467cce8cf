#pragma once
// The PC character set: every byte's symbol, for back ends that show text.

#include <cstdint>
#include <string_view>

namespace quorvan {

// The Unicode symbol of a byte in code page 437. Bytes 1..31 and 127 have
// their graphic symbols; byte 0 and byte 255 show as a blank.
char32_t codePage437Symbol(std::uint8_t byte) noexcept;

// The same symbol encoded as UTF-8 (one to three bytes).
std::string_view codePage437Utf8(std::uint8_t byte) noexcept;

// A plain ASCII look-alike for displays that cannot show the symbols.
char codePage437Ascii(std::uint8_t byte) noexcept;

}  // namespace quorvan
