#include "solver.h"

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

using TCell = std::uint16_t;
// A ball that went into its door; the largest value so it sorts after every live ball.
constexpr TCell Absorbed = 0xFFF;
constexpr int DirectionCount = 4;
constexpr int NoDoor = -1;

// What a ball meets when it slides from a cell over an empty board: how many cells it can
// pass, and the colour of the door that stops it (NoDoor for a wall or the board edge).
struct TRay {
    int FreeCells;
    int DoorColor;
};

class TBoard {
public:
    explicit TBoard(const TLevelDescription& level);

    int Width() const { return Width_; }
    TCell CellAt(int x, int y) const { return static_cast<TCell>(y * Width_ + x); }
    int XOf(TCell cell) const { return Column_[cell]; }
    int YOf(TCell cell) const { return Row_[cell]; }

    // Where the ball at `from` ends when pushed: a cell, Absorbed, or `from` itself when the
    // push does not move it. `balls` holds every ball's cell, this one included.
    TCell Slide(const TCell* balls, int ballCount, TCell from, int color,
                TDirection direction) const;

private:
    int Width_;
    int Height_;
    std::vector<TRay> Rays_; // DirectionCount per cell
    // Tables rather than division: Slide asks for every other ball's column and row.
    std::vector<std::uint8_t> Column_;
    std::vector<std::uint8_t> Row_;
};

TBoard::TBoard(const TLevelDescription& level) : Width_(level.MaxX + 1), Height_(level.MaxY + 1) {
    if (level.MaxX < 0 || level.MaxY < 0)
        throw std::invalid_argument("the board has no cells");
    if (static_cast<long>(Width_) * Height_ >= Absorbed || Width_ > 256 || Height_ > 256)
        throw std::invalid_argument("the board is too large for the solver (at most " +
                                    std::to_string(Absorbed - 1) + " cells, 256 columns or rows)");
    constexpr int Empty = -2;
    constexpr int Wall = -3;
    std::vector<int> content(static_cast<std::size_t>(Width_) * Height_, Empty);
    for (const TLevelPiece& piece : level.Pieces) {
        if (piece.X < 0 || piece.X >= Width_ || piece.Y < 0 || piece.Y >= Height_)
            throw std::invalid_argument("a piece lies outside the board");
        if (piece.Kind == 'W')
            content[CellAt(piece.X, piece.Y)] = Wall;
        else if (piece.Kind == 'D')
            content[CellAt(piece.X, piece.Y)] = piece.ColorIndex;
    }
    static constexpr int StepX[DirectionCount] = {-1, 1, 0, 0};
    static constexpr int StepY[DirectionCount] = {0, 0, -1, 1};
    Rays_.resize(content.size() * DirectionCount);
    for (int cell = 0; cell < Width_ * Height_; ++cell) {
        Column_.push_back(static_cast<std::uint8_t>(cell % Width_));
        Row_.push_back(static_cast<std::uint8_t>(cell / Width_));
    }
    for (int y = 0; y < Height_; ++y) {
        for (int x = 0; x < Width_; ++x) {
            for (int d = 0; d < DirectionCount; ++d) {
                TRay ray{0, NoDoor};
                int cx = x + StepX[d];
                int cy = y + StepY[d];
                while (cx >= 0 && cx < Width_ && cy >= 0 && cy < Height_) {
                    const int here = content[CellAt(cx, cy)];
                    if (here != Empty) {
                        ray.DoorColor = here == Wall ? NoDoor : here;
                        break;
                    }
                    ++ray.FreeCells;
                    cx += StepX[d];
                    cy += StepY[d];
                }
                Rays_[CellAt(x, y) * DirectionCount + d] = ray;
            }
        }
    }
}

TCell TBoard::Slide(const TCell* balls, int ballCount, TCell from, int color,
                    TDirection direction) const {
    const TRay& ray = Rays_[from * DirectionCount + static_cast<int>(direction)];
    const int fromX = XOf(from);
    const int fromY = YOf(from);
    // Only a ball nearer than the static obstacle matters; it stops the slide just before it.
    int nearestBall = ray.FreeCells + 1;
    for (int i = 0; i < ballCount; ++i) {
        const TCell other = balls[i];
        if (other == Absorbed || other == from)
            continue;
        const int dx = XOf(other) - fromX;
        const int dy = YOf(other) - fromY;
        int distance = 0;
        switch (direction) {
        case TDirection::Left:
            distance = dy == 0 ? -dx : 0;
            break;
        case TDirection::Right:
            distance = dy == 0 ? dx : 0;
            break;
        case TDirection::Up:
            distance = dx == 0 ? -dy : 0;
            break;
        case TDirection::Down:
            distance = dx == 0 ? dy : 0;
            break;
        }
        if (distance > 0 && distance < nearestBall)
            nearestBall = distance;
    }
    int cells = ray.FreeCells;
    if (nearestBall <= ray.FreeCells)
        cells = nearestBall - 1;
    else if (ray.DoorColor == color)
        return Absorbed;
    switch (direction) {
    case TDirection::Left:
        return static_cast<TCell>(from - cells);
    case TDirection::Right:
        return static_cast<TCell>(from + cells);
    case TDirection::Up:
        return static_cast<TCell>(from - cells * Width_);
    case TDirection::Down:
        return static_cast<TCell>(from + cells * Width_);
    }
    return from;
}

