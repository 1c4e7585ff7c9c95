// The colour measures against published figures, the ball's body against a small strip, and the
// level rule on levels whose colours are known to clash.
#include "ballcolours.h"
#include "colourvision.h"
#include "levelcolours.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

using namespace colourvision;

// Sharma, Wu and Dalal (2005), "The CIEDE2000 color-difference formula: implementation notes,
// supplementary test data, and mathematical observations", Table 1: every pair, with the hue
// wraps, the mean-hue branches and the rotation term near blue that implementations get wrong.
struct TSharmaPair {
    TLab First, Second;
    double Expected;
};
constexpr TSharmaPair SharmaPairs[] = {
    {{50.0000, 2.6772, -79.7751}, {50.0000, 0.0000, -82.7485}, 2.0425},
    {{50.0000, 3.1571, -77.2803}, {50.0000, 0.0000, -82.7485}, 2.8615},
    {{50.0000, 2.8361, -74.0200}, {50.0000, 0.0000, -82.7485}, 3.4412},
    {{50.0000, -1.3802, -84.2814}, {50.0000, 0.0000, -82.7485}, 1.0000},
    {{50.0000, -1.1848, -84.8006}, {50.0000, 0.0000, -82.7485}, 1.0000},
    {{50.0000, -0.9009, -85.5211}, {50.0000, 0.0000, -82.7485}, 1.0000},
    {{50.0000, 0.0000, 0.0000}, {50.0000, -1.0000, 2.0000}, 2.3669},
    {{50.0000, -1.0000, 2.0000}, {50.0000, 0.0000, 0.0000}, 2.3669},
    {{50.0000, 2.4900, -0.0010}, {50.0000, -2.4900, 0.0009}, 7.1792},
    {{50.0000, 2.4900, -0.0010}, {50.0000, -2.4900, 0.0010}, 7.1792},
    {{50.0000, 2.4900, -0.0010}, {50.0000, -2.4900, 0.0011}, 7.2195},
    {{50.0000, 2.4900, -0.0010}, {50.0000, -2.4900, 0.0012}, 7.2195},
    {{50.0000, -0.0010, 2.4900}, {50.0000, 0.0009, -2.4900}, 4.8045},
    {{50.0000, -0.0010, 2.4900}, {50.0000, 0.0010, -2.4900}, 4.8045},
    {{50.0000, -0.0010, 2.4900}, {50.0000, 0.0011, -2.4900}, 4.7461},
    {{50.0000, 2.5000, 0.0000}, {50.0000, 0.0000, -2.5000}, 4.3065},
    {{50.0000, 2.5000, 0.0000}, {73.0000, 25.0000, -18.0000}, 27.1492},
    {{50.0000, 2.5000, 0.0000}, {61.0000, -5.0000, 29.0000}, 22.8977},
    {{50.0000, 2.5000, 0.0000}, {56.0000, -27.0000, -3.0000}, 31.9030},
    {{50.0000, 2.5000, 0.0000}, {58.0000, 24.0000, 15.0000}, 19.4535},
    {{50.0000, 2.5000, 0.0000}, {50.0000, 3.1736, 0.5854}, 1.0000},
    {{50.0000, 2.5000, 0.0000}, {50.0000, 3.2972, 0.0000}, 1.0000},
    {{50.0000, 2.5000, 0.0000}, {50.0000, 1.8634, 0.5757}, 1.0000},
    {{50.0000, 2.5000, 0.0000}, {50.0000, 3.2592, 0.3350}, 1.0000},
    {{60.2574, -34.0099, 36.2677}, {60.4626, -34.1751, 39.4387}, 1.2644},
    {{63.0109, -31.0961, -5.8663}, {62.8187, -29.7946, -4.0864}, 1.2630},
    {{61.2901, 3.7196, -5.3901}, {61.4292, 2.2480, -4.9620}, 1.8731},
    {{35.0831, -44.1164, 3.7933}, {35.0232, -40.0716, 1.5901}, 1.8645},
    {{22.7233, 20.0904, -46.6940}, {23.0331, 14.9730, -42.5619}, 2.0373},
    {{36.4612, 47.8580, 18.3852}, {36.2715, 50.5065, 21.2231}, 1.4146},
    {{90.8027, -2.0831, 1.4410}, {91.1528, -1.6435, 0.0447}, 1.4441},
    {{90.9257, -0.5406, -0.9208}, {88.6381, -0.8985, -0.7239}, 1.5381},
    {{6.7747, -0.2908, -2.4247}, {5.8714, -0.0985, -2.2286}, 0.6377},
    {{2.0776, 0.0795, -1.1350}, {0.9033, -0.0636, -0.5514}, 0.9082},
};

