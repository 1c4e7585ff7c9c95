// The solver's own reading of the rules: a board of precomputed rays, balls as packed cells.
// Shared by the shortest-path search, the level figures and the push rules.
#pragma once

#include "solver.h"

#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace klevel::detail {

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
    // Throws std::invalid_argument for a board the solver cannot hold.
    explicit TBoard(const TLevelDescription& level);

    int Width() const { return Width_; }
    int Height() const { return Height_; }
    TCell CellAt(int x, int y) const { return static_cast<TCell>(y * Width_ + x); }
    int XOf(TCell cell) const { return Column_[cell]; }
    int YOf(TCell cell) const { return Row_[cell]; }

    // Where the ball at `from` ends when pushed: a cell, Absorbed, or `from` itself when the
    // push does not move it. `balls` holds every ball's cell, this one included. When asked,
    // `stoppedByBall` tells whether another ball is what stopped it.
    TCell Slide(const TCell* balls, int ballCount, TCell from, int color, TDirection direction,
                bool* stoppedByBall = nullptr) const;

private:
    int Width_;
    int Height_;
    std::vector<TRay> Rays_; // DirectionCount per cell
    // Tables rather than division: Slide asks for every other ball's column and row.
    std::vector<std::uint8_t> Column_;
    std::vector<std::uint8_t> Row_;
};

// The level's balls sorted by colour: a state lists each colour's ball cells in ascending order,
// colour after colour, because balls of one colour are interchangeable.
struct TBalls {
    std::vector<std::pair<int, TCell>> Start; // colour, start cell
    std::vector<std::pair<int, int>> GroupOf; // per slot: first and end slot of its colour

    // Restores the order of a state after the ball in `slot` moved: only it can be out of place.
    void Resort(TCell* cells, int slot) const {
        const auto [first, end] = GroupOf[slot];
        for (int i = slot; i > first && cells[i - 1] > cells[i]; --i)
            std::swap(cells[i - 1], cells[i]);
        for (int i = slot; i + 1 < end && cells[i + 1] < cells[i]; ++i)
            std::swap(cells[i], cells[i + 1]);
    }
};

// Collects and sorts the balls. Returns an empty string, or the sentence saying why the level
// can never be won (no balls, a colour without a door). Throws std::invalid_argument for
// colours outside 0..9 or more balls than a state holds.
std::string CollectBalls(const TLevelDescription& level, const TBoard& board, TBalls& balls);

std::string ColorName(int color);

// A state packs every ball's cell into 12 bits, five to a 64-bit word, so the hash set can hold
// the states themselves and a lookup costs one cache miss.
constexpr int CellBits = 12;
constexpr int CellsPerWord = 5;
constexpr int MaxWords = 13;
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

// Calls body.template operator()<Words>() with the smallest key width that holds `count` balls.
template <int Words = MaxWords, typename TBody> void WithKeyWords(int count, TBody&& body) {
    if constexpr (Words > 1) {
        if ((count + CellsPerWord - 1) / CellsPerWord < Words)
            return WithKeyWords<Words - 1>(count, body);
    }
    body.template operator()<Words>();
}

} // namespace klevel::detail
