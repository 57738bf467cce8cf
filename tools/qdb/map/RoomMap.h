#pragma once
// The rooms of a database and the ways between them: its exits, paired where
// a way leads back, and the programs that move the player (go-to and
// go-to-object), with the rooms each can be reached by from the start.

#include <set>
#include <string>
#include <vector>

#include "image/Image.h"
#include "view/ViewNames.h"
#include "view/Vocabulary.h"

namespace quorvan::qdb {

inline constexpr const char* DIRECTIONS[EXIT_COUNT] = {"n", "s", "e", "w", "u", "d"};

struct Exit {
    int from = 0;
    int to = 0;
    int direction = 0;  // 0..5, north to down
};

// An exit and the one that leads back (back.from == way.to).
struct Passage {
    Exit way;
    Exit back;
};

// A program that puts the player in a room: from the room its clause tests
// (in-room) before the move, or from anywhere (0).
struct ProgramMove {
    std::string program;  // "unlock door", "auto 2 drift"
    int from = 0;
    int to = 0;
    std::string object;  // go-to-object: the object the player is moved to
};

struct RoomMap {
    int start = 0;
    std::vector<int> rooms;  // the real rooms, the filler left out
    std::vector<Passage> passages;
    std::vector<Exit> oneWay;       // no exit leads back
    std::vector<Exit> missing;      // to a room that does not exist
    std::vector<ProgramMove> moves;  // but those that repeat an exit
    std::set<int> byExits;           // reached from the start through exits alone
    std::set<int> byPrograms;        // reached only with a program's help
};

RoomMap mapRooms(const Image& image, const Vocabulary& vocabulary, const ViewNames& names);

}  // namespace quorvan::qdb
