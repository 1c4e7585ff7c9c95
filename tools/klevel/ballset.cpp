/*
 * Turns a level's pieces into the sorted ball slots that a search starts from. A level that cannot
 * be won comes back as a sentence before the sorting and grouping, so balls is ready for use only
 * after an empty return. It must also come in empty, since start cells are appended.
 */
#include "ballset.h"
#include "palette.h"
#include "statekey.h"

#include <algorithm>
#include <stdexcept>

namespace klevel::detail {

std::string ColorName(int color) {
    if (color >= 0 && color < int(PaletteNames.size()))
        return std::string(PaletteNames[std::size_t(color)]);
    return "colour " + std::to_string(color);
}

std::string CollectBalls(const TLevelDescription& level, const TSlideBoard& board, TBalls& balls) {
    std::vector<bool> hasDoor(10, false);
    for (const TLevelPiece& piece : level.Pieces) {
        // Checked for every kind of piece, and before the colour indexes hasDoor.
        if (piece.ColorIndex < 0 || piece.ColorIndex > 9)
            throw std::invalid_argument("a piece has a colour outside 0..9");
        if (piece.Kind == 'B')
            balls.Start.emplace_back(piece.ColorIndex, board.CellAt(piece.X, piece.Y));
        else if (piece.Kind == 'D')
            hasDoor[piece.ColorIndex] = true;
    }
    if (balls.Start.empty())
        return "no solution: the level has no balls, so it can never be won";
    for (const auto& [color, cell] : balls.Start)
        if (!hasDoor[color])
            return "no solution: there is no door for the " + ColorName(color) + " balls";
    const int count = static_cast<int>(balls.Start.size());
    // The explorer packs slot * DirectionCount + direction into a uint8_t, so the largest push
    // number, count * DirectionCount - 1, may not pass 255.
    if (count > MaxWords * CellsPerWord || count * DirectionCount > 256)
        throw std::invalid_argument("the solver handles at most 64 balls");
    // Pairs compare by colour, then cell, which gives the start state the order Resort keeps.
    std::sort(balls.Start.begin(), balls.Start.end());
    balls.GroupOf.resize(count);
    // Colours 1, 1, 3 give the slots {0, 2}, {0, 2}, {2, 3}; the end is exclusive.
    for (int begin = 0; begin < count;) {
        int end = begin;
        while (end < count && balls.Start[end].first == balls.Start[begin].first)
            ++end;
        for (int i = begin; i < end; ++i)
            balls.GroupOf[i] = {begin, end};
        begin = end;
    }
    return {};
}

} // namespace klevel::detail
