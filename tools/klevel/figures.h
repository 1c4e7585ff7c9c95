// Figures that say how hard a level is, from its whole reachable state space. What each one
// means and tells a level author is in LEVELS.md.
#pragma once

#include "solver.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace klevel {

struct TFigureOptions {
    // The state space is explored whole; past this many positions the figures are not known.
    std::size_t MaxPositions = 4'000'000;
    // Nor are they known when the positions and their pushes take more bytes than this.
    std::size_t MaxMemory = DefaultMaxMemory;
    // The random pusher gives up after this many times the minimum number of pushes.
    int WalkLengthFactor = 10;
    // Walks of the random pusher sampled with a fixed seed, beside the exact chance, for the
    // generator, whose climb of levels 2-10 counts the sample's wins. None unless asked for.
    int SampledWalks = 0;
    std::uint64_t Seed = 0x5241'4E44'4F4D'5055ull;
    // Only the minimum, the positions, the dead ends, the shortest solutions and the sample:
    // what the generator's climb looks at, many times a level.
    bool CountsOnly = false;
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
    // Whether every way to win, however long, has a push that ends against another ball.
    bool NeedsStopper = false;
    // The chance that the random pusher wins: exact, over the whole graph.
    double RandomWinChance = 0;
    int SampledWalks = 0;
    int SampledWins = 0;

    // The figures a player feels, each over the shortest solutions (LEVELS.md defines them).
    int DecisionPoints = 0;         // T: the fewest decision points on a shortest solution
    int LongestWalk = 0;            // the shortest longest run of pushes against no ball
    int StopperEvents = 0;          // the fewest pushes that end against another ball
    int CounterIntuitivePushes = 0; // the fewest pushes that take a ball away from its door
    int CausalDepth = 0;            // D: the shortest longest chain of dependent pushes
    std::uint64_t Plans = 0;        // shortest solutions up to reordering independent pushes
    int HiddenDeadEnd = 0;          // most balls still absorbed after a fatal push
    int IndependentGroups = 0;      // classes of balls whose pushes never depend on each other
    int RepeatedPushes = 0;         // the fewest pushes that repeat a route walked before
    int Traps = 0;                  // fatal pushes from positions on shortest solutions
    // Of the whole state space: floor cells no ball ever rests on or crosses, and doors no
    // ball of their colour ever enters.
    int UnreachableFloor = 0;
    int UnreachableDoors = 0;
    // Where they are, as (x, y): the generator walls them up, which changes no push.
    std::vector<std::pair<int, int>> UnreachableCells;

    double DeadEndShare() const {
        return Positions == 0 ? 0.0
                              : static_cast<double>(DeadEnds) / static_cast<double>(Positions);
    }
    double DecisionDensity() const {
        return MinMoves == 0 ? 0.0 : static_cast<double>(DecisionPoints) / MinMoves;
    }
    double BookkeepingShare() const {
        return MinMoves == 0 ? 0.0 : 1.0 - static_cast<double>(CausalDepth) / MinMoves;
    }
};

// figures.txt: a line naming the columns, and a level's row (no line end).
extern const char* const FigureTableHeader;
std::string FigureTableRow(const std::string& fileName, const TLevelFigures& figures);

// A row of figures.txt read back: the level's file and the figures the row holds, the chance to
// the row's four places (not where the unreachable cells are, which a row does not say).
struct TFigureTableEntry {
    std::string FileName;
    TLevelFigures Figures;
};

// figures.txt's rows in their order, the header and blank lines left out. Throws
// std::runtime_error, naming the file and line, when the file cannot be read or a row is not
// one FigureTableRow writes.
std::vector<TFigureTableEntry> ReadFigureTable(const std::string& path);

// Throws std::invalid_argument for boards the solver cannot hold, as Solve does.
TLevelFigures Measure(const TLevelDescription& level, const TFigureOptions& options = {});

} // namespace klevel
