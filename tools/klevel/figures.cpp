#include "figures.h"
#include "amounts.h"
#include "ballset.h"
#include "explorer.h"
#include "optimalfigures.h"
#include "splitmix.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <limits>
#include <sstream>
#include <stdexcept>
#include <vector>

namespace klevel {

namespace {

using namespace detail;

// Breadth-first order lists the states by depth, so one pass adds up the shortest paths.
template <int Words> std::uint64_t CountShortestSolutions(const TExplorer<Words>& graph) {
    constexpr std::uint64_t most = std::numeric_limits<std::uint64_t>::max();
    std::vector<std::uint64_t> paths(graph.States.size(), 0);
    paths[0] = 1;
    const std::uint32_t last = graph.Depth[graph.Won];
    for (std::size_t from = 0; from < graph.States.size() && graph.Depth[from] < last; ++from) {
        for (std::uint32_t e = graph.EdgeBegin[from]; e < graph.EdgeBegin[from + 1]; ++e) {
            const std::uint32_t to = Target(graph.EdgeTo[e]);
            if (graph.Depth[to] == graph.Depth[from] + 1)
                paths[to] = paths[to] > most - paths[from] ? most : paths[to] + paths[from];
        }
    }
    return paths[graph.Won];
}

// splitmix64, with plain modulo, so the walks are the same with every standard library.
class TWalkRandom {
public:
    explicit TWalkRandom(std::uint64_t seed) : FState(seed) {}
    std::uint32_t Below(std::uint32_t n) {
        return static_cast<std::uint32_t>(SplitMix64(FState) % n);
    }

private:
    std::uint64_t FState;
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
            at = Target(graph.EdgeTo[begin + random.Below(pushes)]);
        }
        wins += at == graph.Won;
    }
    return wins;
}

// The random pusher's chance to win within `length` pushes, exactly: from the win backwards,
// one push more each round, a position's chance is the mean over its pushes of the chances
// after them. Dead ends stay at nothing, so the rounds visit only the positions that can still
// win, over their edges into such positions (renumbered, in place), and of them only those
// near enough to the win for the pushes left. The last figure: it takes the graph apart, so
// that its arrays fit where the graph was.
template <int Words> double RandomWinChance(TExplorer<Words>& graph, int length) {
    std::vector<std::uint32_t> begin{0}, toWin;
    std::vector<double> share; // of a push among its position's pushes, those into dead ends too
    std::uint32_t start = 0, won = 0;
    {
        std::vector<std::uint32_t> compact(graph.States.size(), NoState);
        std::uint32_t live = 0;
        for (std::uint32_t s = 0; s < graph.States.size(); ++s)
            if (graph.DistanceToWin[s] != NoState)
                compact[s] = live++;
        std::size_t kept = 0; // never ahead of the edge being read
        for (std::uint32_t s = 0; s < graph.States.size(); ++s) {
            if (compact[s] == NoState)
                continue;
            for (std::uint32_t e = graph.EdgeBegin[s]; e < graph.EdgeBegin[s + 1]; ++e)
                if (compact[Target(graph.EdgeTo[e])] != NoState)
                    graph.EdgeTo[kept++] = compact[Target(graph.EdgeTo[e])];
            begin.push_back(static_cast<std::uint32_t>(kept));
            share.push_back(
                1.0 / std::max<std::uint32_t>(1, graph.EdgeBegin[s + 1] - graph.EdgeBegin[s]));
            toWin.push_back(graph.DistanceToWin[s]);
        }
        start = compact[0];
        won = compact[graph.Won];
    }
    std::vector<TKey<Words>>().swap(graph.States);
    std::vector<std::uint32_t>().swap(graph.DistanceToWin);
    std::vector<std::uint32_t>().swap(graph.EdgeBegin);
    const std::vector<std::uint32_t>& to = graph.EdgeTo;
    const std::size_t live = toWin.size();
    std::vector<double> chance(live, 0.0), next(live, 0.0);
    chance[won] = next[won] = 1.0;
    for (int left = 1; left <= length; ++left) {
        for (std::uint32_t i = 0; i < live; ++i) {
            if (i == won || toWin[i] > static_cast<std::uint32_t>(left))
                continue;
            double sum = 0;
            for (std::uint32_t e = begin[i]; e < begin[i + 1]; ++e)
                sum += chance[to[e]];
            next[i] = sum * share[i];
        }
        chance.swap(next);
    }
    return chance[start];
}

