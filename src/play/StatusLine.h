#pragma once
// The one-row status line on row 25: the room's name and exits, the load, the
// move counter and the score. On 80 columns it is the full 78-character line;
// on a narrower screen a compact line of the name, the exits and the score.
// Either way it never runs past the last column, which would scroll the text
// area: when overflowing numbers need more room, the name gives it up.

#include <array>
#include <cstdint>
#include <string>

#include "console/Console.h"
#include "database/World.h"

namespace quorvan {

class StatusLine {
public:
    static constexpr int FULL_WIDTH = 80;
    static constexpr int NAME_LENGTH = static_cast<int>(ROOM_NAME_LENGTH);

    StatusLine(const World& world, Console& console);

    // Draws the line on row 25 with the cursor hidden, then puts the cursor
    // back where it was and shows it.
    void show();

    // The exit letters of a room, in the order N S E W U D.
    std::string exitLetters(int room) const;
    // How many characters a formatted number takes in a field of width
    // places: the field, or the overflow form ("%" and the full number).
    static int formattedLength(std::int32_t value, int width);

private:
    struct Fields {
        std::array<char, NAME_LENGTH> name;  // the whole name field, blanks after a short entry
        std::string exits;                   // at most six letters: never on the heap
        std::int32_t load, moves, score;
    };

    Fields fields() const;
    void drawFull(const Fields& fields);
    void drawCompact(const Fields& fields);

    const World& world_;
    Console& console_;
};

}  // namespace quorvan
