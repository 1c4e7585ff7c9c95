// The one breadth-first exploration of a level's positions, shared by the solver, the level
// figures and the generator, so that they count the same states in the same order and spend
// one budget, counted in states, within a bound on the memory their arrays take.
#pragma once

#include "ballset.h"
#include "statekey.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <type_traits>
#include <utility>
#include <vector>

namespace klevel::detail {

constexpr std::uint32_t NoState = std::numeric_limits<std::uint32_t>::max();

// An edge is its target's index with what the push did in the top bits: whether another ball
// stopped it or its door absorbed it. Which ball moved in which direction is not kept: the
// edges of a state come in push order (ForEachPush), so the k-th edge is the k-th push.
constexpr std::uint32_t StoppedByBall = 1u << 31;
constexpr std::uint32_t AbsorbedByDoor = 1u << 30;
constexpr std::uint32_t StateBits = AbsorbedByDoor - 1;
inline std::uint32_t Target(std::uint32_t edge) {
    return edge & StateBits;
}

// Calls push(slot, direction, to, stoppedByBall) for every push from `cells` that changes the
// board, in the push order every search and figure shares: slot by slot, each slot's
// directions in TPushDirection's order.
template <typename TPush>
void ForEachPush(const TSlideBoard& board, const TBalls& balls, const TCell* cells, int count,
                 TPush&& push) {
    for (int slot = 0; slot < count; ++slot) {
        const TCell from = cells[slot];
        if (from == Absorbed)
            continue;
        for (int d = 0; d < DirectionCount; ++d) {
            const auto direction = static_cast<TPushDirection>(d);
            bool stoppedByBall = false;
            const TCell to =
                board.Slide(cells, count, from, balls.Start[slot].first, direction, &stoppedByBall);
            if (to != from)
                push(slot, direction, to, stoppedByBall);
        }
    }
}

struct TExploreOptions {
    // The search gives up rather than hold more states than this.
    std::size_t MaxStates = 0;
    // Or rather than let its arrays take more bytes than this, counted as allocated; a larger
    // array is asked for only when it fits beside the one it replaces.
    std::size_t MaxMemory = std::numeric_limits<std::size_t>::max();
    // Every reachable position with every push as an edge; otherwise the search stops at the
    // first winning push and keeps only the way back to the start.
    bool WholeGraph = false;
    // Leaves out the pushes that end with the ball resting against another ball.
    bool WithoutStoppers = false;
};

enum class TExploreEnd { Won, NoWin, OverBudget, OverMemory };

// Uses of a cell, over every push the exploration makes.
constexpr std::uint8_t CellCrossed = 1; // a ball rests on it or slides over it
constexpr std::uint8_t DoorEntered = 2; // a door that absorbed a ball

template <int Words> class TExplorer {
public:
    TExplorer(const TSlideBoard& board, const TBalls& balls, const TExploreOptions& options)
        : FBoard(board), FBalls(balls), FOptions(options),
          FCount(static_cast<int>(balls.Start.size())) {}

    TExploreEnd Run();

    // Every state seen, in breadth-first order (by push order within a state); 0 is the start.
    std::vector<TKey<Words>> States;
    // States held when the first winning push was made: what the search to the first win
    // costs, also when the whole graph is explored.
    std::size_t StatesAtFirstWin = 0;

    // The whole graph only. Depth: pushes from the start, filled in once the hash set is gone.
    // Edges of state i are EdgeBegin[i]..EdgeBegin[i + 1], in push order, duplicates kept: a
    // push is a ball and a direction, and the random pusher chooses among pushes.
    std::vector<std::uint32_t> Depth;
    std::vector<std::uint32_t> EdgeBegin;
    std::vector<std::uint32_t> EdgeTo; // Target() and the push's flags
    std::uint32_t Won = NoState;
    std::vector<std::uint8_t> CellUse; // per board cell, CellCrossed | DoorEntered

    // After WholeGraph's Run: the pushes to the win, NoState for a dead end, through the
    // edges walked backwards (kept in ReverseBegin/ReverseFrom for the figures).
    void MeasureDistancesToWin();
    std::vector<std::uint32_t> DistanceToWin;
    std::vector<std::uint32_t> ReverseBegin;
    std::vector<std::uint32_t> ReverseFrom;

    // The first win only: the states and pushes (slot * DirectionCount + direction) from the
    // start to the last push, which absorbs the last ball.
    std::vector<std::pair<std::uint32_t, std::uint8_t>> WinningPath;

    // The bytes the exploration's arrays hold now.
    std::size_t MemoryHeld() const;

private:
    // Index of the state, adding it when new (reached from `from` by `move`); NoState when
    // that would break a budget. The first win never asks for the index of a known state.
    std::uint32_t Find(const TKey<Words>& key, std::uint64_t hash, std::uint32_t from,
                       std::uint8_t move);
    // Doubles the hash set; false when that would break the memory budget.
    template <typename TSlots> bool Grow(TSlots& slots, auto keyOf);
    void Prefetch(std::uint64_t hash) const {
        if (FOptions.WholeGraph)
            __builtin_prefetch(&FSlots[hash & (FSlots.size() - 1)]);
        else
            __builtin_prefetch(&FKeySlots[hash & (FKeySlots.size() - 1)]);
    }
    void MarkCells(TCell from, TPushDirection direction, TCell to);
    // Whether `more` bytes, asked for while every array is still held, fit the memory budget;
    // when they do not, the exploration ends over it.
    bool Affords(std::size_t more);
    // Room for one more element, the array doubled when full, within the memory budget.
    template <typename T> bool RoomInto(std::vector<T>& array);

    const TSlideBoard& FBoard;
    const TBalls& FBalls;
    TExploreOptions FOptions;
    int FCount;
    // The first win only: the state each state was reached from and the push that did it.
    std::vector<std::uint32_t> FParent;
    std::vector<std::uint8_t> FParentMove;
    // The whole graph's set: the key beside its index, so that a lookup costs one cache miss,
    // not two. The first win's: keys alone, half the size, since it never asks for an index.
    struct TSlot {
        TKey<Words> Key;
        std::uint32_t Index; // NoState for an empty slot
    };
    std::vector<TSlot> FSlots;
    std::vector<TKey<Words>> FKeySlots;
    // The whole graph: where each depth's states begin, for Depth.
    std::vector<std::uint32_t> FDepthBegin;
    std::vector<bool> FMarked; // (from, direction, to) whose cells CellUse already has
    bool FOverMemory = false;
};

template <typename T> std::size_t BytesOf(const std::vector<T>& array) {
    return array.capacity() * sizeof(T);
}
inline std::size_t BytesOf(const std::vector<bool>& array) {
    return array.capacity() / 8;
}

template <int Words> std::size_t TExplorer<Words>::MemoryHeld() const {
    return BytesOf(States) + BytesOf(Depth) + BytesOf(EdgeBegin) + BytesOf(EdgeTo) +
           BytesOf(CellUse) + BytesOf(DistanceToWin) + BytesOf(ReverseBegin) +
           BytesOf(ReverseFrom) + BytesOf(WinningPath) + BytesOf(FParent) + BytesOf(FParentMove) +
           BytesOf(FSlots) + BytesOf(FKeySlots) + BytesOf(FDepthBegin) + BytesOf(FMarked);
}

template <int Words> bool TExplorer<Words>::Affords(std::size_t more) {
    const std::size_t held = MemoryHeld();
    FOverMemory = FOverMemory || held > FOptions.MaxMemory || more > FOptions.MaxMemory - held;
    return !FOverMemory;
}

template <int Words> template <typename T> bool TExplorer<Words>::RoomInto(std::vector<T>& array) {
    if (array.size() < array.capacity())
        return true;
    const std::size_t grown = std::max<std::size_t>(1024, 2 * array.capacity());
    if (!Affords(grown * sizeof(T)))
        return false;
    array.reserve(grown);
    return true;
}

template <int Words>
std::uint32_t TExplorer<Words>::Find(const TKey<Words>& key, std::uint64_t hash, std::uint32_t from,
                                     std::uint8_t move) {
    if (!FOptions.WholeGraph) {
        if ((States.size() + 1) * 2 > FKeySlots.size() &&
            !Grow(FKeySlots, [](const TKey<Words>& held) -> const TKey<Words>& { return held; }))
            return NoState;
        const std::size_t mask = FKeySlots.size() - 1;
        for (std::size_t slot = hash & mask;; slot = (slot + 1) & mask) {
            TKey<Words>& held = FKeySlots[slot];
            if (held.Empty()) {
                if (States.size() >= FOptions.MaxStates || !RoomInto(States) ||
                    !RoomInto(FParent) || !RoomInto(FParentMove))
                    return NoState;
                held = key;
                States.push_back(key);
                FParent.push_back(from);
                FParentMove.push_back(move);
                return static_cast<std::uint32_t>(States.size() - 1);
            }
            if (held == key)
                return 0; // known already
        }
    }
    if ((States.size() + 1) * 2 > FSlots.size() &&
        !Grow(FSlots, [](const TSlot& held) -> const TKey<Words>& { return held.Key; }))
        return NoState;
    const std::size_t mask = FSlots.size() - 1;
    for (std::size_t slot = hash & mask;; slot = (slot + 1) & mask) {
        TSlot& held = FSlots[slot];
        if (held.Index == NoState) {
            if (States.size() >= std::min<std::size_t>(FOptions.MaxStates, StateBits) ||
                !RoomInto(States))
                return NoState;
            held = {key, static_cast<std::uint32_t>(States.size())};
            States.push_back(key);
            return held.Index;
        }
        if (held.Key == key)
            return held.Index;
    }
}

template <int Words>
template <typename TSlots>
bool TExplorer<Words>::Grow(TSlots& slots, auto keyOf) {
    using TSlotType = typename TSlots::value_type;
    TSlotType empty{};
    if constexpr (std::is_same_v<TSlotType, TSlot>)
        empty.Index = NoState;
    else
        empty.Word[0] = TKey<Words>::EmptyMark;
    auto isEmpty = [&](const TSlotType& held) {
        if constexpr (std::is_same_v<TSlotType, TSlot>)
            return held.Index == NoState;
        else
            return held.Empty();
    };
    const std::size_t size = std::max<std::size_t>(1024, slots.size() * 2);
    if (!Affords(size * sizeof(TSlotType)))
        return false;
    TSlots grown(size, empty);
    const std::size_t mask = grown.size() - 1;
    for (const TSlotType& held : slots) {
        if (isEmpty(held))
            continue;
        std::size_t slot = Hash(keyOf(held)) & mask;
        while (!isEmpty(grown[slot]))
            slot = (slot + 1) & mask;
        grown[slot] = held;
    }
    slots.swap(grown);
    return true;
}

template <int Words>
void TExplorer<Words>::MarkCells(TCell from, TPushDirection direction, TCell to) {
    const std::size_t cells = CellUse.size();
    const std::size_t key =
        (from * DirectionCount + static_cast<std::size_t>(direction)) * (cells + 1) +
        (to == Absorbed ? cells : to);
    if (FMarked[key])
        return;
    FMarked[key] = true;
    const int step = FBoard.Offset(direction);
    const int free = FBoard.FreeCells(from, direction);
    // An absorbed ball crosses every free cell of its ray into the door beyond them.
    const int last = to == Absorbed ? free + 1 : (static_cast<int>(to) - from) / step;
    for (int i = 0; i <= last; ++i)
        CellUse[from + i * step] |= CellCrossed;
    if (to == Absorbed)
        CellUse[from + last * step] |= DoorEntered;
}

template <int Words> TExploreEnd TExplorer<Words>::Run() {
    std::vector<TCell> current(FCount);
    std::vector<TCell> next(FCount);
    for (int i = 0; i < FCount; ++i)
        current[i] = FBalls.Start[i].second;
    if (FOptions.WholeGraph) {
        const std::size_t cells = static_cast<std::size_t>(FBoard.Width()) * FBoard.Height();
        const std::size_t marks = cells * DirectionCount * (cells + 1);
        if (!Affords(cells + marks / 8))
            return TExploreEnd::OverMemory;
        CellUse.assign(cells, 0);
        FMarked.assign(marks, false);
        for (const TCell cell : current)
            CellUse[cell] |= CellCrossed;
        FDepthBegin = {0};
    }
    const TKey<Words> start = Pack<Words>(current.data(), FCount);
    const auto overBudget = [this] {
        return FOverMemory ? TExploreEnd::OverMemory : TExploreEnd::OverBudget;
    };
    if (Find(start, Hash(start), NoState, 0) == NoState)
        return overBudget();
    struct TSuccessor {
        TKey<Words> Key;
        std::uint64_t Hash;
        std::uint32_t Flags;
        std::uint8_t Move;
    };
    std::vector<TSuccessor> successors;
    for (std::size_t head = 0; head < States.size(); ++head) {
        if (FOptions.WholeGraph) {
            if (!RoomInto(EdgeBegin))
                return overBudget();
            EdgeBegin.push_back(static_cast<std::uint32_t>(EdgeTo.size()));
            // The states made from the first state of a depth are the first of the next.
            if (head == FDepthBegin.back())
                FDepthBegin.push_back(static_cast<std::uint32_t>(States.size()));
        }
        Unpack(States[head], current.data(), FCount);
        const int live = static_cast<int>(std::count_if(
            current.begin(), current.end(), [](TCell cell) { return cell != Absorbed; }));
        if (live == 0) {
            Won = static_cast<std::uint32_t>(head);
            continue;
        }
        successors.clear();
        bool won = false;
        ForEachPush(FBoard, FBalls, current.data(), FCount,
                    [&](int slot, TPushDirection direction, TCell to, bool stoppedByBall) {
                        if (won || (FOptions.WithoutStoppers && stoppedByBall))
                            return;
                        const auto move = static_cast<std::uint8_t>(slot * DirectionCount +
                                                                    static_cast<int>(direction));
                        if (to == Absorbed && live == 1 && StatesAtFirstWin == 0) {
                            StatesAtFirstWin = States.size();
                            if (!FOptions.WholeGraph) {
                                // Found when made, one push deeper than head: no shorter win.
                                WinningPath.emplace_back(static_cast<std::uint32_t>(head), move);
                                won = true;
                                return;
                            }
                        }
                        if (FOptions.WholeGraph)
                            MarkCells(current[slot], direction, to);
                        next = current;
                        next[slot] = to;
                        FBalls.Resort(next.data(), slot);
                        const TKey<Words> key = Pack<Words>(next.data(), FCount);
                        const std::uint32_t flags = (stoppedByBall ? StoppedByBall : 0) |
                                                    (to == Absorbed ? AbsorbedByDoor : 0);
                        successors.push_back({key, Hash(key), flags, move});
                        Prefetch(successors.back().Hash);
                    });
        if (won) {
            for (std::uint32_t i = static_cast<std::uint32_t>(head); i != 0; i = FParent[i])
                WinningPath.emplace_back(FParent[i], FParentMove[i]);
            std::reverse(WinningPath.begin(), WinningPath.end());
            return TExploreEnd::Won;
        }
        // Looked up once all are prefetched, so that their cache misses overlap.
        for (const TSuccessor& successor : successors) {
            const std::uint32_t index = Find(successor.Key, successor.Hash,
                                             static_cast<std::uint32_t>(head), successor.Move);
            if (index == NoState || (FOptions.WholeGraph && !RoomInto(EdgeTo)))
                return overBudget();
            if (FOptions.WholeGraph)
                EdgeTo.push_back(index | successor.Flags);
        }
    }
    // The graph is whole: no more lookups, so the set's memory goes to the depths and figures.
    std::vector<TSlot>().swap(FSlots);
    std::vector<TKey<Words>>().swap(FKeySlots);
    std::vector<bool>().swap(FMarked);
    if (FOptions.WholeGraph) {
        EdgeBegin.push_back(static_cast<std::uint32_t>(EdgeTo.size()));
        FDepthBegin.push_back(static_cast<std::uint32_t>(States.size()));
        Depth.resize(States.size());
        for (std::size_t d = 0; d + 1 < FDepthBegin.size(); ++d)
            std::fill(Depth.begin() + FDepthBegin[d], Depth.begin() + FDepthBegin[d + 1],
                      static_cast<std::uint32_t>(d));
    }
    return Won == NoState ? TExploreEnd::NoWin : TExploreEnd::Won;
}

template <int Words> void TExplorer<Words>::MeasureDistancesToWin() {
    const std::size_t count = States.size();
    ReverseBegin.assign(count + 1, 0);
    for (const std::uint32_t edge : EdgeTo)
        ++ReverseBegin[Target(edge) + 1];
    for (std::size_t i = 0; i < count; ++i)
        ReverseBegin[i + 1] += ReverseBegin[i];
    ReverseFrom.resize(EdgeTo.size());
    {
        std::vector<std::uint32_t> fill(ReverseBegin.begin(), ReverseBegin.end() - 1);
        for (std::size_t from = 0; from < count; ++from)
            for (std::uint32_t e = EdgeBegin[from]; e < EdgeBegin[from + 1]; ++e)
                ReverseFrom[fill[Target(EdgeTo[e])]++] = static_cast<std::uint32_t>(from);
    }
    DistanceToWin.assign(count, NoState);
    if (Won == NoState)
        return;
    // The queue in breadth-first order backwards from the win; Depth's memory is not touched.
    std::vector<std::uint32_t> queue{Won};
    DistanceToWin[Won] = 0;
    for (std::size_t head = 0; head < queue.size(); ++head) {
        const std::uint32_t at = queue[head];
        for (std::uint32_t e = ReverseBegin[at]; e < ReverseBegin[at + 1]; ++e)
            if (DistanceToWin[ReverseFrom[e]] == NoState) {
                DistanceToWin[ReverseFrom[e]] = DistanceToWin[at] + 1;
                queue.push_back(ReverseFrom[e]);
            }
    }
}

} // namespace klevel::detail
