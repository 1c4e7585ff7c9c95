// Checks the game's four images in a directory against what the game's drawing relies on.
// Usage: checkimages DATADIR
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

using images::kBallCount;
using images::kTile;
using images::kTransparent;

int failures = 0;

void fail(const QString& message) {
    std::fprintf(stderr, "checkimages: %s\n", qPrintable(message));
    ++failures;
}

// Returns a null image (after reporting) when the file is missing or has the wrong size.
QImage load(const QDir& dir, const char* name, QSize size) {
    const QString path = dir.filePath(QString::fromLatin1(name));
    QImage image;
    if (!image.load(path)) {
        fail(QStringLiteral("cannot read %1").arg(path));
        return {};
    }
    if (image.size() != size) {
        fail(QStringLiteral("%1 is %2x%3, expected %4x%5")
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
QRgb pixelAt(const QImage& image, int x, int y) {
    const QRgb c = image.pixel(x, y);
    return qRgb(qRed(c), qGreen(c), qBlue(c));
}

// Pixels within this distance of the transparent colour would look like holes or fringes.
bool nearTransparent(QRgb c) {
    constexpr int kMargin = 8;
    return std::abs(qRed(c) - 255) <= kMargin && qGreen(c) <= kMargin &&
           std::abs(qBlue(c) - 255) <= kMargin;
}

void checkBalls(const QImage& strip) {
    int nearCount = 0;
    QPoint firstNear;
    for (int y = 0; y < strip.height(); ++y) {
        for (int x = 0; x < strip.width(); ++x) {
            const QRgb c = pixelAt(strip, x, y);
            if (c != kTransparent && nearTransparent(c) && nearCount++ == 0) {
                firstNear = QPoint(x, y);
            }
        }
    }
    if (nearCount > 0) {
        fail(QStringLiteral(
                 "ball.sys has %1 pixel(s) nearly the transparent colour, first at (%2,%3)")
                 .arg(nearCount)
                 .arg(firstNear.x())
                 .arg(firstNear.y()));
    }
    // The colours are judged on the rendered board, against the floor, by the game's tests.
    for (int i = 0; i < kBallCount; ++i) {
        int opaque = 0;
        bool maskDiffers = false;
        for (int y = 0; y < kTile; ++y) {
            for (int x = 0; x < kTile; ++x) {
                const bool transparent = pixelAt(strip, i * kTile + x, y) == kTransparent;
                maskDiffers |= transparent != (pixelAt(strip, x, y) == kTransparent);
                opaque += transparent ? 0 : 1;
            }
        }
        if (maskDiffers) {
            fail(QStringLiteral("ball %1 has a different outline from ball 0").arg(i));
        }
        if (opaque == 0) {
            fail(QStringLiteral("ball %1 is empty").arg(i));
        }
    }
}

void checkOpaque(const QImage& image, const char* name) {
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (pixelAt(image, x, y) == kTransparent) {
                fail(QStringLiteral("%1 has a transparent pixel at (%2,%3)")
                         .arg(name)
                         .arg(x)
                         .arg(y));
                return;
            }
        }
    }
}

// Reported, not enforced: the figure depends on the machine.
void reportDecodeTime(const QDir& dir) {
    const QString path = dir.filePath(QStringLiteral("BackGround.sys"));
    double best = std::numeric_limits<double>::max();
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

    const QImage balls = load(dir, "ball.sys", QSize(kTile * kBallCount, kTile));
    if (!balls.isNull()) {
        checkBalls(balls);
    }
    const QImage wall = load(dir, "wall.sys", QSize(kTile, kTile));
    if (!wall.isNull()) {
        checkOpaque(wall, "wall.sys");
    }
    load(dir, "selection.sys", QSize(images::kSelectionSize, images::kSelectionSize));
    const QImage background =
        load(dir, "BackGround.sys", QSize(images::kBackgroundWidth, images::kBackgroundHeight));
    if (!background.isNull()) {
        checkOpaque(background, "BackGround.sys");
        reportDecodeTime(dir);
    }

    if (failures > 0) {
        std::fprintf(stderr, "checkimages: %d problem(s)\n", failures);
        return 1;
    }
    std::printf("checkimages: all images fine\n");
    return 0;
}
