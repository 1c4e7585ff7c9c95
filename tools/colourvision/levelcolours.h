#pragma once

// The colour rule of a level: every player, colour-blind ones too, must tell its colours apart
// and see which door each ball belongs to. Distances are CIEDE2000 between the colours as drawn
// (ballcolours.h), in normal vision and as each dichromacy sees them (colourvision.h).

#include "ballcolours.h"
#include "colourvision.h"

#include <array>
#include <limits>
#include <vector>

namespace colourvision {

// The colour digits a level uses, each once: those of its doors and those of its balls.
struct TColourUse {
    std::vector<int> Doors, Balls;
};

enum class TPairKind {
    Doors,  // two doors of different colours
    Balls,  // two balls of different colours
    Margin, // how much nearer a ball is to its own door than to the nearest other door
};

struct TColourPair {
    TPairKind Kind = TPairKind::Doors;
    TVision Vision = TVision::Normal;
    // Two digits; for a margin, the ball's and that of the other door nearest it. -1: none.
    int First = -1, Second = -1;
    double Distance = std::numeric_limits<double>::infinity();

    bool Exists() const { return First >= 0; }
};

// What a level's colours must keep, by kind and vision: pairs in normal vision, pairs under a
// simulation, and the margin of every ball in every vision.
struct TColourThresholds {
    double Normal, Simulated, Margin;

    double For(TPairKind Kind, TVision Vision) const {
        return Kind == TPairKind::Margin ? Margin : Vision == TVision::Normal ? Normal : Simulated;
    }
};
// Every shipped level keeps the rule; a level of up to four colours can reach the aim.
inline constexpr TColourThresholds ColourRule{25, 15, 5};
inline constexpr TColourThresholds ColourAim{30, 20, 10};

// CIEDE2000 between every two colours of a piece set, in every vision, worked out once.
class TColourDistances {
public:
    explicit TColourDistances(const TPieceColours& Colours);

    double Doors(TVision Vision, int First, int Second) const {
        return FDoors[Index(Vision)][First][Second];
    }
    double Balls(TVision Vision, int First, int Second) const {
        return FBalls[Index(Vision)][First][Second];
    }
    double BallToDoor(TVision Vision, int Ball, int Door) const {
        return FBallToDoor[Index(Vision)][Ball][Door];
    }

private:
    using TTable = std::array<std::array<double, 10>, 10>;
    static std::size_t Index(TVision Vision) { return static_cast<std::size_t>(Vision); }
    std::array<TTable, 4> FDoors{}, FBalls{}, FBallToDoor{};
};

// The smallest pair of each kind that one vision sees in a level.
struct TVisionFigures {
    TColourPair Doors, Balls, Margin;
};
// In the order of Visions: normal, protanopia, deuteranopia, tritanopia.
using TColourFigures = std::array<TVisionFigures, 4>;

TColourFigures MeasureColours(const TColourUse& Use, const TColourDistances& Distances);

// Every pair and every ball of the level that falls short of the thresholds, in every vision.
std::vector<TColourPair> ColourShortfalls(const TColourUse& Use, const TColourDistances& Distances,
                                          const TColourThresholds& Thresholds);

} // namespace colourvision
