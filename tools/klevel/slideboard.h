// The solver's own reading of the board: precomputed rays, so that a slide looks only at the
// other balls, and cells numbered row by row.
#pragma once

#include "solver.h"
#include "steprule.h"

#include <cstdint>
#include <vector>

namespace klevel::detail {

using TCell = std::uint16_t;
// A ball that went into its door; the largest value so it sorts after every live ball.
constexpr TCell Absorbed = 0xFFF;
constexpr int DirectionCount = 4;

// The solver's directions are the game's, in the same order.
constexpr TDirection StepDirection(TPushDirection direction) {
    return static_cast<TDirection>(direction);
}
static_assert(StepDirection(TPushDirection::Left) == dLeft &&
              StepDirection(TPushDirection::Right) == dRight &&
              StepDirection(TPushDirection::Up) == dUp &&
              StepDirection(TPushDirection::Down) == dDown);

// What a ball meets when it slides from a cell over a board without other balls, walked by the
// rule of one step: how many cells it passes, and what it meets after them (a wall, a door,
// Outside at the board's edge).
struct TRay {
    int FreeCells;
    TCellContent End;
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
        return StepY(StepDirection(direction)) * FWidth + StepX(StepDirection(direction));
    }
    int FreeCells(TCell from, TPushDirection direction) const {
        return FRays[from * DirectionCount + static_cast<int>(direction)].FreeCells;
    }

    // Where the ball at `from` ends when pushed: a cell, Absorbed, or `from` itself when the
    // push does not move it. `balls` holds every ball's cell, this one included. What the ball
    // meets decides by the rule of one step: the nearest other ball on its ray, or else the
    // ray's end. When asked, `stoppedByBall` tells whether another ball is what stopped it.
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
