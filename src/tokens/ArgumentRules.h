#pragma once
// Which argument bytes name something the adventure has. The runner raises
// failure 5 when a token looks up a number outside these ranges; qdb's
// checker reports the same numbers to the author before the game is played.

#include <cstdint>

#include "database/FileFormat.h"
#include "tokens/TokenTable.h"

namespace quorvan {

// The end marks' positions and the message count, as the header gives them.
struct AdventureEnds {
    int objectEnd = 0;
    int roomEnd = 0;
    int messageCount = 0;
};

constexpr bool isRealObject(int n, int objectEnd) noexcept { return n >= 1 && n < objectEnd; }
constexpr bool isRealRoom(int r, int roomEnd) noexcept { return r >= 1 && r < roomEnd; }
// A location byte: nowhere, carried, or a real room.
constexpr bool isLocation(int l, int roomEnd) noexcept { return l == 0 || l == CARRIED || isRealRoom(l, roomEnd); }
// Messages 1..messageCount are the adventure's. The runner prints whatever
// pointer stands at another number's place, so only the author is told.
constexpr bool isRealMessage(int m, int messageCount) noexcept { return m >= 1 && m <= messageCount; }

// Whether byte names an entry of its kind that the adventure has; counters,
// flags, numbers, signed values and ignored bytes take any byte.
constexpr bool argumentExists(ArgKind kind, std::uint8_t byte, const AdventureEnds& ends) noexcept {
    switch (kind) {
        case ArgKind::OBJECT: return isRealObject(byte, ends.objectEnd);
        case ArgKind::ROOM: return isRealRoom(byte, ends.roomEnd);
        case ArgKind::LOCATION: return isLocation(byte, ends.roomEnd);
        case ArgKind::MESSAGE: return isRealMessage(byte, ends.messageCount);
        case ArgKind::COUNTER:
        case ArgKind::FLAG:
        case ArgKind::NUMBER:
        case ArgKind::SIGNED:
        case ArgKind::IGNORED: return true;
    }
    return true;
}

}  // namespace quorvan