TEST(ColourVision, DeltaE2000MatchesEveryPublishedPair) {
    int number = 0;
    for (const TSharmaPair& pair : SharmaPairs) {
        ++number;
        EXPECT_NEAR(DeltaE2000(pair.First, pair.Second), pair.Expected, 5e-5) << "pair " << number;
        // The formula is symmetric although its steps are not.
        EXPECT_NEAR(DeltaE2000(pair.Second, pair.First), pair.Expected, 5e-5) << "pair " << number;
    }
    EXPECT_EQ(std::size(SharmaPairs), 34u);
}

TEST(ColourVision, ScreenColoursReachLabAsPublished) {
    // sRGB's white is L 100 under D65, and its red, green and blue primaries are the usual
    // CIELAB figures.
    const struct {
        TRgb Colour;
        TLab Expected;
    } cases[] = {
        {{255, 255, 255}, {100, 0, 0}},
        {{255, 0, 0}, {53.2408, 80.0925, 67.2032}},
        {{0, 255, 0}, {87.7347, -86.1827, 83.1793}},
        {{0, 0, 255}, {32.2970, 79.1875, -107.8602}},
    };
    for (const auto& c : cases) {
        const TLab lab = Lab(c.Colour);
        EXPECT_NEAR(lab.L, c.Expected.L, 1e-3);
        EXPECT_NEAR(lab.A, c.Expected.A, 2e-3);
        EXPECT_NEAR(lab.B, c.Expected.B, 2e-3);
    }
    for (double channel : {0.0, 3.0, 10.0, 128.0, 254.5, 255.0})
        EXPECT_NEAR(Encoded(Linear(channel)), channel, 1e-9);
}

// Machado's matrices keep greys grey (each row sums to one) and are applied to linear light:
// the pairs of the palette known to be confusable come out as first measured, to a tenth.
TEST(ColourVision, SimulationsSeeTheKnownConfusions) {
    for (TVision vision : Visions)
        for (double grey : {0.0, 60.0, 128.0, 255.0}) {
            const TRgb seen = Seen({grey, grey, grey}, vision);
            EXPECT_NEAR(seen.R, grey, 0.02);
            EXPECT_NEAR(seen.G, grey, 0.02);
            EXPECT_NEAR(seen.B, grey, 0.02);
        }
    const TRgb navy{0, 0, 128}, red{255, 0, 0}, green{0, 128, 0}, blue{0, 0, 255},
        olive{128, 128, 0}, teal{0, 128, 128};
    const struct {
        TRgb First, Second;
        TVision Vision;
        double Expected;
    } pairs[] = {
        {green, olive, TVision::Protan, 3.1},  {red, green, TVision::Protan, 7.7},
        {red, olive, TVision::Deutan, 7.5},    {green, olive, TVision::Deutan, 7.9},
        {green, teal, TVision::Tritan, 5.8},   {navy, blue, TVision::Normal, 16.6},
        {green, olive, TVision::Normal, 19.2},
    };
    for (const auto& pair : pairs)
        EXPECT_NEAR(DeltaE2000(pair.First, pair.Second, pair.Vision), pair.Expected, 0.06)
            << VisionName(pair.Vision);
}

TEST(ColourVision, ContrastIsWcags) {
    EXPECT_DOUBLE_EQ(Contrast({0, 0, 0}, {255, 255, 255}), 21.0);
    EXPECT_DOUBLE_EQ(Contrast({255, 255, 255}, {0, 0, 0}), 21.0);
    EXPECT_NEAR(Contrast({119, 119, 119}, {255, 255, 255}), 4.48, 0.01);
}

