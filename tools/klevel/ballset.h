// The level's balls as the solver's states hold them: sorted by colour, since balls of one
// colour are interchangeable.
#pragma once

#include "slideboard.h"

#include <string>
#include <utility>
#include <vector>

namespace klevel::detail {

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
std::string CollectBalls(const TLevelDescription& level, const TSlideBoard& board, TBalls& balls);

std::string ColorName(int color);

} // namespace klevel::detail
