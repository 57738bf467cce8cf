#pragma once
// Location numbers of the places in the database layer that raise a failure.
// Each raising place has its own number so that the error report tells them
// apart; the numbers are stable because tests compare screens.

#include <cstdint>

namespace quorvan::databaseLocation {

// World accessors.
inline constexpr std::int32_t WORLD_LOCATION = 201;
inline constexpr std::int32_t WORLD_SET_LOCATION = 202;
inline constexpr std::int32_t WORLD_HOME = 203;
inline constexpr std::int32_t WORLD_WEIGHT = 204;
inline constexpr std::int32_t WORLD_POINTS = 205;
inline constexpr std::int32_t WORLD_NAME = 206;
inline constexpr std::int32_t WORLD_EXIT = 207;
inline constexpr std::int32_t WORLD_HEADING_NAME = 208;
inline constexpr std::int32_t WORLD_STATUS_NAME = 209;
inline constexpr std::int32_t WORLD_OBJECT_TEXT = 210;
inline constexpr std::int32_t WORLD_ROOM_TEXT = 211;
inline constexpr std::int32_t WORLD_MESSAGE = 212;
inline constexpr std::int32_t WORLD_VISITED_OF = 213;
inline constexpr std::int32_t WORLD_SET_VISITED = 214;
inline constexpr std::int32_t WORLD_FLAG = 215;
inline constexpr std::int32_t WORLD_SET_FLAG = 216;
inline constexpr std::int32_t WORLD_ENTRY = 217;

// Text file.
inline constexpr std::int32_t TEXT_FILE_OPEN = 230;
inline constexpr std::int32_t TEXT_FILE_RECORD = 231;
inline constexpr std::int32_t TEXT_FILE_TEXT = 232;
inline constexpr std::int32_t TEXT_FILE_READ = 233;

// Data file.
inline constexpr std::int32_t DATA_FILE_OPEN = 250;
inline constexpr std::int32_t DATA_FILE_RAW = 251;
inline constexpr std::int32_t DATA_FILE_BYTE = 252;
inline constexpr std::int32_t DATA_FILE_TEXT_ITEM = 253;
inline constexpr std::int32_t DATA_FILE_NUMBER_ITEM = 254;
inline constexpr std::int32_t DATA_FILE_NUMBER_RANGE = 255;
inline constexpr std::int32_t DATA_FILE_READ = 256;
inline constexpr std::int32_t DATA_FILE_TOO_LARGE = 257;

// Loader.
inline constexpr std::int32_t LOADER_STARTING_LOAD = 300;
inline constexpr std::int32_t LOADER_SIZES = 301;

}  // namespace quorvan::databaseLocation
