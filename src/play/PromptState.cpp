/*
 * Copies the complete state at a command prompt out of the running game and back, and turns the
 * part a save lacks into text and back. Capture and put-back work on live objects; promptRestText
 * and readPromptState work only on a PromptState, so a text that is refused leaves the running
 * game as it was. Writer and reader depend on the same line names, line order and cell layout, so
 * a change to one needs the matching change in the other and a new FORM line.
 */
#include "play/PromptState.h"

#include <array>
#include <charconv>
#include <cstddef>
#include <cstdint>
#include <string>

#include "database/DataFile.h"
#include "play/PlayLocations.h"
#include "support/RuntimeFailure.h"

namespace quorvan {

namespace {

constexpr std::string_view FORM = "quorvan prompt state 1";
constexpr char HEX[] = "0123456789abcdef";
constexpr int MAX_FOREGROUND = 31;  // the console's own bounds for its colours
constexpr int MAX_BACKGROUND = 15;

// Being noreturn, it lets hexDigit end without a return value and lets the readers go on as if
// each check had passed.
[[noreturn]] void damaged() { raiseFailure(failure::ILLEGAL_FUNCTION_CALL, playLocation::PROMPT_STATE_DAMAGED); }

void appendField(Bytes& text, std::string_view name, std::initializer_list<std::int64_t> values) {
    text += name;
    for (const std::int64_t value : values) {
        text += ' ';
        text += std::to_string(value);
    }
    text += '\n';
}

void appendHex(Bytes& text, std::uint8_t byte) {
    text += HEX[byte >> 4];
    text += HEX[byte & 0xF];
}

// The rest text line by line; each read takes one line or fails as damaged.
class RestReader {
public:
    // Keeps only a view, so the text must outlive the reader and the lines taken from it.
    explicit RestReader(std::string_view text) : text_(text) {}

    std::string_view line() {
        const std::size_t end = text_.find('\n', at_);
        // The last line needs its newline too, so a text cut off anywhere inside a line is
        // refused.
        if (end == std::string_view::npos) damaged();
        const std::string_view found = text_.substr(at_, end - at_);
        at_ = end + 1;
        return found;
    }

    // A line of name and count numbers, each in [low, high].
    template <std::size_t COUNT>
    std::array<std::int64_t, COUNT> numbers(std::string_view name, std::int64_t low, std::int64_t high) {
        std::string_view rest = line();
        if (!rest.starts_with(name)) damaged();
        rest.remove_prefix(name.size());
        std::array<std::int64_t, COUNT> values{};
        for (std::int64_t& value : values) {
            // The blank demanded here also ends the name: "healthy 3" starts with "health" but
            // fails on the "y".
            if (rest.empty() || rest.front() != ' ') damaged();
            rest.remove_prefix(1);
            const auto [end, error] = std::from_chars(rest.data(), rest.data() + rest.size(), value);
            // from_chars takes a minus sign but no plus sign or leading blank, and reports a
            // number too large for 64 bits as an error, so the range test sees only real values.
            if (error != std::errc{} || end == rest.data() || value < low || value > high) damaged();
            rest.remove_prefix(static_cast<std::size_t>(end - rest.data()));
        }
        // More numbers than COUNT, or a trailing blank, are refused here.
        if (!rest.empty()) damaged();
        return values;
    }

