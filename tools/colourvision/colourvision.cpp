#include "colourvision.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace colourvision {

std::uint32_t TRgb::Rounded() const {
    auto channel = [](double v) {
        return std::uint32_t(std::clamp(std::lround(v), long{0}, long{255}));
    };
    return 0xFF000000u | channel(R) << 16 | channel(G) << 8 | channel(B);
}

double Linear(double Channel) {
    const double c = Channel / 255.0;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

double Encoded(double LinearChannel) {
    const double c = LinearChannel <= 0.0031308 ? 12.92 * LinearChannel
                                                : 1.055 * std::pow(LinearChannel, 1 / 2.4) - 0.055;
    return 255.0 * c;
}

std::string_view VisionName(TVision Vision) {
    switch (Vision) {
    case TVision::Normal:
        return "normal";
    case TVision::Protan:
        return "protanopia";
    case TVision::Deutan:
        return "deuteranopia";
    case TVision::Tritan:
        return "tritanopia";
    }
    return "normal";
}

namespace {

using TMatrix = std::array<std::array<double, 3>, 3>;

// Machado, Oliveira and Fernandes 2009, Table 1 at severity 1.0, for linear RGB.
constexpr TMatrix Protanopia = {{{0.152286, 1.052583, -0.204868},
                                 {0.114503, 0.786281, 0.099216},
                                 {-0.003882, -0.048116, 1.051998}}};
constexpr TMatrix Deuteranopia = {{{0.367322, 0.860646, -0.227968},
                                   {0.280085, 0.672501, 0.047413},
                                   {-0.011820, 0.042940, 0.968881}}};
constexpr TMatrix Tritanopia = {{{1.255528, -0.076749, -0.178779},
                                 {-0.078411, 0.930809, 0.147602},
                                 {0.004733, 0.691367, 0.303900}}};

} // namespace

TRgb Seen(const TRgb& Colour, TVision Vision) {
    const TMatrix* m = Vision == TVision::Protan   ? &Protanopia
                       : Vision == TVision::Deutan ? &Deuteranopia
                       : Vision == TVision::Tritan ? &Tritanopia
                                                   : nullptr;
    if (!m)
        return Colour;
    const std::array<double, 3> in = {Linear(Colour.R), Linear(Colour.G), Linear(Colour.B)};
    std::array<double, 3> out{};
    for (std::size_t row = 0; row < 3; ++row) {
        const double v = (*m)[row][0] * in[0] + (*m)[row][1] * in[1] + (*m)[row][2] * in[2];
        // A screen shows nothing beyond its primaries: what falls outside is clipped.
        out[row] = Encoded(std::clamp(v, 0.0, 1.0));
    }
    return {out[0], out[1], out[2]};
}

TLab Lab(const TRgb& Colour) {
    const double r = Linear(Colour.R), g = Linear(Colour.G), b = Linear(Colour.B);
    const double x = (0.4124564 * r + 0.3575761 * g + 0.1804375 * b) / 0.95047;
    const double y = 0.2126729 * r + 0.7151522 * g + 0.0721750 * b;
    const double z = (0.0193339 * r + 0.1191920 * g + 0.9503041 * b) / 1.08883;
    auto f = [](double t) {
        constexpr double e = 216.0 / 24389.0, k = 24389.0 / 27.0;
        return t > e ? std::cbrt(t) : (k * t + 16.0) / 116.0;
    };
    return {116.0 * f(y) - 16.0, 500.0 * (f(x) - f(y)), 200.0 * (f(y) - f(z))};
}

double DeltaE2000(const TLab& First, const TLab& Second) {
    using std::atan2, std::cos, std::exp, std::hypot, std::pow, std::sin, std::sqrt;
    constexpr double pi = std::numbers::pi;
    auto radians = [](double degrees) { return degrees * pi / 180.0; };
    auto degrees = [](double radians) {
        const double d = radians * 180.0 / pi;
        return d < 0 ? d + 360.0 : d;
    };
    const TLab& p = First;
    const TLab& q = Second;
    const double cMean = (hypot(p.A, p.B) + hypot(q.A, q.B)) / 2.0;
    const double g = 0.5 * (1.0 - sqrt(pow(cMean, 7) / (pow(cMean, 7) + pow(25.0, 7))));
    const double a1 = (1.0 + g) * p.A, a2 = (1.0 + g) * q.A;
    const double c1 = hypot(a1, p.B), c2 = hypot(a2, q.B);
    const double h1 = (a1 == 0 && p.B == 0) ? 0 : degrees(atan2(p.B, a1));
    const double h2 = (a2 == 0 && q.B == 0) ? 0 : degrees(atan2(q.B, a2));

    const double dL = q.L - p.L;
    const double dC = c2 - c1;
    double dh = 0;
    if (c1 * c2 != 0) {
        dh = h2 - h1;
        if (dh > 180)
            dh -= 360;
        else if (dh < -180)
            dh += 360;
    }
    const double dH = 2.0 * sqrt(c1 * c2) * sin(radians(dh / 2.0));

    const double lMean = (p.L + q.L) / 2.0;
    const double cMean2 = (c1 + c2) / 2.0;
    // The mean hue, taken the short way round the circle; a grey's hue does not count.
    double hMean = h1 + h2;
    if (c1 * c2 != 0) {
        if (std::abs(h1 - h2) <= 180)
            hMean = (h1 + h2) / 2.0;
        else
            hMean = (h1 + h2 < 360) ? (h1 + h2 + 360) / 2.0 : (h1 + h2 - 360) / 2.0;
    }
    const double t = 1.0 - 0.17 * cos(radians(hMean - 30)) + 0.24 * cos(radians(2 * hMean)) +
                     0.32 * cos(radians(3 * hMean + 6)) - 0.20 * cos(radians(4 * hMean - 63));
    const double dTheta = 30.0 * exp(-pow((hMean - 275.0) / 25.0, 2));
    const double rC = 2.0 * sqrt(pow(cMean2, 7) / (pow(cMean2, 7) + pow(25.0, 7)));
    const double sL = 1.0 + 0.015 * pow(lMean - 50, 2) / sqrt(20 + pow(lMean - 50, 2));
    const double sC = 1.0 + 0.045 * cMean2;
    const double sH = 1.0 + 0.015 * cMean2 * t;
    const double rT = -sin(radians(2 * dTheta)) * rC;
    return sqrt(pow(dL / sL, 2) + pow(dC / sC, 2) + pow(dH / sH, 2) + rT * (dC / sC) * (dH / sH));
}

double DeltaE2000(const TRgb& First, const TRgb& Second) {
    return DeltaE2000(Lab(First), Lab(Second));
}

double DeltaE2000(const TRgb& First, const TRgb& Second, TVision Vision) {
    return DeltaE2000(Seen(First, Vision), Seen(Second, Vision));
}

double Luminance(const TRgb& Colour) {
    return 0.2126 * Linear(Colour.R) + 0.7152 * Linear(Colour.G) + 0.0722 * Linear(Colour.B);
}

double Contrast(const TRgb& First, const TRgb& Second) {
    const double a = Luminance(First), b = Luminance(Second);
    return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

} // namespace colourvision
