#pragma once
// A room map in Graphviz's DOT language: a box for each room (the start
// drawn double, with an arrow from "start"), an arrow for each exit, one
// with a head at either end where a way leads back, dashed where none does;
// dotted arrows for the programs that move the player; and the rooms that
// only programs lead to, and those nothing leads to, each in a frame of
// their own.

#include <string>

#include "map/RoomMap.h"
#include "view/ViewNames.h"

namespace quorvan::qdb {

std::string dotGraph(const RoomMap& map, const ViewNames& names, const std::string& title);

}  // namespace quorvan::qdb