// Whether the win is out of reach with only the pushes that do not end against another ball.
template <int Words> bool NeedsStopper(const TExplorer<Words>& graph) {
    std::vector<bool> seen(graph.States.size(), false);
    std::vector<std::uint32_t> queue{0};
    seen[0] = true;
    for (std::size_t head = 0; head < queue.size(); ++head)
        for (std::uint32_t e = graph.EdgeBegin[queue[head]]; e < graph.EdgeBegin[queue[head] + 1];
             ++e)
            if (!(graph.EdgeTo[e] & StoppedByBall) && !seen[Target(graph.EdgeTo[e])]) {
                seen[Target(graph.EdgeTo[e])] = true;
                queue.push_back(Target(graph.EdgeTo[e]));
            }
    return !seen[graph.Won];
}

// Floor cells (neither wall nor door) no ball ever rests on or crosses, and doors no ball
// ever enters.
template <int Words>
void CountUnreachable(const TLevelDescription& level, const TSlideBoard& board,
                      const TExplorer<Words>& graph, TLevelFigures& figures) {
    std::vector<bool> floor(graph.CellUse.size(), true);
    for (const TLevelPiece& piece : level.Pieces) {
        const TCell cell = board.CellAt(piece.X, piece.Y);
        if (piece.Kind == 'W' || piece.Kind == 'D')
            floor[cell] = false;
        if (piece.Kind == 'D' && !(graph.CellUse[cell] & DoorEntered)) {
            ++figures.UnreachableDoors;
            figures.UnreachableCells.emplace_back(piece.X, piece.Y);
        }
    }
    for (std::size_t cell = 0; cell < floor.size(); ++cell)
        if (floor[cell] && !(graph.CellUse[cell] & CellCrossed)) {
            ++figures.UnreachableFloor;
            figures.UnreachableCells.emplace_back(board.XOf(static_cast<TCell>(cell)),
                                                  board.YOf(static_cast<TCell>(cell)));
        }
}

} // namespace

const char* const FigureTableHeader =
    "# level, minimum moves, positions, dead ends, shortest solutions, random pusher's chance to"
    " win in %, needs a stopper, decision points, stopper events, counter-intuitive pushes,"
    " causal depth, plans, hidden dead end, independent groups, unreachable floor cells,"
    " unreachable doors, longest walk, repeated pushes, traps";

std::string FigureTableRow(const std::string& fileName, const TLevelFigures& f) {
    char chance[32];
    std::snprintf(chance, sizeof chance, "%.4f", 100 * f.RandomWinChance);
    std::string row = fileName;
    for (const std::string& field :
         {std::to_string(f.MinMoves), std::to_string(f.Positions), std::to_string(f.DeadEnds),
          std::to_string(f.ShortestSolutions), std::string(chance),
          std::to_string(int{f.NeedsStopper}), std::to_string(f.DecisionPoints),
          std::to_string(f.StopperEvents), std::to_string(f.CounterIntuitivePushes),
          std::to_string(f.CausalDepth), std::to_string(f.Plans), std::to_string(f.HiddenDeadEnd),
          std::to_string(f.IndependentGroups), std::to_string(f.UnreachableFloor),
          std::to_string(f.UnreachableDoors), std::to_string(f.LongestWalk),
          std::to_string(f.RepeatedPushes), std::to_string(f.Traps)})
        row += ' ' + field;
    return row;
}

