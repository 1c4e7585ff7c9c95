// Writes the game's four images (PNG content in files named *.sys) into a directory.
// Usage: makeimages OUTDIR
#include "ballcolours.h"
#include "colourvision.h"
#include "layout.h"

#include <QDir>
#include <QImage>
#include <QImageWriter>
#include <QPainter>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <limits>
#include <tuple>
#include <utility>

namespace {

struct TVector {
    double X, Y, Z;
};

double Dot(TVector a, TVector b) {
    return a.X * b.X + a.Y * b.Y + a.Z * b.Z;
}

TVector Normalized(TVector v) {
    const double len = std::sqrt(Dot(v, v));
    return {v.X / len, v.Y / len, v.Z / len};
}

// Light from the upper left, slightly in front, as players expect of a lit sphere.
const TVector Light = Normalized({-0.45, -0.6, 0.66});
const TVector Halfway = Normalized({Light.X, Light.Y, Light.Z + 1.0});

constexpr double BallRadius = 9.0;
constexpr double BallCentre = PictureCell / 2.0;

// Whether the pixel (px, py) belongs to the ball: most of it lies inside the ball's disc,
// judged from a 4x4 grid of samples. The game's transparency is all or nothing, so the disc
// has a hard edge, which the dark outline turns into a clean line.
bool InDisc(int px, int py) {
    if (px < 0 || py < 0 || px >= PictureCell || py >= PictureCell)
        return false;
    constexpr int samples = 4;
    int inside = 0;
    for (int sy = 0; sy < samples; ++sy) {
        for (int sx = 0; sx < samples; ++sx) {
            const double dx = px + (sx + 0.5) / samples - BallCentre;
            const double dy = py + (sy + 0.5) / samples - BallCentre;
            if (dx * dx + dy * dy <= BallRadius * BallRadius)
                ++inside;
        }
    }
    return 2 * inside >= samples * samples;
}

// The outermost pixels of the disc, those beside a transparent one.
bool OnOutline(int px, int py) {
    return !InDisc(px - 1, py) || !InDisc(px + 1, py) || !InDisc(px, py - 1) || !InDisc(px, py + 1);
}

// Near black: on the mid-grey floor it keeps well over 3 : 1, for every ball alike, even the
// darkest ones (navy, maroon), whose own colour sits close to the floor's lightness.
constexpr QRgb Outline = qRgb(4, 4, 6);

// No channel of a ball's body goes above this, so that the fuchsia ball never comes near the
// transparent colour (checkimages keeps a margin of 8 around it).
constexpr int MaxChannel = 246;

// The light falls off from the upper left to a shaded lower right; its gain, one per colour, is
// what brings the ball's mean to its door's colour. Capped, so that even the brightest colours
// keep a shaded side: at the cap a ball's darkest body pixel is three quarters of its door.
constexpr double Ambient = 0.62, Diffuse = 0.55;
constexpr double LeastGain = 0.9, MostGain = 1.2, GainStep = 0.002;
// A small white highlight: large enough to read as a gloss, small enough that it barely pales
// the ball's mean (a channel at 0 in the palette rises to about 5).
constexpr double HighlightStrength = 0.6, HighlightSharpness = 60;

QRgb ShadeBall(QRgb base, double gain, int px, int py) {
    const double dx = (px + 0.5 - BallCentre) / BallRadius;
    const double dy = (py + 0.5 - BallCentre) / BallRadius;
    const double z = std::sqrt(std::max(0.0, 1.0 - dx * dx - dy * dy));
    const TVector normal = Normalized({dx, dy, z});

    const double lit = gain * (Ambient + Diffuse * std::max(0.0, Dot(normal, Light)));
    const double highlight =
        HighlightStrength * std::pow(std::max(0.0, Dot(normal, Halfway)), HighlightSharpness);

    const std::array<int, 3> channels = {qRed(base), qGreen(base), qBlue(base)};
    std::array<int, 3> out{};
    for (int c = 0; c < 3; ++c) {
        double v = std::min(double(MaxChannel), channels[c] * lit);
        v += (255.0 - v) * highlight;
        out[c] = std::clamp(int(std::lround(v)), 0, 255);
    }
    return qRgb(out[0], out[1], out[2]);
}

void DrawBall(QImage& strip, int tile, double gain) {
    for (int py = 0; py < PictureCell; ++py)
        for (int px = 0; px < PictureCell; ++px)
            if (InDisc(px, py))
                strip.setPixel(tile * PictureCell + px, py,
                               OnOutline(px, py) ? Outline
                                                 : ShadeBall(Palette[tile], gain, px, py));
}

colourvision::TRgb BodyOf(const QImage& strip, int tile) {
    return colourvision::BallBody(reinterpret_cast<const std::uint32_t*>(strip.constBits()),
                                  strip.bytesPerLine() / 4, tile);
}

// Every tile gets the same set of opaque pixels: the game takes the transparent pixels from
// the whole strip and draws each ball with the outline of the first. Each ball's gain is the
// one whose body, on average, comes nearest its door's colour: a player matches a ball to its
// door by colour alone.
QImage MakeBalls() {
    QImage strip(PictureCell * BallTiles, PictureCell, QImage::Format_RGB32);
    strip.fill(PictureTransparent);
    for (int i = 0; i < BallTiles; ++i) {
        const colourvision::TRgb door = colourvision::TRgb::Of(Palette[i]);
        double bestGain = LeastGain, best = std::numeric_limits<double>::max();
        for (int step = 0; LeastGain + step * GainStep <= MostGain + 1e-9; ++step) {
            const double gain = LeastGain + step * GainStep;
            DrawBall(strip, i, gain);
            if (const double d = colourvision::DeltaE2000(BodyOf(strip, i), door); d < best)
                std::tie(best, bestGain) = std::pair(d, gain);
        }
        DrawBall(strip, i, bestGain);
    }
    return strip;
}

// Pale limestone bricks in courses of 5 pixels, staggered by half a brick; 20 divides evenly
// into courses and bricks so the tile repeats without seams. Pale, because the walls must
// stand out from the mid-grey floor as much as the pieces do, and the game's blue outline
// shows best on a light stone.
QImage MakeWall() {
    constexpr int courseHeight = 5;
    constexpr int brickWidth = 10;
    // Small fixed tone changes per brick keep the wall from looking like flat wallpaper.
    constexpr std::array<int, 8> toneShift = {0, -6, 4, -3, 6, -5, 2, -1};

    QImage wall(PictureCell, PictureCell, QImage::Format_RGB32);
    wall.fill(QColor(186, 182, 174)); // mortar
    QPainter painter(&wall);
    int brickNumber = 0;
    for (int row = 0; row < PictureCell / courseHeight; ++row) {
        const int top = row * courseHeight;
        const int offset = (row % 2) * (brickWidth / 2);
        for (int left = offset - brickWidth; left < PictureCell; left += brickWidth) {
            const int tone = toneShift[brickNumber++ % toneShift.size()];
            const QColor face(228 + tone, 224 + tone, 212 + tone);
            // The brick covers brickWidth - 1 by courseHeight - 1 pixels; the rest is mortar.
            const QRect brick(left, top, brickWidth - 1, courseHeight - 1);
            painter.fillRect(brick, face);
            painter.fillRect(QRect(brick.left(), brick.top(), brick.width(), 1), face.lighter(106));
            painter.fillRect(QRect(brick.left(), brick.bottom(), brick.width(), 1),
                             face.darker(108));
            painter.fillRect(QRect(brick.right(), brick.top() + 1, 1, brick.height() - 1),
                             face.darker(105));
        }
    }
    return wall;
}

QImage MakeSelection() {
    constexpr int size = MarkerPicture;
    QImage frame(size, size, QImage::Format_RGB32);
    frame.fill(PictureTransparent);
    QPainter painter(&frame);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(255, 255, 0));
    constexpr int thickness = 2;
    painter.drawRect(0, 0, size, thickness);
    painter.drawRect(0, size - thickness, size, thickness);
    painter.drawRect(0, 0, thickness, size);
    painter.drawRect(size - thickness, 0, thickness, size);
    return frame;
}

