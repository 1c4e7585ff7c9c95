#include "solver.h"
#include "solverboard.h"

#include <algorithm>
#include <array>
#include <stdexcept>
#include <utility>

namespace klevel {

const char* DirectionName(TDirection direction) {
    switch (direction) {
    case TDirection::Left:
        return "left";
    case TDirection::Right:
        return "right";
    case TDirection::Up:
        return "up";
    case TDirection::Down:
        return "down";
    }
    return "?";
}

namespace {

using namespace detail;

// Everything the search holds lives in these containers; each grows only through Reserve, which
// refuses growth beyond the memory bound.
template <int Words> class TSearchMemory {
public:
    explicit TSearchMemory(std::size_t bound) : Bound_(bound) {}

    std::vector<TKey<Words>> Queue;     // every state seen, in breadth-first order
    std::vector<std::uint32_t> Parents; // index of the state each state was reached from
    std::vector<std::uint8_t> Moves;    // slot * DirectionCount + direction that reached it

    // Returns false when the set is full and growing it would break the bound.
    bool Insert(const TKey<Words>& key, std::uint64_t hash, bool& inserted);
    // Starts loading the slot a key hashes to, so a batch of lookups overlaps its cache misses.
    void Prefetch(std::uint64_t hash) const {
        if (!Slots_.empty())
            __builtin_prefetch(&Slots_[hash & (Slots_.size() - 1)]);
    }
    // Makes room for one more state in the queue; false when that would break the bound.
    bool ReserveState();

private:
    std::size_t BytesInUse() const {
        return Queue.capacity() * sizeof(TKey<Words>) + Parents.capacity() * sizeof(std::uint32_t) +
               Moves.capacity() + Slots_.size() * sizeof(TKey<Words>);
    }
    bool GrowSet();

    std::size_t Bound_;
    std::vector<TKey<Words>> Slots_;
    std::size_t Count_ = 0;
};

template <int Words> bool TSearchMemory<Words>::ReserveState() {
    if (Queue.size() < Queue.capacity())
        return true;
    // Reallocation briefly holds the old and the new buffers; near the bound grow by less.
    constexpr std::size_t PerState = sizeof(TKey<Words>) + sizeof(std::uint32_t) + 1;
    const std::size_t old = Queue.capacity();
    const std::size_t others = BytesInUse() - old * PerState;
    if (others + 2 * old * PerState + PerState > Bound_)
        return false;
    const std::size_t capacity =
        std::min({std::max<std::size_t>(1024, 2 * old), (Bound_ - others) / PerState - old,
                  std::size_t{0xFFFFFFFFu}});
    if (capacity <= old)
        return false;
    Queue.reserve(capacity);
    Parents.reserve(capacity);
    Moves.reserve(capacity);
    return true;
}

template <int Words>
bool TSearchMemory<Words>::Insert(const TKey<Words>& key, std::uint64_t hash, bool& inserted) {
    // Past half full the set grows if the bound allows, and tolerates up to 7/8 if not.
    if ((Count_ + 1) * 2 > Slots_.size() && !GrowSet() && (Count_ + 1) * 8 > Slots_.size() * 7)
        return false;
    const std::size_t mask = Slots_.size() - 1;
    for (std::size_t slot = hash & mask;; slot = (slot + 1) & mask) {
        if (Slots_[slot].Empty()) {
            Slots_[slot] = key;
            ++Count_;
            inserted = true;
            return true;
        }
        if (Slots_[slot] == key) {
            inserted = false;
            return true;
        }
    }
}

template <int Words> bool TSearchMemory<Words>::GrowSet() {
    const std::size_t size = std::max<std::size_t>(1024, Slots_.size() * 2);
    if (BytesInUse() + size * sizeof(TKey<Words>) > Bound_)
        return false; // the old slots stay in use while the new ones fill
    TKey<Words> empty{};
    empty.Word[0] = TKey<Words>::EmptyMark;
    std::vector<TKey<Words>> old(size, empty);
    old.swap(Slots_);
    const std::size_t mask = Slots_.size() - 1;
    for (const TKey<Words>& key : old) {
        if (key.Empty())
            continue;
        std::size_t slot = Hash(key) & mask;
        while (!Slots_[slot].Empty())
            slot = (slot + 1) & mask;
        Slots_[slot] = key;
    }
    return true;
}

void DescribeSolution(const TBoard& board, const TBalls& balls,
                      const std::vector<std::pair<std::vector<TCell>, int>>& path,
                      TSolveResult& result) {
    // Replay with real identities to name each ball by its start cell.
    const int count = static_cast<int>(balls.Start.size());
    std::vector<TCell> real;
    for (const auto& [color, cell] : balls.Start)
        real.push_back(cell);
    for (const auto& [state, move] : path) {
        const TCell at = state[move / DirectionCount];
        const int ball = static_cast<int>(std::find(real.begin(), real.end(), at) - real.begin());
        const auto direction = static_cast<TDirection>(move % DirectionCount);
        const TCell start = balls.Start[ball].second;
        result.Moves.push_back(
            {board.XOf(start), board.YOf(start), board.XOf(at), board.YOf(at), direction});
        real[ball] = board.Slide(real.data(), count, at, balls.Start[ball].first, direction);
    }
    result.Status = TSolveStatus::Solved;
    const std::size_t moves = result.Moves.size();
    result.Message = "solved in " + std::to_string(moves) + (moves == 1 ? " move (" : " moves (") +
                     std::to_string(result.StatesVisited) + " states searched)";
}

// WithStoppers false leaves out every push that ends with the ball resting against another.
template <int Words, bool WithStoppers>
void Search(const TBoard& board, const TBalls& balls, std::size_t bound, TSolveResult& result) {
    const int count = static_cast<int>(balls.Start.size());
    TSearchMemory<Words> memory(bound);
    std::vector<TCell> current(count);
    std::vector<TCell> next(count);
    for (int i = 0; i < count; ++i)
        current[i] = balls.Start[i].second;
    auto exceeded = [&] {
        result.Status = TSolveStatus::MemoryBoundExceeded;
        result.StatesVisited = memory.Queue.size();
        result.Message = "search exceeded the memory bound of " + std::to_string(bound) +
                         " bytes (" + std::to_string(result.StatesVisited) + " states)";
    };
    bool inserted = false;
    const TKey<Words> start = Pack<Words>(current.data(), count);
    if (!memory.ReserveState() || !memory.Insert(start, Hash(start), inserted))
        return exceeded();
    memory.Queue.push_back(start);
    memory.Parents.push_back(0);
    memory.Moves.push_back(0);
    struct TSuccessor {
        TKey<Words> Key;
        std::uint64_t Hash;
        std::uint8_t Move;
    };
    std::vector<TSuccessor> successors;
    for (std::size_t head = 0; head < memory.Queue.size(); ++head) {
        Unpack(memory.Queue[head], current.data(), count);
        successors.clear();
        const int live = static_cast<int>(std::count_if(
            current.begin(), current.end(), [](TCell cell) { return cell != Absorbed; }));
        for (int slot = 0; slot < count; ++slot) {
            const TCell from = current[slot];
            if (from == Absorbed)
                continue;
            const int color = balls.Start[slot].first;
            for (int d = 0; d < DirectionCount; ++d) {
                bool stoppedByBall = false;
                const TCell to = board.Slide(current.data(), count, from, color,
                                             static_cast<TDirection>(d), &stoppedByBall);
                if (to == from)
                    continue;
                if constexpr (!WithStoppers) {
                    if (stoppedByBall)
                        continue;
                }
                if (to == Absorbed && live == 1) {
                    // Found when generated, one move deeper than head: no shorter one exists.
                    result.StatesVisited = memory.Queue.size();
                    std::vector<std::pair<std::vector<TCell>, int>> path;
                    path.emplace_back(current, slot * DirectionCount + d);
                    for (std::size_t i = head; i != 0; i = memory.Parents[i]) {
                        std::vector<TCell> parent(count);
                        Unpack(memory.Queue[memory.Parents[i]], parent.data(), count);
                        path.emplace_back(std::move(parent), memory.Moves[i]);
                    }
                    std::reverse(path.begin(), path.end());
                    DescribeSolution(board, balls, path, result);
                    return;
                }
                next = current;
                next[slot] = to;
                balls.Resort(next.data(), slot);
                successors.push_back({Pack<Words>(next.data(), count), 0,
                                      static_cast<std::uint8_t>(slot * DirectionCount + d)});
                successors.back().Hash = Hash(successors.back().Key);
                memory.Prefetch(successors.back().Hash);
            }
        }
        for (const TSuccessor& successor : successors) {
            if (!memory.ReserveState() || !memory.Insert(successor.Key, successor.Hash, inserted))
                return exceeded();
            if (!inserted)
                continue;
            memory.Queue.push_back(successor.Key);
            memory.Parents.push_back(static_cast<std::uint32_t>(head));
            memory.Moves.push_back(successor.Move);
        }
    }
    result.StatesVisited = memory.Queue.size();
    result.Message =
        "no solution (all " + std::to_string(result.StatesVisited) + " reachable states searched)";
}

} // namespace

namespace {

template <bool WithStoppers>
TSolveResult SolveBy(const TLevelDescription& level, const TSolveOptions& options) {
    const TBoard board(level);
    TSolveResult result;
    TBalls balls;
    result.Message = CollectBalls(level, board, balls);
    if (!result.Message.empty())
        return result;
    WithKeyWords(static_cast<int>(balls.Start.size()), [&]<int Words>() {
        Search<Words, WithStoppers>(board, balls, options.MemoryBoundBytes, result);
    });
    return result;
}

} // namespace

TSolveResult Solve(const TLevelDescription& level, const TSolveOptions& options) {
    return SolveBy<true>(level, options);
}

TSolveResult SolveWithoutStoppers(const TLevelDescription& level, const TSolveOptions& options) {
    return SolveBy<false>(level, options);
}

} // namespace klevel
