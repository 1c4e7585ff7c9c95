#pragma once

// How colours look on a screen and how far apart they look: sRGB to linear light, the
// colour-vision deficiencies as Machado, Oliveira and Fernandes (2009) simulate them, CIELAB
// under D65, the CIEDE2000 difference and WCAG's contrast ratio. Plain C++, no Qt: the level
// tools, the image maker and the tests all measure colours with it.

#include <array>
#include <cstdint>
#include <string_view>

namespace colourvision {

// An sRGB colour with fractional channels 0 to 255, such as the mean of many pixels.
struct TRgb {
    double R = 0, G = 0, B = 0;

    // From 0xAARRGGBB (Qt's QRgb, the palette's form); the alpha is ignored.
    static constexpr TRgb Of(std::uint32_t Argb) {
        return {double((Argb >> 16) & 0xFF), double((Argb >> 8) & 0xFF), double(Argb & 0xFF)};
    }
    // 0xFFRRGGBB, each channel rounded and kept to 0-255.
    std::uint32_t Rounded() const;
};

// One sRGB channel, 0 to 255, as linear light 0 to 1, and back (unrounded, not clamped).
double Linear(double Channel);
double Encoded(double LinearChannel);

// Normal vision, and the three dichromacies at full severity.
enum class TVision { Normal, Protan, Deutan, Tritan };
inline constexpr std::array<TVision, 4> Visions = {TVision::Normal, TVision::Protan,
                                                   TVision::Deutan, TVision::Tritan};
// "normal", "protanopia", "deuteranopia", "tritanopia".
std::string_view VisionName(TVision Vision);

// The colour as that vision sees it: Machado 2009's matrix at severity 1.0 applied in linear
// RGB, clamped to the screen's range. Normal vision returns the colour itself.
TRgb Seen(const TRgb& Colour, TVision Vision);

struct TLab {
    double L = 0, A = 0, B = 0;
};

// CIE L*a*b* under the D65 white of sRGB.
TLab Lab(const TRgb& Colour);

// CIEDE2000 with unit weights; about 2 is a just noticeable difference, 10 and more a plainly
// different colour.
double DeltaE2000(const TLab& First, const TLab& Second);
double DeltaE2000(const TRgb& First, const TRgb& Second);
// The difference the given vision sees between two screen colours.
double DeltaE2000(const TRgb& First, const TRgb& Second, TVision Vision);

// WCAG relative luminance, 0 for black to 1 for white.
double Luminance(const TRgb& Colour);
// WCAG contrast ratio, 1 (alike) to 21 (black on white), whichever colour is lighter.
double Contrast(const TRgb& First, const TRgb& Second);

} // namespace colourvision
