#include "levelcolours.h"

#include <algorithm>

namespace colourvision {

TColourDistances::TColourDistances(const TPieceColours& Colours) {
    for (TVision vision : Visions) {
        std::array<TLab, 10> doors{}, balls{};
        for (std::size_t digit = 0; digit < 10; ++digit) {
            doors[digit] = Lab(Seen(Colours.Doors[digit], vision));
            balls[digit] = Lab(Seen(Colours.Balls[digit], vision));
        }
        for (std::size_t i = 0; i < 10; ++i)
            for (std::size_t j = 0; j < 10; ++j) {
                FDoors[Index(vision)][i][j] = DeltaE2000(doors[i], doors[j]);
                FBalls[Index(vision)][i][j] = DeltaE2000(balls[i], balls[j]);
                FBallToDoor[Index(vision)][i][j] = DeltaE2000(balls[i], doors[j]);
            }
    }
}

namespace {

// Calls Visit with every pair and every ball margin of the level, in one vision.
template <typename F>
void EachPair(const TColourUse& Use, const TColourDistances& Distances, TVision Vision, F Visit) {
    for (std::size_t i = 0; i < Use.Doors.size(); ++i)
        for (std::size_t j = i + 1; j < Use.Doors.size(); ++j)
            Visit(TColourPair{TPairKind::Doors, Vision, Use.Doors[i], Use.Doors[j],
                              Distances.Doors(Vision, Use.Doors[i], Use.Doors[j])});
    for (std::size_t i = 0; i < Use.Balls.size(); ++i)
        for (std::size_t j = i + 1; j < Use.Balls.size(); ++j)
            Visit(TColourPair{TPairKind::Balls, Vision, Use.Balls[i], Use.Balls[j],
                              Distances.Balls(Vision, Use.Balls[i], Use.Balls[j])});
    // A ball without a door of its own has nothing to be nearer to (such a level is no level).
    for (int ball : Use.Balls) {
        if (std::find(Use.Doors.begin(), Use.Doors.end(), ball) == Use.Doors.end())
            continue;
        TColourPair nearest{TPairKind::Margin, Vision};
        for (int door : Use.Doors) {
            if (door == ball)
                continue;
            const double margin =
                Distances.BallToDoor(Vision, ball, door) - Distances.BallToDoor(Vision, ball, ball);
            if (margin < nearest.Distance)
                nearest = {TPairKind::Margin, Vision, ball, door, margin};
        }
        if (nearest.Exists())
            Visit(nearest);
    }
}

} // namespace

TColourFigures MeasureColours(const TColourUse& Use, const TColourDistances& Distances) {
    TColourFigures figures{};
    for (TVision vision : Visions) {
        TVisionFigures& seen = figures[static_cast<std::size_t>(vision)];
        seen.Doors.Vision = seen.Balls.Vision = seen.Margin.Vision = vision;
        EachPair(Use, Distances, vision, [&](const TColourPair& pair) {
            TColourPair& least = pair.Kind == TPairKind::Doors   ? seen.Doors
                                 : pair.Kind == TPairKind::Balls ? seen.Balls
                                                                 : seen.Margin;
            if (pair.Distance < least.Distance)
                least = pair;
        });
    }
    return figures;
}

std::vector<TColourPair> ColourShortfalls(const TColourUse& Use, const TColourDistances& Distances,
                                          const TColourThresholds& Thresholds) {
    std::vector<TColourPair> shortfalls;
    for (TVision vision : Visions)
        EachPair(Use, Distances, vision, [&](const TColourPair& pair) {
            if (pair.Distance < Thresholds.For(pair.Kind, pair.Vision))
                shortfalls.push_back(pair);
        });
    return shortfalls;
}

} // namespace colourvision
