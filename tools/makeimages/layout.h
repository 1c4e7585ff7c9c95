// Shared by the generator and its check so both agree on the pictures' layout.
#pragma once

#include <QRgb>

namespace images {

// The game treats this exact colour as transparent when it draws the images.
inline constexpr QRgb kTransparent = qRgb(255, 0, 255);

inline constexpr int kTile = 20;
inline constexpr int kBallCount = 10;

inline constexpr int kSelectionSize = 28;
inline constexpr int kBackgroundWidth = 800;
inline constexpr int kBackgroundHeight = 600;

} // namespace images
