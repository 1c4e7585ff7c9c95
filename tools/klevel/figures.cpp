#include "figures.h"
#include "ballset.h"
#include "explorer.h"

#include <algorithm>
#include <limits>
#include <vector>

namespace klevel {

namespace {

using namespace detail;

// Breadth-first order lists the states by depth, so one pass adds up the shortest paths.
template <int Words> std::uint64_t CountShortestSolutions(const TExplorer<Words>& graph) {
    constexpr std::uint64_t Most = std::numeric_limits<std::uint64_t>::max();
    std::vector<std::uint64_t> paths(graph.States.size(), 0);
    paths[0] = 1;
    const std::uint32_t last = graph.Depth[graph.Won];
    for (std::size_t from = 0; from < graph.States.size() && graph.Depth[from] < last; ++from) {
        for (std::uint32_t e = graph.EdgeBegin[from]; e < graph.EdgeBegin[from + 1]; ++e) {
            const std::uint32_t to = graph.EdgeTo[e];
            if (graph.Depth[to] == graph.Depth[from] + 1)
                paths[to] = paths[to] > Most - paths[from] ? Most : paths[to] + paths[from];
        }
    }
    return paths[graph.Won];
}

// splitmix64, with plain modulo, so the walks are the same with every standard library.
class TWalkRandom {
public:
    explicit TWalkRandom(std::uint64_t seed) : State_(seed) {}
    std::uint32_t Below(std::uint32_t n) {
        std::uint64_t z = (State_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return static_cast<std::uint32_t>((z ^ (z >> 31)) % n);
    }

private:
    std::uint64_t State_;
};

template <int Words>
int CountRandomWins(const TExplorer<Words>& graph, int walks, int length, std::uint64_t seed) {
    TWalkRandom random(seed);
    int wins = 0;
    for (int walk = 0; walk < walks; ++walk) {
        std::uint32_t at = 0;
        for (int push = 0; push < length && at != graph.Won; ++push) {
            const std::uint32_t begin = graph.EdgeBegin[at];
            const std::uint32_t pushes = graph.EdgeBegin[at + 1] - begin;
            if (pushes == 0)
                break; // no ball can move
            at = graph.EdgeTo[begin + random.Below(pushes)];
        }
        wins += at == graph.Won;
    }
    return wins;
}

} // namespace

TLevelFigures Measure(const TLevelDescription& level, const TFigureOptions& options) {
    const TSlideBoard board(level);
    TLevelFigures figures;
    TBalls balls;
    figures.Message = CollectBalls(level, board, balls);
    if (!figures.Message.empty())
        return figures;
    WithKeyWords(static_cast<int>(balls.Start.size()), [&]<int Words>() {
        TExplorer<Words> graph(board, balls,
                               {.MaxStates = options.MaxPositions, .WholeGraph = true});
        const TExploreEnd end = graph.Run();
        figures.Positions = graph.States.size();
        if (end == TExploreEnd::OverBudget) {
            figures.Status = TSolveStatus::StateBudgetExceeded;
            figures.Message =
                "more than " + std::to_string(options.MaxPositions) + " reachable positions";
            return;
        }
        if (end == TExploreEnd::NoWin) {
            figures.DeadEnds = figures.Positions;
            figures.Message = "no solution (all " + std::to_string(figures.Positions) +
                              " reachable positions searched)";
            return;
        }
        graph.MeasureDistancesToWin();
        figures.Status = TSolveStatus::Solved;
        figures.MinMoves = graph.Depth[graph.Won];
        figures.DeadEnds = static_cast<std::size_t>(
            std::count(graph.DistanceToWin.begin(), graph.DistanceToWin.end(), NoState));
        figures.ShortestSolutions = CountShortestSolutions(graph);
        figures.RandomWalks = options.RandomWalks;
        figures.RandomWins = CountRandomWins(
            graph, options.RandomWalks, options.WalkLengthFactor * figures.MinMoves, options.Seed);
    });
    return figures;
}

} // namespace klevel
