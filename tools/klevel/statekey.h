// A state as the search holds it: every ball's cell packed into a few words, hashed.
#pragma once

#include "slideboard.h"

#include <array>
#include <cstdint>

namespace klevel::detail {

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
