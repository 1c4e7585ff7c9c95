// Writes the game's four images (PNG content in files named *.sys) into a directory.
// Usage: makeimages OUTDIR
#include "layout.h"
#include "palette.h"

#include <QDir>
#include <QImage>
#include <QImageWriter>
#include <QPainter>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>

namespace {

using images::kBallCount;
using images::kTile;
using images::kTransparent;

struct Vec {
    double x, y, z;
};

double dot(Vec a, Vec b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

Vec normalized(Vec v) {
    const double len = std::sqrt(dot(v, v));
    return {v.x / len, v.y / len, v.z / len};
}

// Light from the upper left, slightly in front, as players expect of a lit sphere.
const Vec kLight = normalized({-0.45, -0.6, 0.66});
const Vec kHalfway = normalized({kLight.x, kLight.y, kLight.z + 1.0});

constexpr double kBallRadius = 9.0;
constexpr double kBallCentre = kTile / 2.0;

// Fraction of the pixel (px, py) inside the ball's disc, from a 4x4 grid of samples.
double discCoverage(int px, int py) {
    constexpr int kSamples = 4;
    int inside = 0;
    for (int sy = 0; sy < kSamples; ++sy) {
        for (int sx = 0; sx < kSamples; ++sx) {
            const double dx = px + (sx + 0.5) / kSamples - kBallCentre;
            const double dy = py + (sy + 0.5) / kSamples - kBallCentre;
            if (dx * dx + dy * dy <= kBallRadius * kBallRadius) {
                ++inside;
            }
        }
    }
    return double(inside) / (kSamples * kSamples);
}

// Diffuse light tops out below full intensity, so a channel at 255 in the palette stays
// clearly below 255 wherever the white highlight does not reach: ball 4 is itself
// fuchsia and must never hit the transparent colour exactly.
constexpr double kMaxLit = 0.95;

QRgb shadeBall(QRgb base, int px, int py, double coverage) {
    const double dx = (px + 0.5 - kBallCentre) / kBallRadius;
    const double dy = (py + 0.5 - kBallCentre) / kBallRadius;
    const double z = std::sqrt(std::max(0.0, 1.0 - dx * dx - dy * dy));
    const Vec normal = normalized({dx, dy, z});

    const double diffuse = std::max(0.0, dot(normal, kLight));
    const double lit = std::min(kMaxLit, 0.58 + 0.6 * diffuse);
    const double highlight = 0.9 * std::pow(std::max(0.0, dot(normal, kHalfway)), 28.0);

    const std::array<int, 3> channels = {qRed(base), qGreen(base), qBlue(base)};
    std::array<int, 3> out{};
    for (int c = 0; c < 3; ++c) {
        double v = channels[c] * lit;
        v += (255.0 - v) * highlight;
        // Partly covered edge pixels fade into a dark rim rather than into the transparent
        // colour, so the edge stays smooth on the game's dark board.
        const double rim = channels[c] * 0.2;
        v = rim + (v - rim) * coverage;
        out[c] = std::clamp(int(std::lround(v)), 0, 255);
    }
    return qRgb(out[0], out[1], out[2]);
}

// Every tile gets the same set of opaque pixels: the game takes the transparent pixels from
// the whole strip and draws each ball with the outline of the first.
QImage makeBalls() {
    QImage strip(kTile * kBallCount, kTile, QImage::Format_RGB32);
    strip.fill(kTransparent);
    for (int py = 0; py < kTile; ++py) {
        for (int px = 0; px < kTile; ++px) {
            const double coverage = discCoverage(px, py);
            if (coverage < 0.5) {
                continue;
            }
            for (int i = 0; i < kBallCount; ++i) {
                strip.setPixel(i * kTile + px, py, shadeBall(Palette[i], px, py, coverage));
            }
        }
    }
    return strip;
}

// Stone bricks in courses of 5 pixels, staggered by half a brick; 20 divides evenly into
// courses and bricks so the tile repeats without seams.
QImage makeWall() {
    constexpr int kCourse = 5;
    constexpr int kBrick = 10;
    // Small fixed tone changes per brick keep the wall from looking like flat wallpaper.
    constexpr std::array<int, 8> kToneShift = {0, -9, 6, -4, 9, -7, 3, -2};

    QImage wall(kTile, kTile, QImage::Format_RGB32);
    wall.fill(QColor(62, 58, 54));
    QPainter painter(&wall);
    int brickNumber = 0;
    for (int row = 0; row < kTile / kCourse; ++row) {
        const int top = row * kCourse;
        const int offset = (row % 2) * (kBrick / 2);
        for (int left = offset - kBrick; left < kTile; left += kBrick) {
            const int tone = kToneShift[brickNumber++ % kToneShift.size()];
            const QColor face(130 + tone, 120 + tone, 105 + tone);
            // The brick covers kBrick - 1 by kCourse - 1 pixels; the rest is mortar.
            const QRect brick(left, top, kBrick - 1, kCourse - 1);
            painter.fillRect(brick, face);
            painter.fillRect(QRect(brick.left(), brick.top(), brick.width(), 1), face.lighter(122));
            painter.fillRect(QRect(brick.left(), brick.top(), 1, brick.height()),
                             face.lighter(110));
            painter.fillRect(QRect(brick.left(), brick.bottom(), brick.width(), 1),
                             face.darker(130));
            painter.fillRect(QRect(brick.right(), brick.top() + 1, 1, brick.height() - 1),
                             face.darker(118));
        }
    }
    return wall;
}

QImage makeSelection() {
    constexpr int kSize = images::kSelectionSize;
    QImage frame(kSize, kSize, QImage::Format_RGB32);
    frame.fill(kTransparent);
    QPainter painter(&frame);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(255, 255, 0));
    constexpr int kThickness = 2;
    painter.drawRect(0, 0, kSize, kThickness);
    painter.drawRect(0, kSize - kThickness, kSize, kThickness);
    painter.drawRect(0, 0, kThickness, kSize);
    painter.drawRect(kSize - kThickness, 0, kThickness, kSize);
    return frame;
}

// A dark slate gradient in 64 bands with a faint diagonal lattice. It is an 8-bit palette
// image of long runs and short repeats, so the PNG stays small and decodes fast at start-up.
QImage makeBackground() {
    constexpr int kWidth = images::kBackgroundWidth;
    constexpr int kHeight = images::kBackgroundHeight;
    constexpr int kBands = 64;
    constexpr int kLattice = 40;
    constexpr std::array<double, 3> kTop = {34, 38, 48};
    constexpr std::array<double, 3> kBottom = {14, 15, 20};
    constexpr int kLatticeLift = 6;

    QImage background(kWidth, kHeight, QImage::Format_Indexed8);
    QList<QRgb> colours;
    for (int band = 0; band < kBands; ++band) {
        const double t = double(band) / (kBands - 1);
        std::array<int, 3> c{};
        for (int k = 0; k < 3; ++k) {
            c[k] = int(std::lround(kTop[k] + (kBottom[k] - kTop[k]) * t));
        }
        colours.append(qRgb(c[0], c[1], c[2]));
        colours.append(qRgb(c[0] + kLatticeLift, c[1] + kLatticeLift, c[2] + kLatticeLift));
    }
    background.setColorTable(colours);

    for (int y = 0; y < kHeight; ++y) {
        const int band = y * kBands / kHeight;
        uchar* line = background.scanLine(y);
        for (int x = 0; x < kWidth; ++x) {
            const bool onLattice = (x + y) % kLattice == 0 || (x - y + kHeight) % kLattice == 0;
            line[x] = uchar(band * 2 + (onLattice ? 1 : 0));
        }
    }
    return background;
}

bool save(const QImage& image, const QDir& dir, const char* name) {
    const QString path = dir.filePath(QString::fromLatin1(name));
    QImageWriter writer(path, "png");
    // Highest zlib compression: it costs nothing when the file is decoded.
    writer.setQuality(0);
    if (!writer.write(image)) {
        std::fprintf(stderr, "makeimages: cannot write %s: %s\n", qPrintable(path),
                     qPrintable(writer.errorString()));
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: makeimages OUTDIR\n");
        return 2;
    }
    const QDir dir(QString::fromLocal8Bit(argv[1]));
    if (!dir.exists()) {
        std::fprintf(stderr, "makeimages: no directory %s\n", argv[1]);
        return 1;
    }
    const bool ok = save(makeBalls(), dir, "ball.sys") && save(makeWall(), dir, "wall.sys") &&
                    save(makeSelection(), dir, "selection.sys") &&
                    save(makeBackground(), dir, "BackGround.sys");
    return ok ? 0 : 1;
}
