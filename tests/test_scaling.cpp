// The board at the scale the player asks for in QT_SCALE_FACTOR, QT_SCREEN_SCALE_FACTORS and
// QT_FONT_DPI: the program makes it whole and bounded before the application object exists, so
// every picture pixel of the board covers the same square of screen pixels. Run once per
// setting; K_EXPECTED_RATIO is the whole factor the board must be drawn at.

#include "support.h"

#include "application.h"
#include "kgame.h"
#include "scalefactor.h"

#include <QApplication>
#include <QScreen>
#include <QTest>

class TestScaling : public QObject {
    Q_OBJECT

private slots:
    void boardIsDrawnAtAWholeMultipleOfItsPixels() {
        const int expected = qEnvironmentVariableIntValue("K_EXPECTED_RATIO");
        QVERIFY(expected >= 1);
        QCOMPARE(qApp->devicePixelRatio(), qreal(expected));
        for (const QScreen* screen : QGuiApplication::screens()) {
            QCOMPARE(screen->devicePixelRatio(), qreal(expected));
            QVERIFY(screen->logicalDotsPerInchY() <= MaxFontDpi);
        }

        TFixtureDir dir;
        // A ball, a door and a wall, with floor between; the fixture's ball tiles are squares of
        // colour inside a fuchsia border, so the tile's edges fall between picture pixels.
        dir.Write(QStringLiteral("level.gme"), "B1  D2  W0  B6\n");
        TGameFile game(nullptr);
        game.LoadFromFile(QStringLiteral("level.gme"));
        game.SetVisible(true);
        QVERIFY(QTest::qWaitForWindowExposed(game.Handle()));
        const QImage image = game.Handle()->grab().toImage();
        QCOMPARE(image.size(), game.Handle()->size() * expected);

        // Cells of pictures (the balls, the floor between) are drawn without lines: each of
        // their pixels must be one even block of expected x expected screen pixels.
        const int s = TGamePoint::CellSize();
        for (int cell : {0, 1, 3, 6}) {
            for (int y = 0; y < s; ++y)
                for (int x = cell * s; x < (cell + 1) * s; ++x) {
                    const QRgb first = image.pixel(x * expected, y * expected);
                    for (int dy = 0; dy < expected; ++dy)
                        for (int dx = 0; dx < expected; ++dx)
                            QVERIFY2(
                                image.pixel(x * expected + dx, y * expected + dy) == first,
                                qPrintable(QStringLiteral("picture pixel (%1, %2)").arg(x).arg(y)));
                }
        }
        // The tile's 2-pixel fuchsia border is 2 whole pixels wide on each side.
        const int left = s * 0, middle = s / 2 * expected;
        QCOMPARE(image.pixel((left + 1) * expected + expected - 1, middle) & RGB_MASK,
                 FixtureBackground & RGB_MASK);
        QCOMPARE(image.pixel((left + 2) * expected, middle), clRed);
    }
};

int main(int argc, char* argv[]) {
    const auto app = Application.Initialize(argc, argv);
    TestScaling test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_scaling.moc"
