// Shared by the generator and its check so both agree on the pictures' layout. The sizes the
// game's drawing expects, and its palette, are the game's own (picturesizes.h); the floor's
// size is the image maker's choice: the game draws whatever size it finds.
#pragma once

#include "picturesizes.h"

#include <cstdint>

inline constexpr std::int32_t BackgroundWidth = 800;
inline constexpr std::int32_t BackgroundHeight = 600;
