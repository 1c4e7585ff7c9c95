// Shared by the generator and its check so both agree on what the images must show.
#pragma once

#include <QRgb>

#include <array>

namespace images {

// The game treats this exact colour as transparent when it draws the images.
inline constexpr QRgb kTransparent = qRgb(255, 0, 255);

inline constexpr int kTile = 20;
inline constexpr int kBallCount = 10;

// Ball colour of each index in the level files.
inline constexpr std::array<QRgb, kBallCount> kPalette = {
    qRgb(0, 0, 128), qRgb(255, 0, 0), qRgb(0, 128, 0),   qRgb(255, 255, 0), qRgb(255, 0, 255),
    qRgb(128, 0, 0), qRgb(0, 0, 255), qRgb(0, 255, 255), qRgb(128, 128, 0), qRgb(0, 128, 128),
};

inline constexpr int kSelectionSize = 28;
inline constexpr int kBackgroundWidth = 800;
inline constexpr int kBackgroundHeight = 600;

} // namespace images
