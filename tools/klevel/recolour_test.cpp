// The recolouring: a permutation that gives a level colours meeting the aim, the same whatever
// digits the level had, and applied to the ball and door cells of a level's text alone.
#include "recolour.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>

namespace {

using namespace klevel;
using namespace colourvision;

// Three colours, one with two balls and a second door, in reading order.
TLevelDescription Level(const std::array<int, 3>& digits) {
    TLevelDescription level;
    level.MaxX = 5;
    level.MaxY = 2;
    const struct {
        char Kind;
        int X, Y, Colour;
    } pieces[] = {{'W', 0, 0, 0}, {'B', 1, 0, 0}, {'D', 2, 0, 1}, {'B', 3, 0, 2}, {'D', 0, 1, 0},
                  {'B', 1, 1, 1}, {'D', 2, 1, 2}, {'B', 3, 1, 0}, {'D', 4, 2, 0}, {'W', 5, 2, 0}};
    for (const auto& p : pieces)
        level.Pieces.push_back({p.Kind, p.X, p.Y, p.Kind == 'W' ? 0 : digits[size_t(p.Colour)]});
    return level;
}

TLevelDescription Applied(TLevelDescription level, const TColourMap& map) {
    for (TLevelPiece& piece : level.Pieces)
        if (piece.Kind != 'W')
            piece.ColorIndex = map[size_t(piece.ColorIndex)];
    return level;
}

bool SamePieces(const TLevelDescription& a, const TLevelDescription& b) {
    return std::equal(a.Pieces.begin(), a.Pieces.end(), b.Pieces.begin(), b.Pieces.end(),
                      [](const TLevelPiece& p, const TLevelPiece& q) {
                          return p.Kind == q.Kind && p.X == q.X && p.Y == q.Y &&
                                 p.ColorIndex == q.ColorIndex;
                      });
}

TEST(Recolour, MeetsTheAimWhateverDigitsTheLevelHad) {
    const TColourDistances distances(ShippedColours());
    const TLevelDescription first =
        Applied(Level({1, 2, 8}), ChooseColours(Level({1, 2, 8}), 40, distances));
    EXPECT_TRUE(ColourShortfalls(ColourUseOf(first), distances, ColourAim).empty());
    for (const std::array<int, 3>& digits :
         {std::array{0, 6, 5}, std::array{9, 3, 4}, std::array{7, 1, 2}}) {
        const TColourMap map = ChooseColours(Level(digits), 40, distances);
        std::array<int, 10> sorted = map;
        std::sort(sorted.begin(), sorted.end());
        EXPECT_EQ(sorted, (std::array{0, 1, 2, 3, 4, 5, 6, 7, 8, 9})) << "not a permutation";
        EXPECT_TRUE(SamePieces(Applied(Level(digits), map), first));
    }
    // Recolouring the recoloured level changes nothing.
    EXPECT_TRUE(SamePieces(Applied(first, ChooseColours(first, 40, distances)), first));
}

TEST(Recolour, TextChangesOnlyBallAndDoorDigits) {
    TColourMap map{};
    for (int d = 0; d < 10; ++d)
        map[size_t(d)] = 9 - d;
    EXPECT_EQ(RecolourText("W0W1W0\nW1B1  D1W2\nB0\n", map), "W0W1W0\nW1B8  D8W2\nB9\n");
    // Cells are pairs from the start of each line: a B that is a second character is not one.
    EXPECT_EQ(RecolourText(" B1D2\n", map), " B1D2\n");
}

} // namespace
