#include "play/StatusLine.h"

#include <algorithm>
#include <string_view>

namespace quorvan {
namespace {

constexpr std::string_view EXIT_LETTERS = "NSEWUD";
constexpr std::string_view LOCATION_LABEL = "Location:";
constexpr std::string_view EXITS_FORMAT = " Exits: \\    \\";
constexpr int EXITS_LENGTH = 14;
constexpr std::string_view NUMBERS_FORMAT = "Load:##\\\\Moves:#### Score:###";
constexpr int NUMBERS_LITERALS = 5 + 2 + 6 + 7;  // "Load:", "% ", "Moves:", " Score:"
constexpr std::string_view SCORE_FORMAT = " Score:###";
constexpr int SCORE_LITERALS = 7;
constexpr int COMPACT_NAME_LENGTH = 16;

int digitCount(std::int32_t value) {
    std::int64_t magnitude = value < 0 ? -std::int64_t{value} : value;
    int digits = 1;
    while (magnitude >= 10) {
        magnitude /= 10;
        ++digits;
    }
    return digits;
}

// The name field cut so that the rest of the line still fits: the name is the
// one part of the line whose end is mostly padding.
std::string fittedName(std::string name, int length) {
    name.resize(static_cast<std::size_t>(std::max(length, 0)), ' ');
    return name;
}

}  // namespace

StatusLine::StatusLine(const World& world, Console& console) : world_(world), console_(console) {}

int StatusLine::formattedLength(std::int32_t value, int width) {
    const int needed = digitCount(value) + (value < 0 ? 1 : 0);
    return needed > width ? needed + 1 : width;
}

std::string StatusLine::exitLetters(int room) const {
    std::string letters;
    for (int d = 1; d <= 6; ++d) {
        if (world_.exit(room, d) != 0) letters.push_back(EXIT_LETTERS[static_cast<std::size_t>(d - 1)]);
    }
    return letters;
}

void StatusLine::draw() {
    const int room = world_.currentRoom;
    std::string name(world_.statusName(room));
    name.resize(NAME_LENGTH, ' ');
    const std::string exits = exitLetters(room);
    if (console_.width() >= FULL_WIDTH) {
        drawFull(name, exits);
    } else {
        drawCompact(name, exits);
    }
}

void StatusLine::drawFull(std::string name, const std::string& exits) {
    const std::int32_t load = world_.load;
    const std::int32_t moves = world_.counters[0];
    const std::int32_t score = world_.score;
    const int rest = static_cast<int>(LOCATION_LABEL.size()) + EXITS_LENGTH + NUMBERS_LITERALS +
                     formattedLength(load, 2) + formattedLength(moves, 4) + formattedLength(score, 3);
    name = fittedName(name, std::min(NAME_LENGTH, console_.width() - rest));
    console_.printText(std::string(LOCATION_LABEL) + name);
    console_.printFormatted(EXITS_FORMAT, {std::string_view(exits)});
    console_.printFormatted(NUMBERS_FORMAT, {load, std::string_view("%"), moves, score});
}

void StatusLine::drawCompact(std::string name, const std::string& exits) {
    const std::int32_t score = world_.score;
    const int rest = EXITS_LENGTH + SCORE_LITERALS + formattedLength(score, 3);
    name = fittedName(name, std::min(COMPACT_NAME_LENGTH, console_.width() - rest));
    console_.printText(name);
    console_.printFormatted(EXITS_FORMAT, {std::string_view(exits)});
    console_.printFormatted(SCORE_FORMAT, {score});
}

}  // namespace quorvan
