#include "figures.h"
#include "solverboard.h"

#include <algorithm>
#include <limits>
#include <vector>

namespace klevel {

namespace {

using namespace detail;

constexpr std::uint32_t None = std::numeric_limits<std::uint32_t>::max();

// Every position reachable from the start, in breadth-first order (index 0 is the start), with
// one edge per push that changes the board.
template <int Words> class TStateGraph {
public:
    std::vector<TKey<Words>> States;
    std::vector<std::uint32_t> Depth; // pushes from the start
    std::vector<std::uint32_t> EdgeBegin;
    std::vector<std::uint32_t> Edges;
    std::uint32_t Won = None;

    // False when the level has more positions than the bound.
    bool Explore(const TBoard& board, const TBalls& balls, std::size_t bound);

private:
    // Index of the state, adding it when new; None when the bound is reached.
    std::uint32_t Find(const TKey<Words>& key, std::uint64_t hash, std::uint32_t depth,
                       std::size_t bound);
    void Grow();

    // The key beside its index, so that a lookup costs one cache miss, not two.
    struct TSlot {
        TKey<Words> Key;
        std::uint32_t Index; // None for an empty slot
    };
    std::vector<TSlot> Slots_;
};

template <int Words>
std::uint32_t TStateGraph<Words>::Find(const TKey<Words>& key, std::uint64_t hash,
                                       std::uint32_t depth, std::size_t bound) {
    if ((States.size() + 1) * 2 > Slots_.size())
        Grow();
    const std::size_t mask = Slots_.size() - 1;
    for (std::size_t slot = hash & mask;; slot = (slot + 1) & mask) {
        TSlot& held = Slots_[slot];
        if (held.Index == None) {
            if (States.size() >= bound)
                return None;
            held = {key, static_cast<std::uint32_t>(States.size())};
            States.push_back(key);
            Depth.push_back(depth);
            return held.Index;
        }
        if (held.Key == key)
            return held.Index;
    }
}

template <int Words> void TStateGraph<Words>::Grow() {
    std::vector<TSlot> slots(std::max<std::size_t>(1024, Slots_.size() * 2), TSlot{{}, None});
    const std::size_t mask = slots.size() - 1;
    for (const TSlot& held : Slots_) {
        if (held.Index == None)
            continue;
        std::size_t slot = Hash(held.Key) & mask;
        while (slots[slot].Index != None)
            slot = (slot + 1) & mask;
        slots[slot] = held;
    }
    Slots_.swap(slots);
}

template <int Words>
bool TStateGraph<Words>::Explore(const TBoard& board, const TBalls& balls, std::size_t bound) {
    const int count = static_cast<int>(balls.Start.size());
    std::vector<TCell> current(count);
    std::vector<TCell> next(count);
    for (int i = 0; i < count; ++i)
        current[i] = balls.Start[i].second;
    const TKey<Words> start = Pack<Words>(current.data(), count);
    Find(start, Hash(start), 0, bound);
    struct TSuccessor {
        TKey<Words> Key;
        std::uint64_t Hash;
    };
    std::vector<TSuccessor> successors;
    for (std::size_t head = 0; head < States.size(); ++head) {
        EdgeBegin.push_back(static_cast<std::uint32_t>(Edges.size()));
        Unpack(States[head], current.data(), count);
        if (std::all_of(current.begin(), current.end(),
                        [](TCell cell) { return cell == Absorbed; })) {
            Won = static_cast<std::uint32_t>(head);
            continue;
        }
        successors.clear();
        for (int slot = 0; slot < count; ++slot) {
            const TCell from = current[slot];
            if (from == Absorbed)
                continue;
            for (int d = 0; d < DirectionCount; ++d) {
                const TCell to = board.Slide(current.data(), count, from, balls.Start[slot].first,
                                             static_cast<TDirection>(d));
                if (to == from)
                    continue;
                next = current;
                next[slot] = to;
                balls.Resort(next.data(), slot);
                const TKey<Words> key = Pack<Words>(next.data(), count);
                successors.push_back({key, Hash(key)});
                __builtin_prefetch(&Slots_[successors.back().Hash & (Slots_.size() - 1)]);
            }
        }
        // Looked up once all are prefetched, so that their cache misses overlap.
        for (const TSuccessor& successor : successors) {
            const std::uint32_t index = Find(successor.Key, successor.Hash,
                                             static_cast<std::uint32_t>(Depth[head] + 1), bound);
            if (index == None)
                return false;
            Edges.push_back(index);
        }
    }
    EdgeBegin.push_back(static_cast<std::uint32_t>(Edges.size()));
    return true;
}

template <int Words> std::size_t CountDeadEnds(const TStateGraph<Words>& graph) {
    const std::size_t count = graph.States.size();
    // Walk the edges backwards from the won position: what it cannot reach is a dead end.
    std::vector<std::uint32_t> reverseBegin(count + 1, 0);
    for (const std::uint32_t to : graph.Edges)
        ++reverseBegin[to + 1];
    for (std::size_t i = 0; i < count; ++i)
        reverseBegin[i + 1] += reverseBegin[i];
    std::vector<std::uint32_t> reverse(graph.Edges.size());
    std::vector<std::uint32_t> fill(reverseBegin.begin(), reverseBegin.end() - 1);
    for (std::size_t from = 0; from < count; ++from)
        for (std::uint32_t e = graph.EdgeBegin[from]; e < graph.EdgeBegin[from + 1]; ++e)
            reverse[fill[graph.Edges[e]]++] = static_cast<std::uint32_t>(from);
    std::vector<bool> winnable(count, false);
    std::vector<std::uint32_t> queue{graph.Won};
    winnable[graph.Won] = true;
    for (std::size_t head = 0; head < queue.size(); ++head)
        for (std::uint32_t e = reverseBegin[queue[head]]; e < reverseBegin[queue[head] + 1]; ++e)
            if (!winnable[reverse[e]]) {
                winnable[reverse[e]] = true;
                queue.push_back(reverse[e]);
            }
    return count - queue.size();
}

// Breadth-first order lists the states by depth, so one pass adds up the shortest paths.
template <int Words> std::uint64_t CountShortestSolutions(const TStateGraph<Words>& graph) {
    constexpr std::uint64_t Most = std::numeric_limits<std::uint64_t>::max();
    std::vector<std::uint64_t> paths(graph.States.size(), 0);
    paths[0] = 1;
    const std::uint32_t last = graph.Depth[graph.Won];
    for (std::size_t from = 0; from < graph.States.size() && graph.Depth[from] < last; ++from) {
        for (std::uint32_t e = graph.EdgeBegin[from]; e < graph.EdgeBegin[from + 1]; ++e) {
            const std::uint32_t to = graph.Edges[e];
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
int CountRandomWins(const TStateGraph<Words>& graph, int walks, int length, std::uint64_t seed) {
    TWalkRandom random(seed);
    int wins = 0;
    for (int walk = 0; walk < walks; ++walk) {
        std::uint32_t at = 0;
        for (int push = 0; push < length && at != graph.Won; ++push) {
            const std::uint32_t begin = graph.EdgeBegin[at];
            const std::uint32_t pushes = graph.EdgeBegin[at + 1] - begin;
            if (pushes == 0)
                break; // no ball can move
            at = graph.Edges[begin + random.Below(pushes)];
        }
        wins += at == graph.Won;
    }
    return wins;
}

} // namespace

TLevelFigures Measure(const TLevelDescription& level, const TFigureOptions& options) {
    const TBoard board(level);
    TLevelFigures figures;
    TBalls balls;
    figures.Message = CollectBalls(level, board, balls);
    if (!figures.Message.empty())
        return figures;
    WithKeyWords(static_cast<int>(balls.Start.size()), [&]<int Words>() {
        TStateGraph<Words> graph;
        const bool whole = graph.Explore(board, balls, options.MaxPositions);
        figures.Positions = graph.States.size();
        if (!whole) {
            figures.Status = TSolveStatus::MemoryBoundExceeded;
            figures.Message =
                "more than " + std::to_string(options.MaxPositions) + " reachable positions";
            return;
        }
        if (graph.Won == None) {
            figures.DeadEnds = figures.Positions;
            figures.Message = "no solution (all " + std::to_string(figures.Positions) +
                              " reachable positions searched)";
            return;
        }
        figures.Status = TSolveStatus::Solved;
        figures.MinMoves = graph.Depth[graph.Won];
        figures.DeadEnds = CountDeadEnds(graph);
        figures.ShortestSolutions = CountShortestSolutions(graph);
        figures.RandomWalks = options.RandomWalks;
        figures.RandomWins = CountRandomWins(
            graph, options.RandomWalks, options.WalkLengthFactor * figures.MinMoves, options.Seed);
    });
    return figures;
}

} // namespace klevel
