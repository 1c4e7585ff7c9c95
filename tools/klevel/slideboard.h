// The solver's own reading of the board: precomputed rays, so that a slide looks only at the
// other balls, and cells numbered row by row.
#pragma once

#include "solver.h"

#include <cstdint>
#include <vector>

namespace klevel::detail {

using TCell = std::uint16_t;
// A ball that went into its door; the largest value so it sorts after every live ball.
constexpr TCell Absorbed = 0xFFF;
constexpr int DirectionCount = 4;
constexpr int NoDoor = -1;

// What a ball meets when it slides from a cell over an empty board: how many cells it can
// pass, and the colour of the door that stops it (NoDoor for a wall or the board edge).
struct TRay {
    int FreeCells;
    int DoorColor;
};

class TSlideBoard {
public:
    // Throws std::invalid_argument for a board the solver cannot hold.
    explicit TSlideBoard(const TLevelDescription& level);

    int Width() const { return FWidth; }
    int Height() const { return FHeight; }
    TCell CellAt(int x, int y) const { return static_cast<TCell>(y * FWidth + x); }
    int XOf(TCell cell) const { return FColumn[cell]; }
    int YOf(TCell cell) const { return FRow[cell]; }

    // The step from one cell to the next in a direction, and how many cells a ball can pass
    // from `from` before the wall, the edge or the door ahead, other balls left aside.
    int Offset(TPushDirection direction) const {
        static constexpr int StepX[DirectionCount] = {-1, 1, 0, 0};
        static constexpr int StepY[DirectionCount] = {0, 0, -1, 1};
        return StepY[static_cast<int>(direction)] * FWidth + StepX[static_cast<int>(direction)];
    }
    int FreeCells(TCell from, TPushDirection direction) const {
        return FRays[from * DirectionCount + static_cast<int>(direction)].FreeCells;
    }

    // Where the ball at `from` ends when pushed: a cell, Absorbed, or `from` itself when the
    // push does not move it. `balls` holds every ball's cell, this one included. When asked,
    // `stoppedByBall` tells whether another ball is what stopped it.
    TCell Slide(const TCell* balls, int ballCount, TCell from, int color, TPushDirection direction,
                bool* stoppedByBall = nullptr) const;

private:
    int FWidth;
    int FHeight;
    std::vector<TRay> FRays; // DirectionCount per cell
    // Tables rather than division: Slide asks for every other ball's column and row.
    std::vector<std::uint8_t> FColumn;
    std::vector<std::uint8_t> FRow;
};

} // namespace klevel::detail