    bool atEnd() const { return at_ == text_.size(); }

private:
    std::string_view text_;
    std::size_t at_ = 0;
};

int hexDigit(char c) {
    // Only the lower-case digits that appendHex writes are taken. The byte 178 is written "b2" and
    // read back as 11 * 16 + 2.
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    damaged();
}

std::uint8_t hexByte(std::string_view two) {
    return static_cast<std::uint8_t>(hexDigit(two[0]) * 16 + hexDigit(two[1]));
}

void readRow(std::string_view text, std::array<Cell, Screen::MAX_WIDTH>& cells, int width) {
    // The length is checked first, so every substr below yields two characters: 480 digits for 80
    // columns, 240 for 40. Cells right of the width keep their default.
    if (text.size() != static_cast<std::size_t>(width) * 6) damaged();
    for (std::size_t c = 0; c < static_cast<std::size_t>(width); ++c) {
        Cell& cell = cells[c];
        cell.byte = hexByte(text.substr(c * 6, 2));
        cell.foreground = hexByte(text.substr(c * 6 + 2, 2));
        cell.background = hexByte(text.substr(c * 6 + 4, 2));
        if (cell.foreground > MAX_FOREGROUND || cell.background > MAX_BACKGROUND) damaged();
    }
}

}  // namespace

AdventureCounts adventureCounts(const World& world) {
    return {world.objectEnd(), world.roomEnd(), world.messageCount(), world.autoActionEnd(),
            world.actionEntryCount(), world.nounsPerVerb()};
}

void capturePromptState(PromptState& into, const World& world, const Console& console, ProgramRunner& runner) {
    into.adventure = adventureCounts(world);
    // Fills the game inside the caller's object, so one PromptState can be captured into
    // repeatedly.
    captureSavedGame(world, into.game);
    into.health = world.health;
    into.lastDescribedRoom = world.lastDescribedRoom;
    into.randomState = runner.randomGenerator().state();
    into.console = console.state();
}

void putBackPromptState(const PromptState& state, World& world, Console& console, ProgramRunner& runner) {
    // This step comes first because it can fail: a refused game then leaves health, the random
    // generator and the screen untouched too.
    restoreSavedGame(world, state.game);
    world.health = state.health;
    world.lastDescribedRoom = state.lastDescribedRoom;
    runner.randomGenerator().restore(state.randomState);
    console.restore(state.console);
}

SavedGame savedGameFromText(std::string_view saveText, int objectEnd) {
    // As a save file larger than the limit is refused before it is read.
    if (saveText.size() > SAVE_FILE_SIZE_LIMIT) raiseFailure(failure::BAD_FILE_NAME, playLocation::SNAPSHOT_TOO_LARGE);
    DataFile file = DataFile::fromBytes(Bytes(saveText));
    return readSavedGame(file, objectEnd);
}

Bytes promptRestText(const PromptState& state) {
    const Screen& screen = state.console.screen;
    Bytes text;
    // An estimate that avoids regrowing: six digits per cell and a newline per row, with 100
    // characters for the named lines. A longer text would still be correct.
    text.reserve(FORM.size() + 100 + Screen::ROWS * (static_cast<std::size_t>(screen.width) * 6 + 1));
    text += FORM;
    text += '\n';
    const AdventureCounts& a = state.adventure;
    appendField(text, "adventure", {a[0], a[1], a[2], a[3], a[4], a[5]});
    appendField(text, "health", {state.health});
    appendField(text, "described", {state.lastDescribedRoom});
    appendField(text, "random", {state.randomState});
    appendField(text, "screen", {screen.width, screen.row, screen.column, screen.cursorVisible ? 1 : 0});
    appendField(text, "colours", {state.console.foreground, state.console.background});
    // Only the columns in use are written; the reader learns their number from the screen line,
    // which therefore comes before the rows.
    for (const auto& row : screen.cells) {
        for (std::size_t c = 0; c < static_cast<std::size_t>(screen.width); ++c) {
            appendHex(text, row[c].byte);
            appendHex(text, row[c].foreground);
            appendHex(text, row[c].background);
        }
        text += '\n';
    }
    return text;
}

PromptState readPromptState(std::string_view saveText, std::string_view restText, const World& world) {
    PromptState state;
    RestReader rest(restText);
    if (rest.line() != FORM) damaged();
    const auto counts = rest.numbers<6>("adventure", INT16_MIN, INT16_MAX);
    for (std::size_t i = 0; i < counts.size(); ++i) state.adventure[i] = static_cast<Int16>(counts[i]);
    // Compared before the rest is read, so a text from another adventure gets its own failure
    // location even if later lines are damaged as well.
    if (state.adventure != adventureCounts(world)) {
        raiseFailure(failure::ILLEGAL_FUNCTION_CALL, playLocation::PROMPT_STATE_OTHER_ADVENTURE);
    }
    state.health = static_cast<Int16>(rest.numbers<1>("health", INT16_MIN, INT16_MAX)[0]);
    state.lastDescribedRoom = static_cast<Int16>(rest.numbers<1>("described", INT16_MIN, INT16_MAX)[0]);
    state.randomState =
        static_cast<std::uint32_t>(rest.numbers<1>("random", 0, RandomGenerator::MODULUS - 1)[0]);
    // One range serves all four numbers, wide enough for the largest, the column; the tests below
    // narrow each one.
    const auto [width, row, column, visible] = rest.numbers<4>("screen", 0, Screen::MAX_WIDTH + 1);
    // The column may stand one past the width, 81 on an 80-column screen.
    if ((width != 40 && width != 80) || row < 1 || row > Screen::ROWS || column < 1 || column > width + 1 ||
        visible > 1) {
        damaged();
    }
    // Both colours are read against the larger foreground bound, so the background needs its own
    // check.
    const auto [foreground, background] = rest.numbers<2>("colours", 0, MAX_FOREGROUND);
    if (background > MAX_BACKGROUND) damaged();
    Screen& screen = state.console.screen;
    screen.width = static_cast<int>(width);
    screen.row = static_cast<int>(row);
    screen.column = static_cast<int>(column);
    screen.cursorVisible = visible == 1;
    state.console.foreground = static_cast<std::uint8_t>(foreground);
    state.console.background = static_cast<std::uint8_t>(background);
    // Needs screen.width set above, since readRow measures each line by it.
    for (auto& cells : screen.cells) readRow(rest.line(), cells, screen.width);
    if (!rest.atEnd()) damaged();
    // Read last, so damage in the rest text is reported ahead of any failure in the save's text.
    state.game = savedGameFromText(saveText, world.objectEnd());
    return state;
}

}  // namespace quorvan