// A state packs every ball's cell into 12 bits, five to a 64-bit word, so the hash set can hold
// the states themselves and a lookup costs one cache miss.
constexpr int CellBits = 12;
constexpr int CellsPerWord = 5;
constexpr std::uint64_t CellMask = (1u << CellBits) - 1;

template <int Words> struct TKey {
    std::array<std::uint64_t, Words> Word;

    // The top bits of a word are never set by a state, so this can mark an empty slot.
    static constexpr std::uint64_t EmptyMark = ~std::uint64_t{0};
    bool Empty() const { return Word[0] == EmptyMark; }
    bool operator==(const TKey& other) const {
        for (int i = 0; i < Words; ++i)
            if (Word[i] != other.Word[i])
                return false;
        return true;
    }
};

template <int Words> TKey<Words> Pack(const TCell* cells, int count) {
    TKey<Words> key{};
    for (int i = 0; i < count; ++i)
        key.Word[i / CellsPerWord] |= std::uint64_t{cells[i]} << (i % CellsPerWord * CellBits);
    return key;
}

template <int Words> void Unpack(const TKey<Words>& key, TCell* cells, int count) {
    for (int i = 0; i < count; ++i)
        cells[i] = static_cast<TCell>(key.Word[i / CellsPerWord] >> (i % CellsPerWord * CellBits) &
                                      CellMask);
}

template <int Words> std::uint64_t Hash(const TKey<Words>& key) {
    std::uint64_t hash = 0x243F6A8885A308D3ull;
    for (const std::uint64_t word : key.Word)
        hash = (hash ^ word) * 0x9E3779B97F4A7C15ull;
    hash ^= hash >> 31;
    hash *= 0xBF58476D1CE4E5B9ull;
    return hash ^ (hash >> 29);
}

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

const char* const ColorNames[] = {"navy",   "red",  "green", "yellow", "fuchsia",
                                  "maroon", "blue", "aqua",  "olive",  "teal"};

std::string ColorName(int color) {
    if (color >= 0 && color < 10)
        return ColorNames[color];
    return "colour " + std::to_string(color);
}

// The level's balls sorted by colour: a state lists each colour's ball cells in ascending order,
// colour after colour, because balls of one colour are interchangeable.
struct TBalls {
    std::vector<std::pair<int, TCell>> Start; // colour, start cell
    std::vector<std::pair<int, int>> GroupOf; // per slot: first and end slot of its colour
};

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

template <int Words>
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
                const TCell to =
                    board.Slide(current.data(), count, from, color, static_cast<TDirection>(d));
                if (to == from)
                    continue;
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
                // Keep the colour's cells sorted: only the moved one can be out of place.
                const auto [first, end] = balls.GroupOf[slot];
                for (int i = slot; i > first && next[i - 1] > next[i]; --i)
                    std::swap(next[i - 1], next[i]);
                for (int i = slot; i + 1 < end && next[i + 1] < next[i]; ++i)
                    std::swap(next[i], next[i + 1]);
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

template <int Words>
void SearchWithWords(int words, const TBoard& board, const TBalls& balls, std::size_t bound,
                     TSolveResult& result) {
    if constexpr (Words > 1) {
        if (words < Words)
            return SearchWithWords<Words - 1>(words, board, balls, bound, result);
    }
    Search<Words>(board, balls, bound, result);
}

} // namespace

TSolveResult Solve(const TLevelDescription& level, const TSolveOptions& options) {
    const TBoard board(level);
    TSolveResult result;
    TBalls balls;
    std::vector<bool> hasDoor(10, false);
    for (const TLevelPiece& piece : level.Pieces) {
        if (piece.ColorIndex < 0 || piece.ColorIndex > 9)
            throw std::invalid_argument("a piece has a colour outside 0..9");
        if (piece.Kind == 'B')
            balls.Start.emplace_back(piece.ColorIndex, board.CellAt(piece.X, piece.Y));
        else if (piece.Kind == 'D')
            hasDoor[piece.ColorIndex] = true;
    }
    if (balls.Start.empty()) {
        result.Message = "no solution: the level has no balls, so it can never be won";
        return result;
    }
    for (const auto& [color, cell] : balls.Start) {
        if (!hasDoor[color]) {
            result.Message = "no solution: there is no door for the " + ColorName(color) + " balls";
            return result;
        }
    }
    constexpr int MaxWords = 13;
    const int count = static_cast<int>(balls.Start.size());
    if (count > MaxWords * CellsPerWord || count * DirectionCount > 256)
        throw std::invalid_argument("the solver handles at most 64 balls");
    std::sort(balls.Start.begin(), balls.Start.end());
    balls.GroupOf.resize(count);
    for (int begin = 0; begin < count;) {
        int end = begin;
        while (end < count && balls.Start[end].first == balls.Start[begin].first)
            ++end;
        for (int i = begin; i < end; ++i)
            balls.GroupOf[i] = {begin, end};
        begin = end;
    }
    const int words = (count + CellsPerWord - 1) / CellsPerWord;
    SearchWithWords<MaxWords>(words, board, balls, options.MemoryBoundBytes, result);
    return result;
}

} // namespace klevel
