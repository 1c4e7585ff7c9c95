/*
 * Turns a level description into a board on which a push is resolved without walking it cell by
 * cell. The constructor works out, for each cell and direction, how far a ball could travel past
 * walls and doors alone; Slide then combines that fixed answer with where the other balls stand
 * now. CollectBalls prepares the starting state, sorted by colour, and gives a reason when the
 * level has no balls or lacks a door for one. TPushRules offers the same slide to callers that
 * keep balls as coordinates.
 */
#include "solverboard.h"

#include <algorithm>
#include <stdexcept>

namespace klevel::detail {

TBoard::TBoard(const TLevelDescription& level) : Width_(level.MaxX + 1), Height_(level.MaxY + 1) {
    if (level.MaxX < 0 || level.MaxY < 0)
        throw std::invalid_argument("the board has no cells");
    // Cell numbers must stay below Absorbed, or a real cell would read as a ball already in its
    // door. The limit of 256 keeps columns and rows within 0..255, the range of the uint8_t
    // tables.
    if (static_cast<long>(Width_) * Height_ >= Absorbed || Width_ > 256 || Height_ > 256)
        throw std::invalid_argument("the board is too large for the solver (at most " +
                                    std::to_string(Absorbed - 1) + " cells, 256 columns or rows)");
    constexpr int Empty = -2;
    constexpr int Wall = -3;
    std::vector<int> content(static_cast<std::size_t>(Width_) * Height_, Empty);
    for (const TLevelPiece& piece : level.Pieces) {
        if (piece.X < 0 || piece.X >= Width_ || piece.Y < 0 || piece.Y >= Height_)
            throw std::invalid_argument("a piece lies outside the board");
        if (piece.Kind == 'W')
            content[CellAt(piece.X, piece.Y)] = Wall;
        else if (piece.Kind == 'D')
            content[CellAt(piece.X, piece.Y)] = piece.ColorIndex;
    }
    // The order has to follow the numeric values of TDirection, since Slide casts the direction to
    // an int to pick its ray.
    static constexpr int StepX[DirectionCount] = {-1, 1, 0, 0};
    static constexpr int StepY[DirectionCount] = {0, 0, -1, 1};
    Rays_.resize(content.size() * DirectionCount);
    for (int cell = 0; cell < Width_ * Height_; ++cell) {
        Column_.push_back(static_cast<std::uint8_t>(cell % Width_));
        Row_.push_back(static_cast<std::uint8_t>(cell / Width_));
    }
    for (int y = 0; y < Height_; ++y) {
        for (int x = 0; x < Width_; ++x) {
            for (int d = 0; d < DirectionCount; ++d) {
                TRay ray{0, NoDoor};
                int cx = x + StepX[d];
                int cy = y + StepY[d];
                // Running off the board ends the loop with NoDoor still set, so the edge acts as a
                // wall. In the row "W0B1  D1W0" the ray right from x=1 passes one free cell and
                // meets door colour 1; the ray left has no free cells and no door.
                while (cx >= 0 && cx < Width_ && cy >= 0 && cy < Height_) {
                    const int here = content[CellAt(cx, cy)];
                    if (here != Empty) {
                        ray.DoorColor = here == Wall ? NoDoor : here;
                        break;
                    }
                    ++ray.FreeCells;
                    cx += StepX[d];
                    cy += StepY[d];
                }
                Rays_[CellAt(x, y) * DirectionCount + d] = ray;
            }
        }
    }
}

// Starts from the ray's fixed stopping point and shortens it to the nearest ball ahead on the same
// line. With five free cells to the right of x=1 and another ball at x=4, nearestBall becomes 3,
// so the pushed ball moves 2 cells and rests at x=3.
TCell TBoard::Slide(const TCell* balls, int ballCount, TCell from, int color, TDirection direction,
                    bool* stoppedByBall) const {
    const TRay& ray = Rays_[from * DirectionCount + static_cast<int>(direction)];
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
        case TDirection::Left:
            distance = dy == 0 ? -dx : 0;
            break;
        case TDirection::Right:
            distance = dy == 0 ? dx : 0;
            break;
        case TDirection::Up:
            distance = dx == 0 ? -dy : 0;
            break;
        case TDirection::Down:
            distance = dx == 0 ? dy : 0;
            break;
        }
        if (distance > 0 && distance < nearestBall)
            nearestBall = distance;
    }
    int cells = ray.FreeCells;
    if (stoppedByBall)
        *stoppedByBall = nearestBall <= ray.FreeCells;
    // A ball in the way is tested before the door, because it keeps the pushed ball from reaching
    // even a door of its own colour.
    if (nearestBall <= ray.FreeCells)
        cells = nearestBall - 1;
    else if (ray.DoorColor == color)
        return Absorbed;
    switch (direction) {
    case TDirection::Left:
        return static_cast<TCell>(from - cells);
    case TDirection::Right:
        return static_cast<TCell>(from + cells);
    case TDirection::Up:
        return static_cast<TCell>(from - cells * Width_);
    case TDirection::Down:
        return static_cast<TCell>(from + cells * Width_);
    }
    return from;
}

