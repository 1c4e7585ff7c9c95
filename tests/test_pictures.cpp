// The shipped pictures on the real board: a piece of every colour digit must read at a glance on
// the floor, and every ball must look like its door. Every figure is measured on the rendered
// board, printed as a table, and held to its threshold.

#include "support.h"

#include "colourvision.h"
#include "kgame.h"
#include "levelcolours.h"
#include "palette.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QSet>
#include <QTest>

#include <cstdio>
#include <limits>
#include <optional>

namespace {

using colourvision::Contrast;
using colourvision::DeltaE2000;
using colourvision::Luminance;
using colourvision::TRgb;

// WCAG's figure for graphics that must be made out; and a colour difference anyone sees, which
// is also as far as a ball may be from its door.
constexpr double MinContrast = 3.0;
constexpr double MinDeltaE = 10.0;
// A ball must look nearer its own door than any other by this much (the levels' colour rule).
constexpr double MinDoorMargin = colourvision::ColourRule.Margin;

constexpr int Digits = int(Palette.size());
// The palette's names are literals, so each ends in a NUL as printf wants.
const char* DigitName(int digit) {
    return PaletteNames[size_t(digit)].data();
}

// A frame of walls around a row of the ten balls above a row of the ten doors, every piece
// with floor all round.
QByteArray ColourLevel() {
    constexpr int width = 2 * Digits + 3;
    const QByteArray wall = QByteArray("W0").repeated(width) + '\n';
    const QByteArray floor = "W0" + QByteArray("  ").repeated(width - 2) + "W0\n";
    auto row = [&](char kind) {
        QByteArray line = "W0";
        for (int i = 0; i < Digits; ++i)
            line += QByteArray("  ") + kind + char('0' + i);
        return line + "  W0\n";
    };
    return wall + floor + row('B') + floor + row('D') + floor + wall;
}
QPoint BallCell(int digit) {
    return {2 + 2 * digit, 2};
}
QPoint DoorCell(int digit) {
    return {2 + 2 * digit, 4};
}

// Empty cells over the whole floor picture: every floor pixel a board can show.
QByteArray EmptyLevel(QSize pixels) {
    const int s = TGamePoint::CellSize();
    const QByteArray line = QByteArray("  ").repeated(pixels.width() / s) + '\n';
    return line.repeated(pixels.height() / s);
}

QImage Render(TGame& game) {
    game.SetVisible(true);
    if (!QTest::qWaitForWindowExposed(game.Handle()))
        return {};
    return game.Handle()->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

QRect CellRect(QPoint cell) {
    const int s = TGamePoint::CellSize();
    return QRect(cell * s, QSize(s, s));
}

class TMean {
public:
    void Add(QRgb c) {
        FR += qRed(c);
        FG += qGreen(c);
        FB += qBlue(c);
        ++FCount;
    }
    TRgb Value() const { return {FR / FCount, FG / FCount, FB / FCount}; }
    int Count() const { return FCount; }

private:
    double FR = 0, FG = 0, FB = 0;
    int FCount = 0;
};

// The floor as the board shows it: its mean colour, and every colour it takes somewhere.
struct TFloor {
    TRgb Mean;
    QList<TRgb> Colours;

    // The figure a piece keeps against the floor's mean, and the least it keeps anywhere on
    // the floor: figure(floor colour) is the contrast that piece has on that colour.
    template <typename F> std::pair<double, double> Contrasts(F figure) const {
        double least = std::numeric_limits<double>::max();
        for (const TRgb& c : Colours)
            least = std::min(least, figure(c));
        return {figure(Mean), least};
    }
};

// The ball tile's opaque pixels, split into its outline ring and its body. The game draws every
// ball with the outline of the strip's first tile.
struct TBallShape {
    QList<QPoint> Ring, Body;
};

TBallShape ShapeOf(const QImage& strip) {
    const int s = TGamePoint::CellSize();
    auto opaque = [&](int x, int y) {
        return x >= 0 && y >= 0 && x < s && y < s && (strip.pixel(x, y) & RGB_MASK) != 0xFF00FF;
    };
    TBallShape shape;
    for (int y = 0; y < s; ++y)
        for (int x = 0; x < s; ++x)
            if (opaque(x, y)) {
                const bool edge = !opaque(x - 1, y) || !opaque(x + 1, y) || !opaque(x, y - 1) ||
                                  !opaque(x, y + 1);
                (edge ? shape.Ring : shape.Body).append(QPoint(x, y));
            }
    return shape;
}

TRgb MeanAt(const QImage& board, QPoint origin, const QList<QPoint>& pixels) {
    TMean mean;
    for (const QPoint& p : pixels)
        mean.Add(board.pixel(origin + p));
    return mean.Value();
}

// A door's fill is the colour most of its cell shows; its cross is the rest.
std::pair<TRgb, TRgb> DoorColours(const QImage& board, QPoint cell) {
    const QRect r = CellRect(cell);
    QHash<QRgb, int> counts;
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            ++counts[board.pixel(x, y)];
    QRgb fill = 0;
    int most = 0;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        if (it.value() > most)
            std::tie(fill, most) = std::pair(it.key(), it.value());
    TMean cross;
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            if (board.pixel(x, y) != fill)
                cross.Add(board.pixel(x, y));
    return {TRgb::Of(fill), cross.Count() ? cross.Value() : TRgb::Of(fill)};
}

QString Hex(const TRgb& c) {
    return QStringLiteral("#%1").arg(c.Rounded() & RGB_MASK, 6, 16, QLatin1Char('0'));
}

} // namespace

class TestPictures : public QObject {
    Q_OBJECT

