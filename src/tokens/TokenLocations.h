#pragma once
// Location numbers of the places in the action language that raise a failure.
// Each raising place has its own number so that the error report tells them
// apart; the numbers are stable because tests compare screens.

#include <cstdint>

namespace quorvan::tokenLocation {

// The runner.
inline constexpr std::int32_t ARGUMENT_PAST_END = 601;
inline constexpr std::int32_t POSITION_WRAPPED = 602;

// Object, room and location arguments the adventure does not have.
inline constexpr std::int32_t OBJECT_ARGUMENT = 610;
inline constexpr std::int32_t NOUN_OBJECT = 611;
inline constexpr std::int32_t LOCATION_ARGUMENT = 612;
inline constexpr std::int32_t ROOM_ARGUMENT = 613;
inline constexpr std::int32_t DESTINATION_ROOM = 614;
inline constexpr std::int32_t PLAYER_ROOM = 615;

}  // namespace quorvan::tokenLocation

namespace quorvan::savedGameLocation {

inline constexpr std::int32_t SAVE_CREATE = 801;
inline constexpr std::int32_t SAVE_WRITE = 802;
inline constexpr std::int32_t SAVE_REPLACE = 803;
inline constexpr std::int32_t SAVE_REFUSED = 804;
inline constexpr std::int32_t SAVE_FILE_NAME = 805;
inline constexpr std::int32_t SAVE_OVER_ADVENTURE = 806;
inline constexpr std::int32_t SAVE_NOT_A_FILE = 807;
inline constexpr std::int32_t SAVE_LOOK_UP = 808;
inline constexpr std::int32_t RESTORE_LOCATION = 810;
inline constexpr std::int32_t RESTORE_NOT_A_FILE = 811;
inline constexpr std::int32_t RESTORE_ROOM = 812;
inline constexpr std::int32_t RESTORE_VISITED = 813;
inline constexpr std::int32_t RESTORE_END_MARK = 814;
inline constexpr std::int32_t RESTORE_LOOK_UP = 815;
inline constexpr std::int32_t RESTORE_OPEN = 816;

}  // namespace quorvan::savedGameLocation
