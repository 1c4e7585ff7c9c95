// Shortest solutions of K levels, by the breadth-first exploration the figures share
// (explorer.h). Plain C++20, no Qt, so the level tools and the tests can use it without the
// game.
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

enum class TPushDirection : std::uint8_t { Left, Right, Up, Down };

const char* DirectionName(TPushDirection direction);

// A ball is named by the cell it starts the level on, because that is what stays meaningful
// across moves; FromX/FromY say where it is when the move is made, for replaying on a board.
struct TMove {
    int StartX, StartY;
    int FromX, FromY;
    TPushDirection Direction;
};

enum class TSolveStatus { Solved, NoSolution, StateBudgetExceeded, MemoryBudgetExceeded };

// What a search may take of memory unless told otherwise: a budget well under a desktop's.
constexpr std::size_t DefaultMaxMemory = std::size_t{2} << 30;

struct TSolveOptions {
    // The search gives up rather than hold more states than this: the one unit of work of the
    // solver, the figures and the generator. A state costs 30 to 80 bytes for up to five balls.
    std::size_t MaxStates = 30'000'000;
    // Nor let its states, their index and their links take more bytes than this. A state of
    // many balls costs more than 300 bytes at its peak: this bound ends such a search first.
    std::size_t MaxMemory = DefaultMaxMemory;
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

} // namespace klevel
