#pragma once
// The console's own model of the 25-row character screen. Back ends draw it.

#include <array>
#include <cstdint>
#include <string>

namespace quorvan {

struct Cell {
    std::uint8_t byte = ' ';
    std::uint8_t foreground = 7;
    std::uint8_t background = 0;
    friend bool operator==(const Cell&, const Cell&) = default;
};

struct Screen {
    static constexpr int ROWS = 25;
    static constexpr int TEXT_ROWS = 24;   // rows 1..24 scroll
    static constexpr int BOTTOM_ROW = 25;  // and row 25 stays apart
    static constexpr int MAX_WIDTH = 80;

    int width = 80;  // 80 or 40 columns
    std::array<std::array<Cell, MAX_WIDTH>, ROWS> cells{};  // [row - 1][column - 1]
    int row = 1;     // cursor row, 1..25
    int column = 1;  // cursor column, 1..width + 1
    bool cursorVisible = true;

    Cell& at(int r, int c) { return cells[static_cast<std::size_t>(r - 1)][static_cast<std::size_t>(c - 1)]; }
    const Cell& at(int r, int c) const { return cells[static_cast<std::size_t>(r - 1)][static_cast<std::size_t>(c - 1)]; }

    // The bytes of row r (1-based), exactly width of them.
    std::string rowBytes(int r) const {
        std::string text;
        text.reserve(static_cast<std::size_t>(width));
        for (int c = 1; c <= width; ++c) text.push_back(static_cast<char>(at(r, c).byte));
        return text;
    }
};

}  // namespace quorvan
