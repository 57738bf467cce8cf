// Translation of the keys ncurses reports into PC keys.

#define NCURSES_WIDECHAR 1
#include <ncursesw/curses.h>

#include <gtest/gtest.h>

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
}

TEST(CursesKeys, AltCombinationsGiveTheKeysScanCode) {
    const std::pair<unsigned long, std::uint8_t> cases[] = {
        {'q', 16}, {'P', 25}, {'a', 30}, {'l', 38}, {'z', 44}, {'m', 50}, {'1', 120}, {'0', 129}, {'=', 131},
    };
    for (const auto& [character, scan] : cases) EXPECT_EQ(cursesKeys::altKey(character), Key::extended(scan));
    EXPECT_NE(cursesKeys::altKey(0x00E9).scan, 0) << "never Ctrl+Break";
}

}  // namespace
}  // namespace quorvan
