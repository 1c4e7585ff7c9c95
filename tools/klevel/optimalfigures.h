// The figures over a level's shortest solutions, read from the explored graph: the positions
// on shortest solutions, the optimal pushes between them, and which pushes depend on which.
// LEVELS.md defines each figure; figures.cpp is the only user.
#pragma once

#include "ballset.h"
#include "explorer.h"
#include "splitmix.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <numeric>
#include <unordered_map>
#include <vector>

namespace klevel::detail {

using TWide = unsigned __int128;

// A push named by what it touches: the ball's cell before and after (Absorbed when its door
// takes it), and every cell of its path from where it started to the cell that stopped it.
struct TPushPath {
    std::uint32_t Edge;
    int Slot;
    TPushDirection Direction;
    TCell From, To;
    std::vector<TCell> Path;

    bool Crosses(TCell cell) const {
        return cell != Absorbed && std::find(Path.begin(), Path.end(), cell) != Path.end();
    }
};

inline std::vector<TCell> PathOf(const TSlideBoard& board, TCell from, TPushDirection direction,
                                 TCell to) {
    const int step = board.Offset(direction);
    const int free = board.FreeCells(from, direction);
    std::vector<TCell> path;
    // An absorbed ball crosses its ray into the door; one that stops has the cell beyond it,
    // when that is on the board, as the cell that stopped it.
    int cells = to == Absorbed ? free + 1 : (static_cast<int>(to) - from) / step;
    const int x = board.XOf(to == Absorbed ? from : to);
    const int y = board.YOf(to == Absorbed ? from : to);
    const bool beyond =
        to == Absorbed || (direction == TPushDirection::Left    ? x > 0
                           : direction == TPushDirection::Right ? x + 1 < board.Width()
                           : direction == TPushDirection::Up    ? y > 0
                                                                : y + 1 < board.Height());
    if (to != Absorbed && beyond)
        ++cells;
    for (int i = 0; i <= cells; ++i)
        path.push_back(static_cast<TCell>(from + i * step));
    return path;
}

// Two pushes from one position are independent when neither ball's cell before or after its
// push lies in the other's path: then either order gives the same board.
inline bool Independent(const TPushPath& a, const TPushPath& b) {
    return a.Slot != b.Slot && !b.Crosses(a.From) && !b.Crosses(a.To) && !a.Crosses(b.From) &&
           !a.Crosses(b.To);
}

struct TOptimalFigures {
    int DecisionPoints = 0;
    int LongestWalk = 0;
    int StopperEvents = 0;
    int CounterIntuitivePushes = 0;
    int CausalDepth = 0;
    std::uint64_t Plans = 0;
    int HiddenDeadEnd = 0;
    int IndependentGroups = 0;
    int RepeatedPushes = 0;
    int Traps = 0;
};

template <int Words> class TOptimalAnalysis {
public:
    TOptimalAnalysis(const TSlideBoard& board, const TBalls& balls, const TExplorer<Words>& graph)
        : FBoard(board), FBalls(balls), FGraph(graph), FCount(static_cast<int>(balls.Start.size())),
          FLength(graph.Depth[graph.Won]) {
        FIndex.assign(graph.States.size(), NoState);
        for (std::uint32_t s = 0; s < graph.States.size(); ++s)
            if (OnShortestSolution(s)) {
                FIndex[s] = static_cast<std::uint32_t>(FOptimal.size());
                FOptimal.push_back(s);
            }
    }

    TOptimalFigures Measure() {
        TOptimalFigures figures;
        MeasurePaths(figures);
        MeasurePlans(figures);
        figures.HiddenDeadEnd = HiddenDeadEnd();
        figures.IndependentGroups = IndependentGroups();
        figures.RepeatedPushes = RepeatedPushes();
        figures.Traps = Traps();
        return figures;
    }

private:
    bool OnShortestSolution(std::uint32_t s) const {
        const std::uint32_t toWin = FGraph.DistanceToWin[s];
        return toWin != NoState && FGraph.Depth[s] + toWin == FLength;
    }
    bool OptimalEdge(std::uint32_t s, std::uint32_t e) const {
        return FGraph.DistanceToWin[Target(FGraph.EdgeTo[e])] + 1 == FGraph.DistanceToWin[s];
    }
    std::vector<TCell> Cells(std::uint32_t s) const {
        std::vector<TCell> cells(FCount);
        Unpack(FGraph.States[s], cells.data(), FCount);
        return cells;
    }

    // The optimal pushes from a position on a shortest solution, with their paths: the k-th
    // push in push order is the state's k-th edge.
    std::vector<TPushPath> OptimalPushes(std::uint32_t s) const {
        const std::vector<TCell> cells = Cells(s);
        std::vector<TPushPath> pushes;
        std::uint32_t e = FGraph.EdgeBegin[s];
        ForEachPush(FBoard, FBalls, cells.data(), FCount,
                    [&](int slot, TPushDirection direction, TCell to, bool) {
                        if (OptimalEdge(s, e))
                            pushes.push_back({e, slot, direction, cells[slot], to,
                                              PathOf(FBoard, cells[slot], direction, to)});
                        ++e;
                    });
        return pushes;
    }

    // Pushes a ball alone needs into a door of its colour, the other balls standing still;
    // Unreachable when it never gets in.
    static constexpr int Unreachable = std::numeric_limits<int>::max();
    int DistanceAlone(std::vector<TCell> cells, int slot, TCell from) const {
        std::vector<int> seen(static_cast<std::size_t>(FBoard.Width()) * FBoard.Height(), -1);
        std::vector<TCell> layer{from};
        seen[from] = 0;
        for (int pushes = 1; !layer.empty(); ++pushes) {
            std::vector<TCell> nextLayer;
            for (const TCell at : layer) {
                cells[slot] = at;
                for (int d = 0; d < DirectionCount; ++d) {
                    const TCell to =
                        FBoard.Slide(cells.data(), FCount, at, FBalls.Start[slot].first,
                                     static_cast<TPushDirection>(d));
                    if (to == Absorbed)
                        return pushes;
                    if (seen[to] < 0) {
                        seen[to] = pushes;
                        nextLayer.push_back(to);
                    }
                }
            }
            layer.swap(nextLayer);
        }
        return Unreachable;
    }
    bool CounterIntuitive(const std::vector<TCell>& cells, const TPushPath& push) const {
        if (push.To == Absorbed)
            return false;
        const int before = DistanceAlone(cells, push.Slot, push.From);
        return before != Unreachable && DistanceAlone(cells, push.Slot, push.To) > before;
    }

    // Decision points, stopper events and counter-intuitive pushes: the fewest on any shortest
    // solution, adding up from the win backwards. The longest walk too: walk[i][r] is the
    // shortest longest run of pushes that end against no ball from position i on, with r such
    // pushes made just before it.
    void MeasurePaths(TOptimalFigures& figures) const {
        const std::size_t n = FOptimal.size();
        std::vector<int> decisions(n, 0), stoppers(n, 0), counter(n, 0);
        const std::size_t runs = FLength + 1;
        std::vector<int> walk(n * runs, 0);
        for (std::size_t i = n; i-- > 0;) {
            const std::uint32_t s = FOptimal[i];
            if (s == FGraph.Won) {
                for (std::size_t r = 0; r < runs; ++r)
                    walk[i * runs + r] = static_cast<int>(r);
                continue;
            }
            const std::uint32_t begin = FGraph.EdgeBegin[s];
            const std::uint32_t pushes = FGraph.EdgeBegin[s + 1] - begin;
            std::uint32_t optimal = 0, fatal = 0;
            for (std::uint32_t e = begin; e < begin + pushes; ++e) {
                optimal += OptimalEdge(s, e);
                fatal += FGraph.DistanceToWin[Target(FGraph.EdgeTo[e])] == NoState;
            }
            const bool decision = pushes >= 2 && (3 * optimal <= pushes || 2 * fatal >= pushes);
            const std::vector<TCell> cells = Cells(s);
            int bestDecisions = std::numeric_limits<int>::max();
            int bestStoppers = bestDecisions;
            int bestCounter = bestDecisions;
            // Only runs that fit before this position: at most its depth pushes came before.
            const std::size_t before = FGraph.Depth[s] + 1;
            for (std::size_t r = 0; r < before; ++r)
                walk[i * runs + r] = std::numeric_limits<int>::max();
            for (const TPushPath& push : OptimalPushes(s)) {
                const std::uint32_t t = FIndex[Target(FGraph.EdgeTo[push.Edge])];
                bestDecisions = std::min(bestDecisions, decisions[t]);
                const bool stopped = (FGraph.EdgeTo[push.Edge] & StoppedByBall) != 0;
                for (std::size_t r = 0; r < before; ++r) {
                    // A push against a ball ends the walk that led here; any other push
                    // lengthens it.
                    const int via = stopped ? std::max(static_cast<int>(r), walk[t * runs])
                                            : walk[t * runs + r + 1];
                    walk[i * runs + r] = std::min(walk[i * runs + r], via);
                }
                bestStoppers = std::min(bestStoppers, stoppers[t] + stopped);
                bestCounter = std::min(bestCounter, counter[t] + CounterIntuitive(cells, push));
            }
            decisions[i] = bestDecisions + decision;
            stoppers[i] = bestStoppers;
            counter[i] = bestCounter;
        }
        figures.DecisionPoints = decisions[0];
        figures.LongestWalk = walk[0];
        figures.StopperEvents = stoppers[0];
        figures.CounterIntuitivePushes = counter[0];
    }

    // Plans and the causal depth, through the sets of independent optimal pushes a position
    // allows (a set is taken only if making all of its pushes stays on a shortest solution).
    // A plan from s begins with any non-empty subset of the pushes it can begin with, so
    // adding the plans after each set with alternating signs counts every plan once; the
    // counts are taken modulo 2^128, exact while the shortest solutions stay below that. The
    // fewest rounds of independent pushes to the win are the shortest longest chain.
    void MeasurePlans(TOptimalFigures& figures) const {
        const std::size_t n = FOptimal.size();
        std::vector<TWide> plans(n, 0), sequences(n, 0);
        std::vector<int> rounds(n, 0);
        constexpr TWide wideMost = ~TWide{0};
        for (std::size_t i = n; i-- > 0;) {
            const std::uint32_t s = FOptimal[i];
            if (s == FGraph.Won) {
                plans[i] = sequences[i] = 1;
                continue;
            }
            const std::vector<TPushPath> pushes = OptimalPushes(s);
            for (const TPushPath& push : pushes) {
                const TWide more = sequences[FIndex[Target(FGraph.EdgeTo[push.Edge])]];
                sequences[i] = sequences[i] > wideMost - more ? wideMost : sequences[i] + more;
            }
            TWide sum = 0;
            int fewest = std::numeric_limits<int>::max();
            // Depth-first over the sets, each push after the last one taken, following the
            // edges so that the position after a set is known without a lookup.
            struct TFrame {
                std::size_t Next;
                std::uint32_t At;
                int Size;
                std::vector<std::size_t> Taken;
            };
            std::vector<TFrame> stack{{0, s, 0, {}}};
            while (!stack.empty()) {
                TFrame frame = std::move(stack.back());
                stack.pop_back();
                for (std::size_t k = frame.Next; k < pushes.size(); ++k) {
                    bool fits = true;
                    for (const std::size_t taken : frame.Taken)
                        fits = fits && Independent(pushes[taken], pushes[k]);
                    if (!fits)
                        continue;
                    const std::uint32_t at = frame.Size == 0 ? Target(FGraph.EdgeTo[pushes[k].Edge])
                                                             : Follow(frame.At, pushes[k]);
                    if (at == NoState || FGraph.DistanceToWin[at] == NoState ||
                        FGraph.DistanceToWin[at] + frame.Size + 1 != FGraph.DistanceToWin[s])
                        continue; // leaves the shortest solutions, and so would every larger set
                    const std::uint32_t t = FIndex[at];
                    if (frame.Size % 2 == 0)
                        sum += plans[t];
                    else
                        sum -= plans[t];
                    fewest = std::min(fewest, rounds[t]);
                    TFrame deeper{k + 1, at, frame.Size + 1, frame.Taken};
                    deeper.Taken.push_back(k);
                    stack.push_back(std::move(deeper));
                }
            }
            plans[i] = sum;
            rounds[i] = fewest + 1;
        }
        constexpr TWide saturated = std::numeric_limits<std::uint64_t>::max();
        figures.Plans = sequences[0] == wideMost || plans[0] > saturated
                            ? std::numeric_limits<std::uint64_t>::max()
                            : static_cast<std::uint64_t>(plans[0]);
        figures.CausalDepth = rounds[0];
    }

    // The position after `push`, made from `at` where it is still the same push.
    std::uint32_t Follow(std::uint32_t at, const TPushPath& push) const {
        const std::vector<TCell> cells = Cells(at);
        std::uint32_t e = FGraph.EdgeBegin[at];
        std::uint32_t found = NoState;
        ForEachPush(FBoard, FBalls, cells.data(), FCount,
                    [&](int slot, TPushDirection direction, TCell, bool) {
                        if (cells[slot] == push.From && direction == push.Direction)
                            found = Target(FGraph.EdgeTo[e]);
                        ++e;
                    });
        return found; // never NoState: an independent push moves the same way
    }

    // Pushes that repeat an earlier one of the same solution: from the same cell in the same
    // direction, whichever ball it is, a route walked again. The fewest any shortest solution
    // has, found depth-first with the best so far as a bound; a position reached again with the
    // same pushes behind it (commuted pushes) and no fewer repeats is not searched again. The
    // pushes behind a position are told apart by a 64-bit hash of their set, as a chess
    // engine's transposition table tells positions apart.
    int RepeatedPushes() const {
        const std::size_t keys =
            static_cast<std::size_t>(FBoard.Width()) * FBoard.Height() * DirectionCount;
        std::vector<std::uint64_t> salt(keys);
        std::uint64_t state = 0x5245'5045'4154'4544ull;
        for (std::uint64_t& s : salt)
            s = SplitMix64(state);
        std::vector<std::uint8_t> pushed(keys, 0);
        struct TKeyHash {
            std::size_t operator()(const std::pair<std::uint32_t, std::uint64_t>& key) const {
                return std::hash<std::uint64_t>()(key.second ^ key.first * 0x9E3779B97F4A7C15ull);
            }
        };
        std::unordered_map<std::pair<std::uint32_t, std::uint64_t>, int, TKeyHash> reached;
        int best = static_cast<int>(FLength);
        auto visit = [&](auto&& self, std::uint32_t s, std::uint64_t behind, int repeats) -> void {
            if (repeats >= best)
                return;
            if (s == FGraph.Won) {
                best = repeats;
                return;
            }
            auto [where, added] = reached.try_emplace({s, behind}, repeats);
            if (!added) {
                if (where->second <= repeats)
                    return;
                where->second = repeats;
            }
            std::vector<TPushPath> pushes = OptimalPushes(s);
            auto key = [](const TPushPath& push) {
                return static_cast<std::size_t>(push.From) * DirectionCount +
                       static_cast<std::size_t>(push.Direction);
            };
            // New routes first, so that a good bound is found early.
            std::stable_partition(pushes.begin(), pushes.end(),
                                  [&](const TPushPath& push) { return !pushed[key(push)]; });
            for (const TPushPath& push : pushes) {
                const std::size_t k = key(push);
                const std::uint32_t t = Target(FGraph.EdgeTo[push.Edge]);
                if (pushed[k]) {
                    self(self, t, behind, repeats + 1);
                } else {
                    pushed[k] = 1;
                    self(self, t, behind ^ salt[k], repeats);
                    pushed[k] = 0;
                }
            }
        };
        visit(visit, 0, 0, 0);
        return best;
    }

    // Fatal pushes one push off the way: from any position on a shortest solution, each push
    // after which the level can no longer be won. Each is a trap a careful player must see.
    int Traps() const {
        int traps = 0;
        for (const std::uint32_t s : FOptimal)
            for (std::uint32_t e = FGraph.EdgeBegin[s]; e < FGraph.EdgeBegin[s + 1]; ++e)
                traps += FGraph.DistanceToWin[Target(FGraph.EdgeTo[e])] == NoState;
        return traps;
    }

    // The most balls a player still absorbs after a fatal push from a position on a shortest
    // solution, before none can ever be absorbed again. A dead end absorbs at least v more
    // when it reaches a push that absorbs a ball into a dead end that absorbs at least v - 1.
    int HiddenDeadEnd() const {
        const std::size_t count = FGraph.States.size();
        std::vector<std::uint8_t> absorbs(count, 0);
        auto dead = [&](std::uint32_t s) { return FGraph.DistanceToWin[s] == NoState; };
        for (int v = 1; v <= FCount; ++v) {
            std::vector<std::uint32_t> queue;
            for (std::uint32_t s = 0; s < count; ++s) {
                if (!dead(s) || absorbs[s] >= v)
                    continue;
                for (std::uint32_t e = FGraph.EdgeBegin[s]; e < FGraph.EdgeBegin[s + 1]; ++e)
                    if ((FGraph.EdgeTo[e] & AbsorbedByDoor) &&
                        absorbs[Target(FGraph.EdgeTo[e])] >= v - 1) {
                        queue.push_back(s);
                        break;
                    }
            }
            if (queue.empty())
                break;
            for (const std::uint32_t s : queue)
                absorbs[s] = static_cast<std::uint8_t>(v);
            for (std::size_t head = 0; head < queue.size(); ++head) {
                const std::uint32_t at = queue[head];
                for (std::uint32_t e = FGraph.ReverseBegin[at]; e < FGraph.ReverseBegin[at + 1];
                     ++e) {
                    const std::uint32_t from = FGraph.ReverseFrom[e];
                    if (dead(from) && absorbs[from] < v) {
                        absorbs[from] = static_cast<std::uint8_t>(v);
                        queue.push_back(from);
                    }
                }
            }
        }
        int most = 0;
        for (const std::uint32_t s : FOptimal)
            for (std::uint32_t e = FGraph.EdgeBegin[s]; e < FGraph.EdgeBegin[s + 1]; ++e)
                if (dead(Target(FGraph.EdgeTo[e])))
                    most = std::max<int>(most, absorbs[Target(FGraph.EdgeTo[e])]);
        return most;
    }

    // Balls are one group when, on some shortest solution, a push of one depends on a push of
    // the other. Positions are told apart by which ball stands in which slot, so that a ball
    // keeps its name; a ball's rest cells before a push (on any way there) and after it (on
    // any way on) are what the push's path may touch.
    int IndependentGroups() const {
        constexpr int mostNamed = 10; // six bits a ball in a 64-bit name
        if (FCount > mostNamed)
            return 0;
        const int words = (FBoard.Width() * FBoard.Height() + 63) / 64;
        struct TNode {
            std::uint32_t State;
            std::uint64_t Names;
        };
        std::vector<TNode> nodes;
        struct TKeyHash {
            std::size_t operator()(const std::pair<std::uint32_t, std::uint64_t>& key) const {
                return std::hash<std::uint64_t>()(key.second * 0x9E3779B97F4A7C15ull ^ key.first);
            }
        };
        std::unordered_map<std::pair<std::uint32_t, std::uint64_t>, std::uint32_t, TKeyHash> known;
        auto name = [&](const std::vector<int>& names) {
            std::uint64_t packed = 0;
            for (int i = 0; i < FCount; ++i)
                packed |= std::uint64_t(names[i]) << (6 * i);
            return packed;
        };
        auto nameOf = [&](std::uint64_t packed, int slot) {
            return int(packed >> (6 * slot) & 63);
        };
        struct TStep {
            std::uint32_t From, To;
            int Ball;
            std::vector<TCell> Path;
        };
        std::vector<TStep> steps;
        std::vector<int> start(FCount);
        std::iota(start.begin(), start.end(), 0);
        nodes.push_back({0, name(start)});
        known[{0, nodes[0].Names}] = 0;
        for (std::uint32_t u = 0; u < nodes.size(); ++u) {
            const TNode node = nodes[u];
            const std::vector<TCell> cells = Cells(node.State);
            for (const TPushPath& push : OptimalPushes(node.State)) {
                std::vector<TCell> next = cells;
                std::vector<int> names(FCount);
                for (int i = 0; i < FCount; ++i)
                    names[i] = nameOf(node.Names, i);
                const int ball = names[push.Slot];
                next[push.Slot] = push.To;
                // The same swaps as TBalls::Resort, on the names too.
                const auto [first, end] = FBalls.GroupOf[push.Slot];
                for (int i = push.Slot; i > first && next[i - 1] > next[i]; --i) {
                    std::swap(next[i - 1], next[i]);
                    std::swap(names[i - 1], names[i]);
                }
                for (int i = push.Slot; i + 1 < end && next[i + 1] < next[i]; ++i) {
                    std::swap(next[i], next[i + 1]);
                    std::swap(names[i], names[i + 1]);
                }
                // Absorbed balls are all alike: their names in order, so positions do not
                // multiply by the order they went in.
                int absorbedFrom = end;
                while (absorbedFrom > first && next[absorbedFrom - 1] == Absorbed)
                    --absorbedFrom;
                std::sort(names.begin() + absorbedFrom, names.begin() + end);
                const std::pair key{Target(FGraph.EdgeTo[push.Edge]), name(names)};
                auto [where, added] =
                    known.try_emplace(key, static_cast<std::uint32_t>(nodes.size()));
                if (added)
                    nodes.push_back({key.first, key.second});
                steps.push_back({u, where->second, ball, push.Path});
            }
        }
        // Rest cells per node and ball: before (on some way from the start) and after (on some
        // way to the win). Nodes were numbered in breadth-first order, every step one deeper.
        const std::size_t stride = static_cast<std::size_t>(FCount) * words;
        std::vector<std::uint64_t> before(nodes.size() * stride, 0),
            after(nodes.size() * stride, 0);
        auto mark = [&](std::vector<std::uint64_t>& sets, std::uint32_t node) {
            const std::vector<TCell> cells = Cells(nodes[node].State);
            for (int slot = 0; slot < FCount; ++slot)
                if (cells[slot] != Absorbed)
                    sets[node * stride + nameOf(nodes[node].Names, slot) * words +
                         cells[slot] / 64] |= std::uint64_t{1} << (cells[slot] % 64);
        };
        for (std::uint32_t u = 0; u < nodes.size(); ++u) {
            mark(before, u);
            mark(after, u);
        }
        for (const TStep& step : steps)
            for (std::size_t w = 0; w < stride; ++w)
                before[step.To * stride + w] |= before[step.From * stride + w];
        for (std::size_t i = steps.size(); i-- > 0;)
            for (std::size_t w = 0; w < stride; ++w)
                after[steps[i].From * stride + w] |= after[steps[i].To * stride + w];
        std::vector<int> group(FCount);
        std::iota(group.begin(), group.end(), 0);
        auto root = [&](int b) {
            while (group[b] != b)
                b = group[b] = group[group[b]];
            return b;
        };
        for (const TStep& step : steps)
            for (int other = 0; other < FCount; ++other) {
                if (other == step.Ball || root(other) == root(step.Ball))
                    continue;
                for (const TCell cell : step.Path) {
                    const std::size_t w = other * words + cell / 64;
                    const std::uint64_t bit = std::uint64_t{1} << (cell % 64);
                    if ((before[step.From * stride + w] | after[step.To * stride + w]) & bit) {
                        group[root(other)] = root(step.Ball);
                        break;
                    }
                }
            }
        int groups = 0;
        for (int b = 0; b < FCount; ++b)
            groups += root(b) == b;
        return groups;
    }

    const TSlideBoard& FBoard;
    const TBalls& FBalls;
    const TExplorer<Words>& FGraph;
    int FCount;
    std::uint32_t FLength;
    std::vector<std::uint32_t> FOptimal; // positions on shortest solutions, breadth-first order
    std::vector<std::uint32_t> FIndex;   // a position's place in FOptimal, or NoState
};

} // namespace klevel::detail
