#pragma once

// What the game's drawing expects of its pictures, shared by the board, the image maker, its
// check and the tests. Nothing of Qt is needed here.

#include <cstdint>

#include "palette.h"

// One board cell, in pixels: a wall's picture, one ball's tile, and the step of the grid.
inline constexpr std::int32_t PictureCell = 20;
// "ball.sys" is a strip of one tile per palette colour, side by side.
inline constexpr std::int32_t BallTiles = std::int32_t(Palette.size());
// "selection.sys", the marker framing a ball: four pixels beyond the cell on every side.
inline constexpr std::int32_t MarkerPicture = PictureCell + 8;
// Every picture leaves out this exact colour (fuchsia): the game draws what lies beneath.
inline constexpr std::uint32_t PictureTransparent = 0xFFFF00FF;