const char* const ColorNames[] = {"navy",   "red",  "green", "yellow", "fuchsia",
                                  "maroon", "blue", "aqua",  "olive",  "teal"};

std::string ColorName(int color) {
    if (color >= 0 && color < 10)
        return ColorNames[color];
    return "colour " + std::to_string(color);
}

// Expects `balls` to be empty on entry, as it appends to Start. When a reason is returned, Start
// is still unsorted and GroupOf unfilled, so use them only after an empty result.
std::string CollectBalls(const TLevelDescription& level, const TBoard& board, TBalls& balls) {
    std::vector<bool> hasDoor(10, false);
    for (const TLevelPiece& piece : level.Pieces) {
        if (piece.ColorIndex < 0 || piece.ColorIndex > 9)
            throw std::invalid_argument("a piece has a colour outside 0..9");
        if (piece.Kind == 'B')
            balls.Start.emplace_back(piece.ColorIndex, board.CellAt(piece.X, piece.Y));
        else if (piece.Kind == 'D')
            hasDoor[piece.ColorIndex] = true;
    }
    if (balls.Start.empty())
        return "no solution: the level has no balls, so it can never be won";
    for (const auto& [color, cell] : balls.Start)
        if (!hasDoor[color])
            return "no solution: there is no door for the " + ColorName(color) + " balls";
    const int count = static_cast<int>(balls.Start.size());
    // 13 words of 5 cells would hold 65 balls; keeping the count times 4 directions within 256
    // lowers the limit to 64.
    if (count > MaxWords * CellsPerWord || count * DirectionCount > 256)
        throw std::invalid_argument("the solver handles at most 64 balls");
    std::sort(balls.Start.begin(), balls.Start.end());
    balls.GroupOf.resize(count);
    // Each pass finds one run of equal colours. Colours 1, 1, 2 give the slots the ranges {0,2},
    // {0,2}, {2,3}, with the end exclusive as Resort expects.
    for (int begin = 0; begin < count;) {
        int end = begin;
        while (end < count && balls.Start[end].first == balls.Start[begin].first)
            ++end;
        for (int i = begin; i < end; ++i)
            balls.GroupOf[i] = {begin, end};
        begin = end;
    }
    return {};
}

} // namespace klevel::detail

namespace klevel {

TPushRules::TPushRules(const TLevelDescription& level)
    : Board_(std::make_unique<detail::TBoard>(level)) {}

TPushRules::~TPushRules() = default;

bool TPushRules::Push(std::vector<TBallAt>& balls, std::size_t ball, TDirection direction) const {
    std::vector<detail::TCell> cells;
    for (const TBallAt& at : balls)
        cells.push_back(Board_->CellAt(at.X, at.Y));
    const detail::TCell from = cells.at(ball);
    const detail::TCell to = Board_->Slide(cells.data(), static_cast<int>(cells.size()), from,
                                           balls[ball].ColorIndex, direction);
    if (to == from)
        return false;
    // Erasing shifts the balls after this one down by one, so indices the caller kept for them no
    // longer hold.
    if (to == detail::Absorbed) {
        balls.erase(balls.begin() + static_cast<std::ptrdiff_t>(ball));
    } else {
        balls[ball].X = Board_->XOf(to);
        balls[ball].Y = Board_->YOf(to);
    }
    return true;
}

} // namespace klevel
