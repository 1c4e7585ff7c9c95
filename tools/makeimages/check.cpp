// Checks the game's four images in a directory against what the game's drawing relies on.
// Usage: checkimages DATADIR
#include "ballcolours.h"
#include "layout.h"

#include <QDir>
#include <QElapsedTimer>
#include <QImage>
#include <QPoint>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

namespace {

// Checks go on after a failure, so one run can report several problems; main turns a non-zero
// count into exit status 1.
int Failures = 0;

void Fail(const QString& message) {
    std::fprintf(stderr, "checkimages: %s\n", qPrintable(message));
    ++Failures;
}

// Returns a null image (after reporting) when the file is missing or has the wrong size.
QImage Load(const QDir& dir, const char* name, QSize size) {
    const QString path = dir.filePath(QString::fromLatin1(name));
    QImage image;
    if (!image.load(path)) {
        Fail(QStringLiteral("cannot read %1").arg(path));
        return {};
    }
    // The pixel loops in CheckBalls index by the layout constants, so an image of another size
    // must not get past here.
    if (image.size() != size) {
        Fail(QStringLiteral("%1 is %2x%3, expected %4x%5")
                 .arg(name)
                 .arg(image.width())
                 .arg(image.height())
                 .arg(size.width())
                 .arg(size.height()));
        return {};
    }
    return image.convertToFormat(QImage::Format_RGB32);
}

// Opaque form of the pixel, comparable with qRgb() values whatever the file's alpha.
QRgb PixelAt(const QImage& image, int x, int y) {
    const QRgb c = image.pixel(x, y);
    return qRgb(qRed(c), qGreen(c), qBlue(c));
}

// Pixels within this distance of the transparent colour would look like holes or fringes.
bool NearTransparent(QRgb c) {
    // The colour 247,8,247 still counts as near, while 246,0,255 does not. The exact 255,0,255
    // passes too, so CheckBalls has to rule out PictureTransparent first.
    constexpr int margin = 8;
    return std::abs(qRed(c) - 255) <= margin && qGreen(c) <= margin &&
           std::abs(qBlue(c) - 255) <= margin;
}

// The level tools read no pictures: they judge the balls by the table in ballcolours.h, which
// must be what this strip shows.
void CheckBallTable(const QImage& strip) {
    QStringList table;
    bool differs = false;
    for (int i = 0; i < BallTiles; ++i) {
        const colourvision::TRgb body = colourvision::BallBody(
            reinterpret_cast<const std::uint32_t*>(strip.constBits()), strip.bytesPerLine() / 4, i);
        const colourvision::TRgb listed = colourvision::ShippedBalls[std::size_t(i)];
        constexpr double within = 1e-3;
        differs |= std::abs(body.R - listed.R) > within || std::abs(body.G - listed.G) > within ||
                   std::abs(body.B - listed.B) > within;
        table << QStringLiteral("    {%1, %2, %3},")
                     .arg(body.R, 0, 'f', 4)
                     .arg(body.G, 0, 'f', 4)
                     .arg(body.B, 0, 'f', 4);
    }
    if (differs)
        Fail(QStringLiteral("ShippedBalls in tools/colourvision/ballcolours.h is not this "
                            "ball.sys; its rows should read\n%1")
                 .arg(table.join(QLatin1Char('\n'))));
}

void CheckBalls(const QImage& strip) {
    int nearCount = 0;
    QPoint firstNear;
    for (int y = 0; y < strip.height(); ++y) {
        for (int x = 0; x < strip.width(); ++x) {
            const QRgb c = PixelAt(strip, x, y);
            if (c != PictureTransparent && NearTransparent(c) && nearCount++ == 0)
                firstNear = QPoint(x, y);
        }
    }
    if (nearCount > 0) {
        Fail(QStringLiteral(
                 "ball.sys has %1 pixel(s) nearly the transparent colour, first at (%2,%3)")
                 .arg(nearCount)
                 .arg(firstNear.x())
                 .arg(firstNear.y()));
    }
    // The colours are judged on the rendered board, against the floor, by the game's tests.
    for (int i = 0; i < BallTiles; ++i) {
        int opaque = 0;
        bool maskDiffers = false;
        for (int y = 0; y < PictureCell; ++y) {
            for (int x = 0; x < PictureCell; ++x) {
                const bool transparent =
                    PixelAt(strip, i * PictureCell + x, y) == PictureTransparent;
                maskDiffers |= transparent != (PixelAt(strip, x, y) == PictureTransparent);
                opaque += transparent ? 0 : 1;
            }
        }
        if (maskDiffers)
            Fail(QStringLiteral("ball %1 has a different outline from ball 0").arg(i));
        if (opaque == 0)
            Fail(QStringLiteral("ball %1 is empty").arg(i));
    }
    CheckBallTable(strip);
}

// Stops at the first hit, so an image adds at most one failure here however many pixels are
// transparent. Only the exact colour counts; near shades pass.
void CheckOpaque(const QImage& image, const char* name) {
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (PixelAt(image, x, y) == PictureTransparent) {
                Fail(QStringLiteral("%1 has a transparent pixel at (%2,%3)")
                         .arg(name)
                         .arg(x)
                         .arg(y));
                return;
            }
        }
    }
}

// Reported, not enforced: the figure depends on the machine.
void ReportDecodeTime(const QDir& dir) {
    const QString path = dir.filePath(QStringLiteral("BackGround.sys"));
    double best = std::numeric_limits<double>::max();
    // Taking the minimum leaves out runs slowed by a cold file cache or other work; 2,500,000 ns
    // prints as 2.50 ms.
    for (int run = 0; run < 10; ++run) {
        QElapsedTimer timer;
        timer.start();
        QImage image;
        image.load(path);
        best = std::min(best, timer.nsecsElapsed() / 1e6);
    }
    std::printf("BackGround.sys decodes in %.2f ms (best of 10)\n", best);
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: checkimages DATADIR\n");
        return 2;
    }
    const QDir dir(QString::fromLocal8Bit(argv[1]));

    const QImage balls = Load(dir, "ball.sys", QSize(PictureCell * BallTiles, PictureCell));
    if (!balls.isNull())
        CheckBalls(balls);
    const QImage wall = Load(dir, "wall.sys", QSize(PictureCell, PictureCell));
    if (!wall.isNull())
        CheckOpaque(wall, "wall.sys");
    // For this image only readability and size are checked, and Load reports both itself, so the
    // result is not kept.
    Load(dir, "selection.sys", QSize(MarkerPicture, MarkerPicture));
    const QImage background = Load(dir, "BackGround.sys", QSize(BackgroundWidth, BackgroundHeight));
    if (!background.isNull()) {
        CheckOpaque(background, "BackGround.sys");
        ReportDecodeTime(dir);
    }

    // Status 1 means a problem with the images and 2 a wrong command line, so a calling script can
    // tell them apart.
    if (Failures > 0) {
        std::fprintf(stderr, "checkimages: %d problem(s)\n", Failures);
        return 1;
    }
    std::printf("checkimages: all images fine\n");
    return 0;
}
