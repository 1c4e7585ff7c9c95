#include "ballcolours.h"

#include "palette.h"
#include "picturesizes.h"

namespace colourvision {

TRgb BallBody(const std::uint32_t* Pixels, int Width, int Tile) {
    auto pixel = [&](int tile, int x, int y) {
        return Pixels[y * Width + tile * PictureCell + x] & 0xFFFFFFu;
    };
    auto opaque = [&](int x, int y) {
        return x >= 0 && y >= 0 && x < PictureCell && y < PictureCell &&
               pixel(0, x, y) != (PictureTransparent & 0xFFFFFFu);
    };
    double r = 0, g = 0, b = 0;
    int count = 0;
    for (int y = 0; y < PictureCell; ++y)
        for (int x = 0; x < PictureCell; ++x) {
            if (!opaque(x, y) || !opaque(x - 1, y) || !opaque(x + 1, y) || !opaque(x, y - 1) ||
                !opaque(x, y + 1))
                continue;
            const TRgb c = TRgb::Of(pixel(Tile, x, y));
            r += c.R;
            g += c.G;
            b += c.B;
            ++count;
        }
    if (count == 0)
        return {};
    return {r / count, g / count, b / count};
}

TPieceColours PaletteDoorsWith(const std::array<TRgb, 10>& Balls) {
    TPieceColours colours{{}, Balls};
    for (std::size_t digit = 0; digit < colours.Doors.size(); ++digit)
        colours.Doors[digit] = TRgb::Of(Palette[digit]);
    return colours;
}

} // namespace colourvision
