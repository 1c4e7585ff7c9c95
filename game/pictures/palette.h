#pragma once

// The colours of a level's colour digits and their names. The game paints its doors with them,
// the image maker shades its balls from them and the tests name them in their reports, so all
// read this one table. A colour is 0xAARRGGBB, Qt's QRgb, so nothing of Qt is needed here.

#include <array>
#include <cstdint>
#include <string_view>

// Digit 0 to 9, as a level file writes them.
inline constexpr std::array<std::uint32_t, 10> Palette = {
    0xFF000080, 0xFFFF0000, 0xFF008000, 0xFFFFFF00, 0xFFFF00FF,
    0xFF800000, 0xFF0000FF, 0xFF00FFFF, 0xFF808000, 0xFF008080,
};
inline constexpr std::array<std::string_view, Palette.size()> PaletteNames = {
    "navy", "red", "green", "yellow", "fuchsia", "maroon", "blue", "aqua", "olive", "teal",
};

// Any index outside the palette shows lime.
inline constexpr std::uint32_t OutsidePalette = 0xFF00FF00;

// The colour of a level's colour index; balls match doors by index, not by colour.
constexpr std::uint32_t ColorFromIndex(std::int32_t Index) {
    return Index >= 0 && Index < std::int32_t(Palette.size()) ? Palette[std::size_t(Index)]
                                                              : OutsidePalette;
}

// The palette's index of a colour name; -1 for a name it does not hold.
constexpr std::int32_t IndexOfColorName(std::string_view Name) {
    for (std::size_t i = 0; i < PaletteNames.size(); ++i)
        if (PaletteNames[i] == Name)
            return std::int32_t(i);
    return -1;
}