// A strip of two tiles: fuchsia around a square, whose edge is the ring. Only the inner pixels,
// those of the tile asked for, count.
TEST(ColourVision, BallBodyLeavesOutRingAndTransparency) {
    constexpr int cell = 20, width = 2 * cell;
    std::vector<std::uint32_t> strip(width * cell, 0xFFFF00FFu);
    for (int y = 4; y < 10; ++y)
        for (int x = 4; x < 10; ++x) {
            const bool ring = x == 4 || y == 4 || x == 9 || y == 9;
            strip[y * width + x] = ring ? 0xFF000000u : 0xFF102030u;
            strip[y * width + cell + x] = ring ? 0xFF000000u : (x < 7 ? 0xFF0000FFu : 0xFFFF0000u);
        }
    const TRgb first = BallBody(strip.data(), width, 0);
    EXPECT_DOUBLE_EQ(first.R, 0x10);
    EXPECT_DOUBLE_EQ(first.G, 0x20);
    EXPECT_DOUBLE_EQ(first.B, 0x30);
    const TRgb second = BallBody(strip.data(), width, 1);
    EXPECT_DOUBLE_EQ(second.R, 127.5);
    EXPECT_DOUBLE_EQ(second.G, 0);
    EXPECT_DOUBLE_EQ(second.B, 127.5);
}

// Balls exactly their doors' colours, so that a ball's margin is its distance to the door.
TColourDistances FlatPieces() {
    TPieceColours flat = PaletteDoorsWith({});
    flat.Balls = flat.Doors;
    return TColourDistances(flat);
}

constexpr int Navy = 0, Red = 1, Green = 2, Yellow = 3, Blue = 6, Olive = 8;

TEST(LevelColours, ClashesAreNamedByKindVisionAndDistance) {
    const TColourDistances distances = FlatPieces();
    // Red with green: fine in normal vision, one colour under protanopia and deuteranopia.
    const TColourUse redGreen{{Red, Green}, {Red, Green}};
    const std::vector<TColourPair> short_ = ColourShortfalls(redGreen, distances, ColourRule);
    bool protanDoors = false, protanBalls = false, normal = false;
    for (const TColourPair& pair : short_) {
        normal |= pair.Vision == TVision::Normal;
        if (pair.Vision == TVision::Protan && pair.Kind == TPairKind::Doors) {
            protanDoors = true;
            EXPECT_EQ(pair.First, Red);
            EXPECT_EQ(pair.Second, Green);
            EXPECT_NEAR(pair.Distance, 7.7, 0.05);
        }
        protanBalls |= pair.Vision == TVision::Protan && pair.Kind == TPairKind::Balls;
    }
    EXPECT_TRUE(protanDoors);
    EXPECT_TRUE(protanBalls);
    EXPECT_FALSE(normal);

    const TColourFigures figures = MeasureColours(redGreen, distances);
    const TVisionFigures& protan = figures[static_cast<std::size_t>(TVision::Protan)];
    EXPECT_NEAR(protan.Doors.Distance, 7.7, 0.05);
    // A flat ball is its door: its margin is the distance to the other door.
    EXPECT_NEAR(protan.Margin.Distance, 7.7, 0.05);
    EXPECT_EQ(protan.Margin.Second == Red ? protan.Margin.First : protan.Margin.Second, Green);

    // Navy with yellow and red: far apart in every vision.
    EXPECT_TRUE(ColourShortfalls({{Navy, Yellow, Red}, {Navy, Yellow, Red}}, distances, ColourRule)
                    .empty());
    // One colour has no pair and no other door: nothing to fall short of.
    const TColourFigures alone = MeasureColours({{Red}, {Red}}, distances);
    EXPECT_FALSE(alone[0].Doors.Exists());
    EXPECT_FALSE(alone[0].Margin.Exists());
}

// A ball that looks like another door of its level: its margin is negative, whatever the doors'
// own distance.
TEST(LevelColours, ABallNearerAnotherDoorFallsShort) {
    TPieceColours pieces = PaletteDoorsWith({});
    pieces.Balls = pieces.Doors;
    pieces.Balls[Blue] = pieces.Doors[Navy];
    const TColourDistances distances(pieces);
    const TColourUse use{{Navy, Blue, Olive}, {Blue, Olive}};
    bool found = false;
    for (const TColourPair& pair : ColourShortfalls(use, distances, ColourRule))
        if (pair.Kind == TPairKind::Margin && pair.Vision == TVision::Normal) {
            found = true;
            EXPECT_EQ(pair.First, Blue);
            EXPECT_EQ(pair.Second, Navy);
            EXPECT_LT(pair.Distance, -10);
        }
    EXPECT_TRUE(found);
}

} // namespace
