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
    std::vector<TCellContent> content(static_cast<std::size_t>(FWidth) * FHeight);
    for (const TLevelPiece& piece : level.Pieces) {
        if (piece.X < 0 || piece.X >= FWidth || piece.Y < 0 || piece.Y >= FHeight)
            throw std::invalid_argument("a piece lies outside the board");
        if (piece.Kind == 'W')
            content[CellAt(piece.X, piece.Y)] = {TCellHolds::Wall, piece.ColorIndex};
        else if (piece.Kind == 'D')
            content[CellAt(piece.X, piece.Y)] = {TCellHolds::Door, piece.ColorIndex};
    }
    for (int cell = 0; cell < FWidth * FHeight; ++cell) {
        FColumn.push_back(static_cast<std::uint8_t>(cell % FWidth));
        FRow.push_back(static_cast<std::uint8_t>(cell / FWidth));
    }
    // The balls are left aside: Slide looks at them itself.
    const TBoardExtent extent{FWidth - 1, FHeight - 1};
    const auto contentAt = [&](std::int32_t x, std::int32_t y) { return content[CellAt(x, y)]; };
    FRays.resize(content.size() * DirectionCount);
    for (int y = 0; y < FHeight; ++y) {
        for (int x = 0; x < FWidth; ++x) {
            for (int d = 0; d < DirectionCount; ++d) {
                const TDirection direction = StepDirection(static_cast<TPushDirection>(d));
                TRay ray{0, {}};
                for (TStepCell at{x, y};; ++ray.FreeCells) {
                    ray.End = ContentAhead(at, direction, extent, contentAt);
                    if (!Passable(ray.End))
                        break;
                    at = {at.X + StepX(direction), at.Y + StepY(direction)};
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
    const bool ballFirst = nearestBall <= ray.FreeCells;
    if (stoppedByBall)
        *stoppedByBall = ballFirst;
    if (Meet(color, ballFirst ? TCellContent{TCellHolds::Ball, 0} : ray.End) ==
        TStepResult::Absorbed)
        return Absorbed;
    const int cells = ballFirst ? nearestBall - 1 : ray.FreeCells;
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
