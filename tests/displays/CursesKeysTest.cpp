// Translation of the keys ncurses reports into PC keys.

#define NCURSES_WIDECHAR 1
#include <ncursesw/curses.h>

#include <gtest/gtest.h>

#include <deque>
#include <string_view>
#include <vector>

#include "displays/CursesKeys.h"

namespace quorvan {
namespace {

TEST(CursesKeys, FunctionKeysGiveScanCodes) {
    const std::pair<int, Key> cases[] = {
        {KEY_LEFT, Key::extended(75)},  {KEY_RIGHT, Key::extended(77)}, {KEY_UP, Key::extended(72)},
        {KEY_DOWN, Key::extended(80)},  {KEY_HOME, Key::extended(71)},  {KEY_END, Key::extended(79)},
        {KEY_IC, Key::extended(82)},    {KEY_DC, Key::extended(83)},    {KEY_PPAGE, Key::extended(73)},
        {KEY_F(1), Key::extended(59)},  {KEY_F(10), Key::extended(68)}, {KEY_F(11), Key::extended(133)},
        {KEY_F(12), Key::extended(134)}, {KEY_BACKSPACE, Key::character(8)}, {KEY_ENTER, Key::character(13)},
        {KEY_FIND, Key::extended(71)},  {KEY_SELECT, Key::extended(79)},  // a VT220's Home and End
    };
    for (const auto& [code, key] : cases) EXPECT_EQ(cursesKeys::functionKey(code), key) << code;
    EXPECT_EQ(cursesKeys::functionKey(KEY_MOUSE), std::nullopt);
}

TEST(CursesKeys, CharactersInCodePage437) {
    EXPECT_EQ(cursesKeys::characterKey('a'), Key::character('a'));
    EXPECT_EQ(cursesKeys::characterKey(127), Key::character(8)) << "the other Backspace";
    EXPECT_EQ(cursesKeys::characterKey(3), Key::character(3));
    EXPECT_EQ(cursesKeys::characterKey(0x00E9), Key::character(0x82));
    EXPECT_EQ(cursesKeys::characterKey(0x00A3), Key::character(0x9C));
    EXPECT_EQ(cursesKeys::characterKey(0x4E2D), std::nullopt) << "no byte for it";
    EXPECT_EQ(cursesKeys::characterKey(0), std::nullopt) << "would read as Ctrl+Break";
    // The symbols of control bytes are no keys: a pasted heart is not Ctrl+C,
    // nor a note Enter, nor an arrow Esc.
    for (unsigned long symbol : {0x2665ul, 0x266Aul, 0x2190ul, 0x263Aul, 0x25D8ul}) {
        EXPECT_EQ(cursesKeys::characterKey(symbol), std::nullopt) << symbol;
    }
}

TEST(CursesKeys, AltCombinationsGiveTheKeysScanCode) {
    const std::pair<unsigned long, std::uint8_t> cases[] = {
        {'q', 16}, {'P', 25}, {'a', 30}, {'l', 38}, {'z', 44}, {'m', 50}, {'1', 120}, {'0', 129}, {'=', 131},
    };
    for (const auto& [character, scan] : cases) EXPECT_EQ(cursesKeys::altKey(character), Key::extended(scan));
    EXPECT_NE(cursesKeys::altKey(0x00E9).scan, 0) << "never Ctrl+Break";
}

// What ncurses hands over, with "|" for a moment when nothing more has come
// and "^" and a letter for a function key (U: Up, D: Down).
class ScriptedReader : public cursesKeys::KeyReader {
public:
    explicit ScriptedReader(std::string_view script) : script_(script) {}
    cursesKeys::Read next(unsigned long& value) override {
        if (at_ == script_.size()) return cursesKeys::Read::NOTHING;
        if (script_[at_] == '|') {
            ++at_;
            return cursesKeys::Read::NOTHING;
        }
        if (script_[at_] == '^') {
            value = script_[at_ + 1] == 'U' ? KEY_UP : KEY_DOWN;
            at_ += 2;
            return cursesKeys::Read::FUNCTION_KEY;
        }
        value = static_cast<unsigned char>(script_[at_++]);
        return cursesKeys::Read::CHARACTER;
    }
    bool done() const { return at_ == script_.size(); }

private:
    std::string_view script_;
    std::size_t at_ = 0;
};

std::vector<Key> collected(std::string_view script) {
    ScriptedReader reader(script);
    std::deque<Key> keys;
    do {
        cursesKeys::collectKeys(reader, keys);
    } while (!reader.done());
    return {keys.begin(), keys.end()};
}

TEST(CursesKeys, UnknownSequencesAreDroppedWholeAndNothingAroundThemIsLost) {
    const Key esc = Key::character(27);
    const Key up = Key::extended(72);
    const Key a = Key::character('a');
    const std::pair<std::string_view, std::vector<Key>> cases[] = {
        {"\x1b[1;2Aa", {a}},
        {"\x1bO2Pa", {a}},                            // parameters after O too
        {"\x1b\x1b[1;3Aa", {esc, a}},                 // Alt+Shift+Up where Alt is Esc
        {"\x1b\x1b", {esc, esc}},
        {"\x1b[^U", {Key::extended(26), up}},         // Alt+[, then Up
        {"\x1b[1^U", {up}},                           // a function key ends a sequence and stays
        {"\x1b[1\ra", {Key::character(13), a}},        // so does a control character
        {"\x1b[|Da", {Key::extended(26), Key::character('D'), a}},  // Alt+[ alone, then D
        {"\x1b|[A", {esc, Key::character('['), Key::character('A')}},
        {"\x1b^Ua", {esc, up, a}},
        {"\x1bx", {Key::extended(45)}},
    };
    for (const auto& [script, keys] : cases) EXPECT_EQ(collected(script), keys) << script;
}

}  // namespace
}  // namespace quorvan