// Mid-grey flagstones, one per cell, each with a faint light top-left edge and a faint dark
// bottom-right edge, so the player can count cells. The floor's lightness is held in a narrow
// band (relative luminance about 0.12 to 0.17) that every piece stands out from: the doors'
// black crosses and the balls' dark outlines keep 3 : 1 above it, the marker's lime arrowheads
// and the pale walls keep 3 : 1 below it. It is an 8-bit palette image of one repeated cell
// in a few tones, so the PNG stays small and decodes fast at start-up.
QImage MakeBackground() {
    constexpr int width = BackgroundWidth;
    constexpr int height = BackgroundHeight;
    constexpr std::array<int, 3> stoneGrey = {102, 105, 108};
    // Each flagstone's own tone, picked by a fixed hash of its cell.
    constexpr std::array<int, 4> stoneTones = {-1, 0, 1, 2};
    constexpr int edgeLight = 7;
    constexpr int edgeDark = -7;

    QImage background(width, height, QImage::Format_Indexed8);
    QList<QRgb> colours;
    auto tone = [&](int shift) {
        return qRgb(stoneGrey[0] + shift, stoneGrey[1] + shift, stoneGrey[2] + shift);
    };
    for (int stoneTone : stoneTones) {
        colours.append(tone(stoneTone));
        colours.append(tone(stoneTone + edgeLight));
        colours.append(tone(stoneTone + edgeDark));
    }
    background.setColorTable(colours);

    for (int y = 0; y < height; ++y) {
        uchar* line = background.scanLine(y);
        const int cy = y / PictureCell, iy = y % PictureCell;
        for (int x = 0; x < width; ++x) {
            const int cx = x / PictureCell, ix = x % PictureCell;
            const int stone = int((unsigned(cx) * 7u + unsigned(cy) * 13u) % stoneTones.size());
            int shade = 0;
            if (ix == 0 || iy == 0)
                shade = 1;
            else if (ix == PictureCell - 1 || iy == PictureCell - 1)
                shade = 2;
            line[x] = uchar(stone * 3 + shade);
        }
    }
    return background;
}

bool Save(const QImage& image, const QDir& dir, const char* name) {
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
    const bool ok = Save(MakeBalls(), dir, "ball.sys") && Save(MakeWall(), dir, "wall.sys") &&
                    Save(MakeSelection(), dir, "selection.sys") &&
                    Save(MakeBackground(), dir, "BackGround.sys");
    return ok ? 0 : 1;
}