std::vector<TFigureTableEntry> ReadFigureTable(const std::string& path) {
    std::ifstream file(path);
    if (!file)
        throw std::runtime_error(path + ": cannot be read");
    std::vector<TFigureTableEntry> rows;
    int lineNumber = 0;
    for (std::string line; std::getline(file, line);) {
        ++lineNumber;
        if (line.empty() || line[0] == '#')
            continue;
        std::istringstream fields(line);
        TFigureTableEntry row;
        TLevelFigures& f = row.Figures;
        int needsStopper = -1;
        // In FigureTableRow's order.
        fields >> row.FileName >> f.MinMoves >> f.Positions >> f.DeadEnds >> f.ShortestSolutions >>
            f.RandomWinChance >> needsStopper >> f.DecisionPoints >> f.StopperEvents >>
            f.CounterIntuitivePushes >> f.CausalDepth >> f.Plans >> f.HiddenDeadEnd >>
            f.IndependentGroups >> f.UnreachableFloor >> f.UnreachableDoors >> f.LongestWalk >>
            f.RepeatedPushes >> f.Traps;
        std::string rest;
        if (!fields || fields >> rest || (needsStopper != 0 && needsStopper != 1))
            throw std::runtime_error(path + ':' + std::to_string(lineNumber) +
                                     ": not a row of the figures' table");
        f.Status = TSolveStatus::Solved;
        f.RandomWinChance /= 100;
        f.NeedsStopper = needsStopper == 1;
        rows.push_back(row);
    }
    return rows;
}

TLevelFigures Measure(const TLevelDescription& level, const TFigureOptions& options) {
    const TSlideBoard board(level);
    TLevelFigures figures;
    TBalls balls;
    figures.Message = CollectBalls(level, board, balls);
    if (!figures.Message.empty())
        return figures;
    WithKeyWords(static_cast<int>(balls.Start.size()), [&]<int Words>() {
        TExplorer<Words> graph(board, balls,
                               {.MaxStates = options.MaxPositions,
                                .MaxMemory = options.MaxMemory,
                                .WholeGraph = true});
        const TExploreEnd end = graph.Run();
        figures.Positions = graph.States.size();
        if (end == TExploreEnd::OverBudget) {
            figures.Status = TSolveStatus::StateBudgetExceeded;
            figures.Message =
                "more than " + std::to_string(options.MaxPositions) + " reachable positions";
            return;
        }
        if (end == TExploreEnd::OverMemory) {
            figures.Status = TSolveStatus::MemoryBudgetExceeded;
            figures.Message = "more reachable positions than fit in " +
                              MemorySizeText(options.MaxMemory) + " (" +
                              std::to_string(figures.Positions) + " held)";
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
        const int length = options.WalkLengthFactor * figures.MinMoves;
        figures.SampledWalks = options.SampledWalks;
        figures.SampledWins = CountRandomWins(graph, options.SampledWalks, length, options.Seed);
        if (options.CountsOnly)
            return;
        figures.NeedsStopper = NeedsStopper(graph);
        CountUnreachable(level, board, graph, figures);
        const TOptimalFigures optimal = TOptimalAnalysis<Words>(board, balls, graph).Measure();
        figures.DecisionPoints = optimal.DecisionPoints;
        figures.LongestWalk = optimal.LongestWalk;
        figures.StopperEvents = optimal.StopperEvents;
        figures.CounterIntuitivePushes = optimal.CounterIntuitivePushes;
        figures.CausalDepth = optimal.CausalDepth;
        figures.Plans = optimal.Plans;
        figures.HiddenDeadEnd = optimal.HiddenDeadEnd;
        figures.IndependentGroups = optimal.IndependentGroups;
        figures.RepeatedPushes = optimal.RepeatedPushes;
        figures.Traps = optimal.Traps;
        // The random pusher needs only the edges, so the rest makes room for its copy of them.
        std::vector<std::uint32_t>().swap(graph.ReverseFrom);
        std::vector<std::uint32_t>().swap(graph.ReverseBegin);
        std::vector<std::uint32_t>().swap(graph.Depth);
        figures.RandomWinChance = RandomWinChance(graph, length);
    });
    return figures;
}

} // namespace klevel
