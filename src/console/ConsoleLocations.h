#pragma once
// Location numbers of the failures the console raises (the "line" of the
// error report). They are fixed: tests and players compare reports.

#include <cstdint>

namespace quorvan::consoleLocation {
inline constexpr std::int32_t LOCATE_ROW = 101;
inline constexpr std::int32_t LOCATE_COLUMN = 102;
inline constexpr std::int32_t SCREEN_WIDTH = 103;
inline constexpr std::int32_t COLOURS = 104;
inline constexpr std::int32_t FORMAT_VALUE = 105;
}  // namespace quorvan::consoleLocation
