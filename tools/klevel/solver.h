// Breadth-first solver for K levels. Plain C++20, no Qt, so the level tools and the tests can
// use it without the game.
#pragma once

#include <cstddef>
#include <cstdint>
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

} // namespace klevel
