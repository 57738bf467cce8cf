#pragma once
// Location numbers of the places in the play layer that raise a failure. Each
// raising place has its own number so that the error report tells them apart;
// the numbers are stable because tests compare screens.

#include <cstdint>

namespace quorvan::playLocation {

// An exit byte that names no room of the adventure.
inline constexpr std::int32_t GO_EXIT_NOT_A_ROOM = 400;
// A noun's object number that names no object of the adventure.
inline constexpr std::int32_t TAKE_NOT_AN_OBJECT = 410;
inline constexpr std::int32_t DROP_NOT_AN_OBJECT = 411;
// A game put back at the command prompt that is larger than any save file.
inline constexpr std::int32_t SNAPSHOT_TOO_LARGE = 420;

}  // namespace quorvan::playLocation
