/*
 * Draws the status line from a set of values read from the World in one go. show saves the cursor,
 * picks the full or compact layout by the console's width, and puts the cursor back. Each layout
 * first adds up what its labels and numbers will take, then cuts the name to what is left, so the
 * length constants must match the format strings.
 */
#include "play/StatusLine.h"

#include <algorithm>
#include <string_view>

namespace quorvan {
namespace {

constexpr std::string_view EXIT_LETTERS = "NSEWUD";
constexpr std::string_view LOCATION_LABEL = "Location:";
constexpr std::string_view EXITS_FORMAT = " Exits: \\    \\";
// Eight characters of " Exits: " and a six-place field, counted from one backslash to the other.
constexpr int EXITS_LENGTH = 14;
constexpr std::string_view NUMBERS_FORMAT = "Load:##\\\\Moves:#### Score:###";
constexpr int NUMBERS_LITERALS = 5 + 2 + 6 + 7;  // "Load:", "% ", "Moves:", " Score:"
constexpr std::string_view SCORE_FORMAT = " Score:###";
constexpr int SCORE_LITERALS = 7;
constexpr int COMPACT_NAME_LENGTH = 16;

int digitCount(std::int32_t value) {
    // Widened before the sign changes, because the lowest 32-bit value has no positive counterpart
    // in 32 bits.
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
std::string_view fittedName(const std::array<char, StatusLine::NAME_LENGTH>& name, int length) {
    // The clamp to 0 matters when the numbers leave no room: a negative length would become a huge
    // size.
    return std::string_view(name.data(), static_cast<std::size_t>(std::clamp(length, 0, StatusLine::NAME_LENGTH)));
}

}  // namespace

StatusLine::StatusLine(const World& world, Console& console) : world_(world), console_(console) {}

int StatusLine::formattedLength(std::int32_t value, int width) {
    // The minus sign takes a place: -12 in two places needs three, so it prints as "%-12" and
    // takes four.
    const int needed = digitCount(value) + (value < 0 ? 1 : 0);
    return needed > width ? needed + 1 : width;
}

std::string StatusLine::exitLetters(int room) const {
    std::string letters;
    for (int d = 1; d <= EXIT_COUNT; ++d) {
        // Directions count from 1, the letters from 0.
        if (world_.exit(room, d) != 0) letters.push_back(EXIT_LETTERS[static_cast<std::size_t>(d - 1)]);
    }
    return letters;
}

// Everything is read before the cursor moves: a room the adventure lacks
// fails here and leaves the cursor where the running text stands.
StatusLine::Fields StatusLine::fields() const {
    const int room = world_.currentRoom;
    Fields fields{{}, exitLetters(room), world_.load, world_.moveCounter(), world_.score};
    const std::string_view name = world_.statusName(room);
    fields.name.fill(' ');
    // A name longer than the field is cut; a shorter one keeps the blanks filled in above.
    std::copy_n(name.begin(), std::min(name.size(), fields.name.size()), fields.name.begin());
    return fields;
}

void StatusLine::show() {
    const Fields values = fields();
    const int row = console_.cursorRow();
    const int column = console_.cursorColumn();
    console_.locate(25, 1, false);
    if (console_.width() >= FULL_WIDTH) {
        drawFull(values);
    } else {
        drawCompact(values);
    }
    console_.locate(row, column, true);
}

void StatusLine::drawFull(const Fields& f) {
    // With load 7, 12345 moves and score 50 this is 9 + 14 + 20 + 2 + 6 + 3 = 54, so on 80 columns
    // the name may take 26.
    const int rest = static_cast<int>(LOCATION_LABEL.size()) + EXITS_LENGTH + NUMBERS_LITERALS +
                     formattedLength(f.load, 2) + formattedLength(f.moves, 4) + formattedLength(f.score, 3);
    const std::string_view name = fittedName(f.name, console_.width() - rest);
    // Label and name are one item.
    std::array<char, LOCATION_LABEL.size() + NAME_LENGTH> item{};
    std::copy(LOCATION_LABEL.begin(), LOCATION_LABEL.end(), item.begin());
    std::copy(name.begin(), name.end(), item.begin() + LOCATION_LABEL.size());
    console_.printText(std::string_view(item.data(), LOCATION_LABEL.size() + name.size()));
    console_.printFormatted(EXITS_FORMAT, {std::string_view(f.exits)});
    console_.printFormatted(NUMBERS_FORMAT, {f.load, std::string_view("%"), f.moves, f.score});
}

void StatusLine::drawCompact(const Fields& f) {
    // Normally 14 + 7 + 3 = 24, which leaves exactly 16 for the name on 40 columns. A score of
    // 1234 takes five places and cuts the name to 14.
    const int rest = EXITS_LENGTH + SCORE_LITERALS + formattedLength(f.score, 3);
    console_.printText(fittedName(f.name, std::min(COMPACT_NAME_LENGTH, console_.width() - rest)));
    console_.printFormatted(EXITS_FORMAT, {std::string_view(f.exits)});
    console_.printFormatted(SCORE_FORMAT, {f.score});
}

}  // namespace quorvan
