#include "solver.h"
#include "amounts.h"
#include "ballset.h"
#include "explorer.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

namespace klevel {

const char* DirectionName(TPushDirection direction) {
    switch (direction) {
    case TPushDirection::Left:
        return "left";
    case TPushDirection::Right:
        return "right";
    case TPushDirection::Up:
        return "up";
    case TPushDirection::Down:
        return "down";
    }
    return "?";
}

namespace {

using namespace detail;

// `real` keeps each ball's current cell in the order of balls.Start, while a slot in an unpacked
// state need not belong to the same ball throughout. The cell links the two: it is read from the
// state and then looked up in `real`.
template <int Words>
void DescribeSolution(const TSlideBoard& board, const TBalls& balls,
                      const TExplorer<Words>& explorer, TSolveResult& result) {
    // Replay with real identities to name each ball by its start cell.
    const int count = static_cast<int>(balls.Start.size());
    std::vector<TCell> real;
    for (const auto& [color, cell] : balls.Start)
        real.push_back(cell);
    std::vector<TCell> state(count);
    for (const auto& [index, move] : explorer.WinningPath) {
        Unpack(explorer.States[index], state.data(), count);
        // A move packs slot and direction together: 6 is slot 1, direction 2 (Up).
        const TCell at = state[move / DirectionCount];
        const int ball = static_cast<int>(std::find(real.begin(), real.end(), at) - real.begin());
        const auto direction = static_cast<TPushDirection>(move % DirectionCount);
        const TCell start = balls.Start[ball].second;
        result.Moves.push_back(
            {board.XOf(start), board.YOf(start), board.XOf(at), board.YOf(at), direction});
        // Keeps `real` in step with the path; otherwise the next lookup would search outdated
        // cells.
        real[ball] = board.Slide(real.data(), count, at, balls.Start[ball].first, direction);
    }
    result.Status = TSolveStatus::Solved;
    const std::size_t moves = result.Moves.size();
    result.Message = "solved in " + std::to_string(moves) + (moves == 1 ? " move (" : " moves (") +
                     std::to_string(result.StatesVisited) + " states searched)";
}

TSolveResult SolveBy(const TLevelDescription& level, const TSolveOptions& options,
                     bool withoutStoppers) {
    const TSlideBoard board(level);
    TSolveResult result;
    TBalls balls;
    result.Message = CollectBalls(level, board, balls);
    if (!result.Message.empty())
        return result;
    WithKeyWords(static_cast<int>(balls.Start.size()), [&]<int Words>() {
        TExplorer<Words> explorer(board, balls,
                                  {.MaxStates = options.MaxStates,
                                   .MaxMemory = options.MaxMemory,
                                   .WholeGraph = false,
                                   .WithoutStoppers = withoutStoppers});
        switch (explorer.Run()) {
        case TExploreEnd::Won:
            result.StatesVisited = explorer.StatesAtFirstWin;
            DescribeSolution(board, balls, explorer, result);
            return;
        case TExploreEnd::NoWin:
            result.StatesVisited = explorer.States.size();
            result.Message = "no solution (all " + std::to_string(result.StatesVisited) +
                             " reachable states searched)";
            return;
        case TExploreEnd::OverBudget:
            result.Status = TSolveStatus::StateBudgetExceeded;
            result.StatesVisited = explorer.States.size();
            result.Message =
                "search exceeded its budget of " + std::to_string(options.MaxStates) + " states";
            return;
        case TExploreEnd::OverMemory:
            result.Status = TSolveStatus::MemoryBudgetExceeded;
            result.StatesVisited = explorer.States.size();
            result.Message = "search exceeded its memory budget of " +
                             MemorySizeText(options.MaxMemory) + " (" +
                             std::to_string(result.StatesVisited) + " states held)";
            return;
        }
    });
    return result;
}

} // namespace

TSolveResult Solve(const TLevelDescription& level, const TSolveOptions& options) {
    return SolveBy(level, options, false);
}

TSolveResult SolveWithoutStoppers(const TLevelDescription& level, const TSolveOptions& options) {
    return SolveBy(level, options, true);
}

} // namespace klevel
