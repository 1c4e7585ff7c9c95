#include "solver.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

namespace klevel {

const char* DirectionName(TDirection direction) {
    switch (direction) {
    case TDirection::Left:
        return "left";
    case TDirection::Right:
        return "right";
    case TDirection::Up:
        return "up";
    case TDirection::Down:
        return "down";
    }
    return "?";
}

namespace {

using TCell = std::uint16_t;
// A ball that went into its door; the largest value so it sorts after every live ball.
constexpr TCell Absorbed = 0xFFFF;
constexpr int DirectionCount = 4;
constexpr int NoDoor = -1;

// What a ball meets when it slides from a cell over an empty board: how many cells it can
// pass, and the colour of the door that stops it (NoDoor for a wall or the board edge).
struct TRay {
    int FreeCells;
    int DoorColor;
};

class TBoard {
public:
    explicit TBoard(const TLevelDescription& level);

    int Width() const { return Width_; }
    TCell CellAt(int x, int y) const { return static_cast<TCell>(y * Width_ + x); }
    int XOf(TCell cell) const { return cell % Width_; }
    int YOf(TCell cell) const { return cell / Width_; }

    // Where the ball at `from` ends when pushed: a cell, Absorbed, or `from` itself when the
    // push does not move it. `balls` holds every ball's cell, this one included.
    TCell Slide(const TCell* balls, int ballCount, TCell from, int color,
                TDirection direction) const;

private:
    int Width_;
    int Height_;
    std::vector<TRay> Rays_; // DirectionCount per cell
};

TBoard::TBoard(const TLevelDescription& level) : Width_(level.MaxX + 1), Height_(level.MaxY + 1) {
    if (level.MaxX < 0 || level.MaxY < 0)
        throw std::invalid_argument("the board has no cells");
    if (static_cast<long>(Width_) * Height_ >= Absorbed)
        throw std::invalid_argument("the board is too large for the solver");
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
    static constexpr int StepX[DirectionCount] = {-1, 1, 0, 0};
    static constexpr int StepY[DirectionCount] = {0, 0, -1, 1};
    Rays_.resize(content.size() * DirectionCount);
    for (int y = 0; y < Height_; ++y) {
        for (int x = 0; x < Width_; ++x) {
            for (int d = 0; d < DirectionCount; ++d) {
                TRay ray{0, NoDoor};
                int cx = x + StepX[d];
                int cy = y + StepY[d];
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

TCell TBoard::Slide(const TCell* balls, int ballCount, TCell from, int color,
                    TDirection direction) const {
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

// Open addressing over indices into the state arena, with a hash fingerprint in the upper
// half of each slot so most mismatches are rejected without touching the arena.
class TStateSet {
public:
    explicit TStateSet(int stateLength) : StateLength_(stateLength), Slots_(1u << 12, 0) {}

    static constexpr std::size_t BytesPerState = 2 * sizeof(std::uint64_t); // load <= 1/2

    // Returns true when the state is new; it must already be the last one in the arena.
    bool Insert(const std::vector<TCell>& arena, std::uint32_t index);

private:
    std::uint64_t Hash(const TCell* state) const;
    void Grow(const std::vector<TCell>& arena);

    int StateLength_;
    std::vector<std::uint64_t> Slots_;
    std::size_t Count_ = 0;
};

std::uint64_t TStateSet::Hash(const TCell* state) const {
    std::uint64_t hash = 0x243F6A8885A308D3ull;
    for (int i = 0; i < StateLength_; ++i)
        hash = (hash ^ state[i]) * 0x9E3779B97F4A7C15ull;
    hash ^= hash >> 31;
    hash *= 0xBF58476D1CE4E5B9ull;
    return hash ^ (hash >> 29);
}

bool TStateSet::Insert(const std::vector<TCell>& arena, std::uint32_t index) {
    if ((Count_ + 1) * 2 > Slots_.size())
        Grow(arena);
    const TCell* state = arena.data() + static_cast<std::size_t>(index) * StateLength_;
    const std::uint64_t hash = Hash(state);
    const std::uint64_t fingerprint = hash & 0xFFFFFFFF00000000ull;
    const std::size_t mask = Slots_.size() - 1;
    for (std::size_t slot = hash & mask;; slot = (slot + 1) & mask) {
        const std::uint64_t entry = Slots_[slot];
        if (entry == 0) {
            Slots_[slot] = fingerprint | (std::uint64_t{index} + 1);
            ++Count_;
            return true;
        }
        if ((entry & 0xFFFFFFFF00000000ull) != fingerprint)
            continue;
        const TCell* other =
            arena.data() + static_cast<std::size_t>((entry & 0xFFFFFFFFu) - 1) * StateLength_;
        if (std::equal(state, state + StateLength_, other))
            return false;
    }
}

void TStateSet::Grow(const std::vector<TCell>& arena) {
    std::vector<std::uint64_t> old(Slots_.size() * 2, 0);
    old.swap(Slots_);
    const std::size_t mask = Slots_.size() - 1;
    for (const std::uint64_t entry : old) {
        if (entry == 0)
            continue;
        const TCell* state =
            arena.data() + static_cast<std::size_t>((entry & 0xFFFFFFFFu) - 1) * StateLength_;
        std::size_t slot = Hash(state) & mask;
        while (Slots_[slot] != 0)
            slot = (slot + 1) & mask;
        Slots_[slot] = entry;
    }
}

const char* const ColorNames[] = {"navy",   "red",  "green", "yellow", "fuchsia",
                                  "maroon", "blue", "aqua",  "olive",  "teal"};

std::string ColorName(int color) {
    if (color >= 0 && color < 10)
        return ColorNames[color];
    return "colour " + std::to_string(color);
}

} // namespace

TSolveResult Solve(const TLevelDescription& level, const TSolveOptions& options) {
    const TBoard board(level);
    TSolveResult result;

    // Balls of one colour are interchangeable, so a state is every colour's sorted ball cells
    // laid out colour after colour; `groupOf` says which slots one colour owns.
    std::vector<std::pair<int, TCell>> balls; // colour, start cell
    std::vector<bool> hasDoor(10, false);
    for (const TLevelPiece& piece : level.Pieces) {
        if (piece.ColorIndex < 0 || piece.ColorIndex > 9)
            throw std::invalid_argument("a piece has a colour outside 0..9");
        if (piece.Kind == 'B')
            balls.emplace_back(piece.ColorIndex, board.CellAt(piece.X, piece.Y));
        else if (piece.Kind == 'D')
            hasDoor[piece.ColorIndex] = true;
    }
    if (balls.empty()) {
        result.Message = "no solution: the level has no balls, so it can never be won";
        return result;
    }
    for (const auto& [color, cell] : balls) {
        if (!hasDoor[color]) {
            result.Message = "no solution: there is no door for the " + ColorName(color) + " balls";
            return result;
        }
    }
    const int ballCount = static_cast<int>(balls.size());
    if (ballCount > 64)
        throw std::invalid_argument("the solver handles at most 64 balls");
    std::sort(balls.begin(), balls.end());
    std::vector<int> colorOf(ballCount);
    std::vector<std::pair<int, int>> groupOf(ballCount); // first slot, end slot
    for (int begin = 0; begin < ballCount;) {
        int end = begin;
        while (end < ballCount && balls[end].first == balls[begin].first)
            ++end;
        for (int i = begin; i < end; ++i) {
            colorOf[i] = balls[i].first;
            groupOf[i] = {begin, end};
        }
        begin = end;
    }

    const std::size_t bytesPerState =
        ballCount * sizeof(TCell) + sizeof(std::uint32_t) + 1 + TStateSet::BytesPerState;
    const std::size_t maxStates =
        std::min<std::size_t>(options.MemoryBoundBytes / bytesPerState, 0xFFFFFFFEu);
    result.MaxStates = maxStates;

    std::vector<TCell> arena;
    std::vector<std::uint32_t> parents; // index of the state a state was reached from
    std::vector<std::uint8_t> moves;    // slot * DirectionCount + direction that reached it
    for (const auto& [color, cell] : balls)
        arena.push_back(cell);
    parents.push_back(0);
    moves.push_back(0);
    TStateSet seen(ballCount);
    seen.Insert(arena, 0);

    std::vector<TCell> current(ballCount);
    for (std::size_t head = 0; head < parents.size(); ++head) {
        std::copy_n(arena.begin() + head * ballCount, ballCount, current.begin());
        const int live = static_cast<int>(std::count_if(
            current.begin(), current.end(), [](TCell cell) { return cell != Absorbed; }));
        for (int slot = 0; slot < ballCount; ++slot) {
            const TCell from = current[slot];
            if (from == Absorbed)
                continue;
            for (int d = 0; d < DirectionCount; ++d) {
                const auto direction = static_cast<TDirection>(d);
                const TCell to =
                    board.Slide(current.data(), ballCount, from, colorOf[slot], direction);
                if (to == from)
                    continue;
                if (to == Absorbed && live == 1) {
                    // Found at generation, so the depth is one more than head's: shortest.
                    std::vector<std::pair<std::size_t, int>> path{{head, slot * 4 + d}};
                    for (std::size_t i = head; i != 0; i = parents[i])
                        path.emplace_back(parents[i], moves[i]);
                    std::reverse(path.begin(), path.end());
                    // Replay with real identities to name each ball by its start cell.
                    std::vector<TCell> real;
                    for (const auto& [color, cell] : balls)
                        real.push_back(cell);
                    for (const auto& [stateIndex, move] : path) {
                        const TCell at = arena[stateIndex * ballCount + move / 4];
                        const int ball = static_cast<int>(std::find(real.begin(), real.end(), at) -
                                                          real.begin());
                        const auto moveDirection = static_cast<TDirection>(move % 4);
                        result.Moves.push_back({board.XOf(balls[ball].second),
                                                board.YOf(balls[ball].second), board.XOf(at),
                                                board.YOf(at), moveDirection});
                        real[ball] = board.Slide(real.data(), ballCount, at, balls[ball].first,
                                                 moveDirection);
                    }
                    result.Status = TSolveStatus::Solved;
                    result.StatesVisited = parents.size();
                    result.Message = "solved in " + std::to_string(result.Moves.size()) +
                                     " moves (" + std::to_string(result.StatesVisited) +
                                     " states searched)";
                    return result;
                }
                const std::size_t base = arena.size();
                arena.insert(arena.end(), current.begin(), current.end());
                TCell* next = arena.data() + base;
                next[slot] = to;
                // Keep the colour's cells sorted: only the moved one can be out of place.
                const auto [first, end] = groupOf[slot];
                for (int i = slot; i > first && next[i - 1] > next[i]; --i)
                    std::swap(next[i - 1], next[i]);
                for (int i = slot; i + 1 < end && next[i + 1] < next[i]; ++i)
                    std::swap(next[i], next[i + 1]);
                if (!seen.Insert(arena, static_cast<std::uint32_t>(parents.size()))) {
                    arena.resize(base);
                    continue;
                }
                if (parents.size() >= maxStates) {
                    result.Status = TSolveStatus::MemoryBoundExceeded;
                    result.StatesVisited = parents.size();
                    result.Message = "search exceeded the memory bound of " +
                                     std::to_string(options.MemoryBoundBytes) + " bytes (" +
                                     std::to_string(maxStates) + " states)";
                    return result;
                }
                parents.push_back(static_cast<std::uint32_t>(head));
                moves.push_back(static_cast<std::uint8_t>(slot * 4 + d));
            }
        }
    }
    result.StatesVisited = parents.size();
    result.Message =
        "no solution (all " + std::to_string(result.StatesVisited) + " reachable states searched)";
    return result;
}

} // namespace klevel
