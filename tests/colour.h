#pragma once

// How far apart two colours look: the WCAG contrast ratio of their lightness, and the
// CIEDE2000 colour difference, both from sRGB colours as a screen shows them.

#include <QRgb>

#include <algorithm>
#include <cmath>
#include <numbers>

// An sRGB colour with fractional channels 0 to 255, such as the mean of many pixels.
struct TRgb {
    double R = 0, G = 0, B = 0;

    static TRgb Of(QRgb c) { return {double(qRed(c)), double(qGreen(c)), double(qBlue(c))}; }
    QRgb Rounded() const {
        return qRgb(int(std::lround(R)), int(std::lround(G)), int(std::lround(B)));
    }
};

inline double Linear(double channel) {
    const double c = channel / 255.0;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

// WCAG relative luminance, 0 for black to 1 for white.
inline double Luminance(const TRgb& c) {
    return 0.2126 * Linear(c.R) + 0.7152 * Linear(c.G) + 0.0722 * Linear(c.B);
}

// WCAG contrast ratio, 1 (alike) to 21 (black on white), whichever colour is lighter.
inline double Contrast(const TRgb& a, const TRgb& b) {
    const double la = Luminance(a), lb = Luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

struct TLab {
    double L, A, B;
};

// CIE L*a*b* under the D65 white of sRGB.
inline TLab Lab(const TRgb& c) {
    const double r = Linear(c.R), g = Linear(c.G), b = Linear(c.B);
    const double x = (0.4124564 * r + 0.3575761 * g + 0.1804375 * b) / 0.95047;
    const double y = 0.2126729 * r + 0.7151522 * g + 0.0721750 * b;
    const double z = (0.0193339 * r + 0.1191920 * g + 0.9503041 * b) / 1.08883;
    auto f = [](double t) {
        constexpr double e = 216.0 / 24389.0, k = 24389.0 / 27.0;
        return t > e ? std::cbrt(t) : (k * t + 16.0) / 116.0;
    };
    return {116.0 * f(y) - 16.0, 500.0 * (f(x) - f(y)), 200.0 * (f(y) - f(z))};
}

// CIEDE2000 with unit weights; about 2 is a just noticeable difference, 10 and more is a
// plainly different colour.
inline double DeltaE2000(const TLab& p, const TLab& q) {
    using std::atan2, std::cos, std::exp, std::hypot, std::pow, std::sin, std::sqrt;
    constexpr double pi = std::numbers::pi;
    auto radians = [](double degrees) { return degrees * pi / 180.0; };
    auto degrees = [](double radians) {
        const double d = radians * 180.0 / pi;
        return d < 0 ? d + 360.0 : d;
    };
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

inline double DeltaE2000(const TRgb& first, const TRgb& second) {
    return DeltaE2000(Lab(first), Lab(second));
}
