// The generator's board: a grid of two-character cells as a level file holds them, and what
// shapes it without changing a push (walling up what no ball reaches, trimming the frame).
#pragma once

#include "solver.h"

#include <string>
#include <utility>
#include <vector>

namespace klevel::generator {

struct TCell {
    char Kind = ' '; // ' ', 'B', 'D', 'W'
    int Color = 0;
};

struct TGrid {
    int Width = 0;
    int Height = 0;
    std::vector<TCell> Cells;

    TCell& At(int x, int y) { return Cells[y * Width + x]; }
    const TCell& At(int x, int y) const { return Cells[y * Width + x]; }
    bool Interior(int x, int y) const { return x > 0 && y > 0 && x < Width - 1 && y < Height - 1; }
};

// The level the solver and the figures read.
TLevelDescription Describe(const TGrid& grid);

// The level file's text.
std::string Layout(const TGrid& grid);

bool TouchesWall(const TGrid& grid, int x, int y);

// The wall rule of LEVELS.md: every inner wall touches another wall (the frame counts), so
// walls read as bars, corners and rooms rather than as scattered noise.
bool WallsFormShapes(const TGrid& grid);

// Walls up the cells no ball can reach (floor and doors), which changes no push: a ball never
// enters them. A cell stays open when walling it would leave a lone wall, and so does one on
// the frame. Returns how many stay open.
int WallUp(TGrid& grid, const std::vector<std::pair<int, int>>& cells);

// Drops frame rows and columns behind a row or column that is all wall (what walling up left),
// which changes no push: the all-wall line becomes the frame. A board keeps three rows and
// three columns at least.
TGrid Trimmed(TGrid grid);

} // namespace klevel::generator
