#include "slideboard.h"

#include <algorithm>
#include <stdexcept>

namespace klevel::detail {

TSlideBoard::TSlideBoard(const TLevelDescription& level)
    : FWidth(level.MaxX + 1), FHeight(level.MaxY + 1) {
    if (level.MaxX < 0 || level.MaxY < 0)
        throw std::invalid_argument("the board has no cells");
    if (static_cast<long>(FWidth) * FHeight >= Absorbed || FWidth > 256 || FHeight > 256)
        throw std::invalid_argument("the board is too large for the solver (at most " +
                                    std::to_string(Absorbed - 1) + " cells, 256 columns or rows)");
    constexpr int Empty = -2;
    constexpr int Wall = -3;
    std::vector<int> content(static_cast<std::size_t>(FWidth) * FHeight, Empty);
    for (const TLevelPiece& piece : level.Pieces) {
        if (piece.X < 0 || piece.X >= FWidth || piece.Y < 0 || piece.Y >= FHeight)
            throw std::invalid_argument("a piece lies outside the board");
        if (piece.Kind == 'W')
            content[CellAt(piece.X, piece.Y)] = Wall;
        else if (piece.Kind == 'D')
            content[CellAt(piece.X, piece.Y)] = piece.ColorIndex;
    }
    static constexpr int StepX[DirectionCount] = {-1, 1, 0, 0};
    static constexpr int StepY[DirectionCount] = {0, 0, -1, 1};
    FRays.resize(content.size() * DirectionCount);
    for (int cell = 0; cell < FWidth * FHeight; ++cell) {
        FColumn.push_back(static_cast<std::uint8_t>(cell % FWidth));
        FRow.push_back(static_cast<std::uint8_t>(cell / FWidth));
    }
    for (int y = 0; y < FHeight; ++y) {
        for (int x = 0; x < FWidth; ++x) {
            for (int d = 0; d < DirectionCount; ++d) {
                TRay ray{0, NoDoor};
                int cx = x + StepX[d];
                int cy = y + StepY[d];
                while (cx >= 0 && cx < FWidth && cy >= 0 && cy < FHeight) {
                    const int here = content[CellAt(cx, cy)];
                    if (here != Empty) {
                        ray.DoorColor = here == Wall ? NoDoor : here;
                        break;
                    }
                    ++ray.FreeCells;
                    cx += StepX[d];
                    cy += StepY[d];
                }
                FRays[CellAt(x, y) * DirectionCount + d] = ray;
            }
        }
    }
}

TCell TSlideBoard::Slide(const TCell* balls, int ballCount, TCell from, int color,
                         TPushDirection direction, bool* stoppedByBall) const {
    const TRay& ray = FRays[from * DirectionCount + static_cast<int>(direction)];
    const int fromX = XOf(from);
    const int fromY = YOf(from);
    // Only a ball nearer than the static obstacle matters; it stops the slide just before it.
    int nearestBall = ray.FreeCells + 1;
    for (int i = 0; i < ballCount; ++i) {
        const TCell other = balls[i];
        if (other == Absorbed || other == from)
            continue;
        const int dx = XOf(other) - fromX;
        const int dy = YOf(other) - fromY;
        int distance = 0;
        switch (direction) {
        case TPushDirection::Left:
            distance = dy == 0 ? -dx : 0;
            break;
        case TPushDirection::Right:
            distance = dy == 0 ? dx : 0;
            break;
        case TPushDirection::Up:
            distance = dx == 0 ? -dy : 0;
            break;
        case TPushDirection::Down:
            distance = dx == 0 ? dy : 0;
            break;
        }
        if (distance > 0 && distance < nearestBall)
            nearestBall = distance;
    }
    int cells = ray.FreeCells;
    if (stoppedByBall)
        *stoppedByBall = nearestBall <= ray.FreeCells;
    if (nearestBall <= ray.FreeCells)
        cells = nearestBall - 1;
    else if (ray.DoorColor == color)
        return Absorbed;
    switch (direction) {
    case TPushDirection::Left:
        return static_cast<TCell>(from - cells);
    case TPushDirection::Right:
        return static_cast<TCell>(from + cells);
    case TPushDirection::Up:
        return static_cast<TCell>(from - cells * FWidth);
    case TPushDirection::Down:
        return static_cast<TCell>(from + cells * FWidth);
    }
    return from;
}

} // namespace klevel::detail