    std::unique_ptr<TFixtureDir> FDir;

private slots:
    // The game reads its pictures from the current directory: the shipped ones go there.
    void init() {
        FDir = std::make_unique<TFixtureDir>();
        for (const char* name : {"ball.sys", "wall.sys", "selection.sys", "BackGround.sys"}) {
            QFile picture(QDir(QStringLiteral(K_DATA_DIR)).filePath(QLatin1String(name)));
            QVERIFY2(picture.open(QIODevice::ReadOnly), name);
            FDir->Write(QLatin1String(name), picture.readAll());
        }
    }
    void cleanup() { FDir.reset(); }

    void everyColourReadsOnTheFloor() {
        const QImage strip(QStringLiteral("ball.sys"));
        const QImage floorPicture(QStringLiteral("BackGround.sys"));
        QVERIFY(!strip.isNull() && !floorPicture.isNull());
        const TBallShape shape = ShapeOf(strip);
        QVERIFY(!shape.Ring.isEmpty() && !shape.Body.isEmpty());

        TFloor floor;
        {
            FDir->Write(QStringLiteral("floor.gme"), EmptyLevel(floorPicture.size()));
            TGameFile game(nullptr);
            game.LoadFromFile(QStringLiteral("floor.gme"));
            const QImage board = Render(game);
            QVERIFY(!board.isNull());
            QSet<QRgb> seen;
            for (int y = 0; y < board.height(); ++y)
                for (int x = 0; x < board.width(); ++x)
                    seen.insert(board.pixel(x, y));
            for (QRgb c : seen)
                floor.Colours.append(TRgb::Of(c));
        }

        FDir->Write(QStringLiteral("colours.gme"), ColourLevel());
        TGameFile game(nullptr);
        game.LoadFromFile(QStringLiteral("colours.gme"));
        const QImage board = Render(game);
        QVERIFY(!board.isNull());

        TMean floorMean, wallMean;
        const int s = TGamePoint::CellSize();
        for (int y = 0; y < game.MaxY(); ++y)
            for (int x = 0; x < game.MaxX(); ++x) {
                const TGamePoint* piece = game.PointAt(x, y);
                const QRect r = CellRect({x, y});
                // Inside a wall, away from the outlines along its sides.
                const QRect inside = piece ? r.adjusted(2, 2, -2, -2) : r;
                if (piece && !dynamic_cast<const TWall*>(piece))
                    continue;
                for (int py = inside.top(); py <= inside.bottom(); ++py)
                    for (int px = inside.left(); px <= inside.right(); ++px)
                        (piece ? wallMean : floorMean).Add(board.pixel(px, py));
            }
        floor.Mean = floorMean.Value();

        // The marker around ball 0, whose four sides are open: what it adds to the board
        // beside the yellow edge of its arrowheads is their lime.
        game.Selection()->Select(dynamic_cast<TBall*>(game.PointAt(BallCell(0).x(), 2)));
        const QImage marked = Render(game);
        TMean lime;
        const QRect markerArea = CellRect(BallCell(0)).adjusted(-4, -4, 4, 4);
        for (int y = markerArea.top(); y <= markerArea.bottom(); ++y)
            for (int x = markerArea.left(); x <= markerArea.right(); ++x)
                if (marked.pixel(x, y) != board.pixel(x, y) && marked.pixel(x, y) != clYellow)
                    lime.Add(marked.pixel(x, y));
        QVERIFY(lime.Count() > 0);

        // A ball's colour is its body's: the ring is the same near black on every ball.
        TRgb fill[Digits], cross[Digits], ring[Digits], body[Digits];
        for (int i = 0; i < Digits; ++i) {
            std::tie(fill[i], cross[i]) = DoorColours(board, DoorCell(i));
            const QPoint origin = BallCell(i) * s;
            ring[i] = MeanAt(board, origin, shape.Ring);
            body[i] = MeanAt(board, origin, shape.Body);
        }

        QStringList misses;
        auto hold = [&](double figure, double threshold, const QString& what) {
            if (figure < threshold)
                misses << QStringLiteral("%1: %2 < %3")
                              .arg(what)
                              .arg(figure, 0, 'f', 2)
                              .arg(threshold);
        };

        std::printf(
            "floor mean %s (L %.3f), %lld colours, L %.3f to %.3f\n", qPrintable(Hex(floor.Mean)),
            Luminance(floor.Mean), qlonglong(floor.Colours.size()),
            Luminance(
                *std::min_element(floor.Colours.begin(), floor.Colours.end(),
                                  [](auto a, auto b) { return Luminance(a) < Luminance(b); })),
            Luminance(
                *std::max_element(floor.Colours.begin(), floor.Colours.end(),
                                  [](auto a, auto b) { return Luminance(a) < Luminance(b); })));
        std::printf(
            "contrast against the floor's mean (least anywhere on the floor in brackets)\n");
        std::printf("%-2s %-8s %-13s %-13s %-13s %-13s %-9s %-18s %-14s\n", "", "", "door fill",
                    "door cross", "door", "ball ring", "dE door", "nearer than door",
                    "dE ball-ball");
        for (int i = 0; i < Digits; ++i) {
            const auto [fillMean, fillLeast] =
                floor.Contrasts([&](const TRgb& f) { return Contrast(fill[i], f); });
            const auto [crossMean, crossLeast] =
                floor.Contrasts([&](const TRgb& f) { return Contrast(cross[i], f); });
            const auto [doorMean, doorLeast] = floor.Contrasts([&](const TRgb& f) {
                return std::max(Contrast(fill[i], f), Contrast(cross[i], f));
            });
            const auto [ringMean, ringLeast] =
                floor.Contrasts([&](const TRgb& f) { return Contrast(ring[i], f); });

            // The ball against its own door, the margin by which it is nearer that door than any
            // other, and the nearest other ball.
            const double own = DeltaE2000(body[i], fill[i]);
            double margin = std::numeric_limits<double>::max(), ballGap = margin;
            int doorNext = -1, ballNext = -1;
            for (int j = 0; j < Digits; ++j) {
                if (j == i)
                    continue;
                if (const double d = DeltaE2000(body[i], fill[j]) - own; d < margin)
                    std::tie(margin, doorNext) = std::pair(d, j);
                if (const double d = DeltaE2000(body[i], body[j]); d < ballGap)
                    std::tie(ballGap, ballNext) = std::pair(d, j);
            }

            std::printf(
                "%d  %-8s %5.2f (%5.2f) %5.2f (%5.2f) %5.2f (%5.2f) %5.2f (%5.2f) %5.2f     "
                "%5.1f vs %-8s %5.1f vs %-6s\n",
                i, DigitName(i), fillMean, fillLeast, crossMean, crossLeast, doorMean, doorLeast,
                ringMean, ringLeast, own, margin, DigitName(doorNext), ballGap,
                DigitName(ballNext));

            const QString digit = QStringLiteral("%1 (%2)").arg(i).arg(DigitName(i));
            hold(doorLeast, MinContrast, QStringLiteral("door %1 against the floor").arg(digit));
            hold(ringLeast, MinContrast,
                 QStringLiteral("ball %1's ring against the floor").arg(digit));
            if (own > MinDeltaE)
                misses << QStringLiteral("ball %1's body %2 is %3 from its door")
                              .arg(digit, Hex(body[i]))
                              .arg(own, 0, 'f', 2);
            hold(margin, MinDoorMargin,
                 QStringLiteral("ball %1, nearer its door than door %2 by")
                     .arg(digit)
                     .arg(doorNext));
            hold(ballGap, MinDeltaE,
                 QStringLiteral("ball %1 against ball %2").arg(digit).arg(ballNext));
        }
        const auto [wallFigure, wallLeast] =
            floor.Contrasts([&](const TRgb& f) { return Contrast(wallMean.Value(), f); });
        const auto [limeFigure, limeLeast] =
            floor.Contrasts([&](const TRgb& f) { return Contrast(lime.Value(), f); });
        std::printf("wall %s: %.2f (%.2f); marker's arrowheads %s: %.2f (%.2f)\n",
                    qPrintable(Hex(wallMean.Value())), wallFigure, wallLeast,
                    qPrintable(Hex(lime.Value())), limeFigure, limeLeast);
        std::fflush(stdout);
        hold(wallLeast, MinContrast, QStringLiteral("wall against the floor"));
        hold(limeLeast, MinContrast, QStringLiteral("arrowheads against the floor"));

        QVERIFY2(misses.isEmpty(), qPrintable(misses.join(QStringLiteral("; "))));
    }
};

QTEST_MAIN(TestPictures)
#include "test_pictures.moc"
