#pragma once

// The colours of a level's colour digits. The game paints its doors with them and the image
// maker shades its balls from them, so both read this one table; it needs nothing of Qt but its
// colour type.

#include <QRgb>

#include <array>
#include <cstdint>

// Digit 0 to 9: navy, red, green, yellow, fuchsia, maroon, blue, aqua, olive, teal.
inline constexpr std::array<QRgb, 10> Palette = {
    qRgb(0, 0, 128), qRgb(255, 0, 0), qRgb(0, 128, 0),   qRgb(255, 255, 0), qRgb(255, 0, 255),
    qRgb(128, 0, 0), qRgb(0, 0, 255), qRgb(0, 255, 255), qRgb(128, 128, 0), qRgb(0, 128, 128),
};

// Any index outside the palette shows lime.
inline constexpr QRgb OutsidePalette = qRgb(0, 255, 0);

// The colour of a level's colour index; balls match doors by index, not by colour.
constexpr QRgb ColorFromIndex(int32_t Index) {
    return Index >= 0 && Index < int32_t(Palette.size()) ? Palette[size_t(Index)] : OutsidePalette;
}
