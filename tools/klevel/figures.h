// Figures that say how hard a level is, from its whole reachable state space. What each one
// tells a level author is in LEVELS.md.
#pragma once

#include "solver.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace klevel {

struct TFigureOptions {
    // The state space is explored whole; past this many positions the figures are not known.
    std::size_t MaxPositions = 4'000'000;
    int RandomWalks = 1000;
    // Walks end after this many times the minimum number of pushes.
    int WalkLengthFactor = 10;
    std::uint64_t Seed = 0x5241'4E44'4F4D'5055ull;
};

struct TLevelFigures {
    TSolveStatus Status = TSolveStatus::NoSolution;
    std::string Message; // why there are no figures, when Status is not Solved
    int MinMoves = 0;
    std::size_t Positions = 0; // reachable from the start, the start and the won board included
    std::size_t DeadEnds = 0;  // reachable positions from which the level can no longer be won
    // Shortest solutions as sequences of (cell of the pushed ball, direction); two balls of one
    // colour swapping places give the same board, so they are not told apart. Saturates.
    std::uint64_t ShortestSolutions = 0;
    int RandomWalks = 0;
    int RandomWins = 0; // walks that won, each push uniform among those that change the board

    double DeadEndShare() const {
        return Positions == 0 ? 0.0
                              : static_cast<double>(DeadEnds) / static_cast<double>(Positions);
    }
    double RandomWinShare() const {
        return RandomWalks == 0 ? 0.0 : static_cast<double>(RandomWins) / RandomWalks;
    }
};

// Throws std::invalid_argument for boards the solver cannot hold, as Solve does.
TLevelFigures Measure(const TLevelDescription& level, const TFigureOptions& options = {});

} // namespace klevel
