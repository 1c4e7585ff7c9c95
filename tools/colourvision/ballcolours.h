#pragma once

// The colours of a level's pieces as the game draws them: a door is filled with its digit's
// palette colour; a ball is its tile of ball.sys, judged by the mean of its body (the tile's
// opaque pixels less the outline ring, the pixels beside a transparent one).

#include "colourvision.h"

#include <array>
#include <cstdint>

namespace colourvision {

// How the door and the ball of each colour digit look, in normal vision.
struct TPieceColours {
    std::array<TRgb, 10> Doors, Balls;
};

// The mean body colour of ball `Tile` in a strip laid out as ball.sys: `Pixels` row by row,
// 0xAARRGGBB, `Width` wide and at least a cell high. The body is cut with the first tile's
// outline, as the game cuts every ball.
TRgb BallBody(const std::uint32_t* Pixels, int Width, int Tile);

// The shipped ball.sys, measured: each tile's mean body colour. checkimages holds this table to
// the file, so the tools that cannot read a picture (klevel, makelevels) judge the balls the
// game shows.
inline constexpr std::array<TRgb, 10> ShippedBalls = {{
    {5.4904, 5.4904, 127.4663},   // navy
    {234.4038, 5.4904, 5.4904},   // red
    {5.4904, 128.2163, 5.4904},   // green
    {234.4038, 234.4038, 5.4904}, // yellow
    {234.4038, 5.4904, 234.4038}, // fuchsia
    {128.6010, 5.4904, 5.4904},   // maroon
    {5.4904, 5.4904, 234.4038},   // blue
    {5.4904, 234.4038, 234.4038}, // aqua
    {128.2163, 128.2163, 5.4904}, // olive
    {5.4904, 127.8654, 127.8654}, // teal
}};

// The palette's doors beside the given balls; ShippedColours() has the shipped balls.
TPieceColours PaletteDoorsWith(const std::array<TRgb, 10>& Balls);
inline TPieceColours ShippedColours() {
    return PaletteDoorsWith(ShippedBalls);
}

} // namespace colourvision
