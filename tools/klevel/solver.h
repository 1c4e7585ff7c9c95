// Breadth-first solver for K levels. Plain C++20, no Qt, so the level tools and the tests can
// use it without the game.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace klevel {

struct TLevelPiece {
    char Kind; // 'B' ball, 'D' door, 'W' wall
    int X, Y, ColorIndex;
};

// The board spans columns 0..MaxX and rows 0..MaxY; cells not listed hold no piece.
struct TLevelDescription {
    std::vector<TLevelPiece> Pieces;
    int MaxX = -1;
    int MaxY = -1;
};

enum class TDirection : std::uint8_t { Left, Right, Up, Down };

const char* DirectionName(TDirection direction);

// A ball is named by the cell it starts the level on, because that is what stays meaningful
// across moves; FromX/FromY say where it is when the move is made, for replaying on a board.
struct TMove {
    int StartX, StartY;
    int FromX, FromY;
    TDirection Direction;
};

enum class TSolveStatus { Solved, NoSolution, MemoryBoundExceeded };

struct TSolveOptions {
    // Everything the search keeps (states, back links, hash set) is counted against this;
    // the search gives up rather than grow past it.
    std::size_t MemoryBoundBytes = std::size_t{2} << 30;
};

struct TSolveResult {
    TSolveStatus Status = TSolveStatus::NoSolution;
    std::vector<TMove> Moves; // a shortest solution when Status is Solved
    std::size_t StatesVisited = 0;
    std::string Message; // one sentence describing the outcome
};

TSolveResult Solve(const TLevelDescription& level, const TSolveOptions& options = {});

// Solves with only the pushes after which the ball does not rest against another ball (it may
// stop at a wall, the board's edge or a door, or be absorbed). NoSolution means that every
// way to win the level needs some ball to stop against another.
TSolveResult SolveWithoutStoppers(const TLevelDescription& level,
                                  const TSolveOptions& options = {});

namespace detail {
class TBoard;
}

struct TBallAt {
    int X, Y, ColorIndex;
    auto operator<=>(const TBallAt&) const = default;
};

// One push by the rules the solver searches with, for comparing them with the game's board.
class TPushRules {
public:
    explicit TPushRules(const TLevelDescription& level);
    ~TPushRules();

    // Pushes balls[ball]: moves it, or removes it from `balls` when a door absorbs it. Returns
    // false, leaving `balls` alone, when the push does not change the board.
    bool Push(std::vector<TBallAt>& balls, std::size_t ball, TDirection direction) const;

private:
    std::unique_ptr<detail::TBoard> Board_;
};

} // namespace klevel
