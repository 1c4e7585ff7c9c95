// Every shipped level keeps the colour rule: its colours, as the game draws them from the
// palette and the shipped ball.sys, stay apart in normal vision and as each dichromacy sees
// them, and every ball looks nearer its own door than any other.

#include "levelsource.h"
#include "recolour.h"

#include "ballcolours.h"
#include "levelcolours.h"
#include "palette.h"

#include <QDir>
#include <QImage>
#include <QTest>

#include <memory>

using namespace colourvision;

namespace {

const char* KindName(TPairKind kind) {
    return kind == TPairKind::Doors   ? "doors"
           : kind == TPairKind::Balls ? "balls"
                                      : "margin of ball";
}

} // namespace

class TestLevelColours : public QObject {
    Q_OBJECT

    std::unique_ptr<TColourDistances> FDistances;

private slots:
    // The balls as the shipped strip draws them, not as a table says they are.
    void initTestCase() {
        const QImage strip = QImage(QDir(QStringLiteral(K_DATA_DIR)).filePath("ball.sys"))
                                 .convertToFormat(QImage::Format_RGB32);
        QVERIFY(!strip.isNull());
        std::array<TRgb, 10> balls{};
        for (int i = 0; i < int(balls.size()); ++i)
            balls[size_t(i)] = BallBody(reinterpret_cast<const std::uint32_t*>(strip.constBits()),
                                        strip.bytesPerLine() / 4, i);
        FDistances = std::make_unique<TColourDistances>(PaletteDoorsWith(balls));
    }

    void everyLevelKeepsTheColourRule_data() {
        QTest::addColumn<QString>("path");
        const QDir data(QStringLiteral(K_DATA_DIR));
        const QStringList levels = data.entryList({QStringLiteral("Fase*.gme")}, QDir::Files);
        QVERIFY2(!levels.isEmpty(), "no levels in data/");
        for (const QString& name : levels)
            QTest::newRow(qPrintable(name)) << data.filePath(name);
    }

    void everyLevelKeepsTheColourRule() {
        QFETCH(QString, path);
        const TColourUse use = klevel::ColourUseOf(klevel::ReadLevel(path.toStdString()));
        QStringList shortfalls;
        for (const TColourPair& pair : ColourShortfalls(use, *FDistances, ColourRule))
            shortfalls << QStringLiteral("%1 %2 and %3 in %4: %5 < %6")
                              .arg(QLatin1String(KindName(pair.Kind)))
                              .arg(QLatin1String(PaletteNames[size_t(pair.First)].data()))
                              .arg(QLatin1String(PaletteNames[size_t(pair.Second)].data()))
                              .arg(QLatin1String(VisionName(pair.Vision).data()))
                              .arg(pair.Distance, 0, 'f', 1)
                              .arg(ColourRule.For(pair.Kind, pair.Vision));
        QVERIFY2(shortfalls.isEmpty(), qPrintable(shortfalls.join(QStringLiteral("; "))));
    }
};

QTEST_MAIN(TestLevelColours)
#include "test_levelcolours.moc"
