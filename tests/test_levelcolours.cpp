// Every shipped level keeps the colour rule: its colours, as the game draws them from the
// palette and the shipped ball.sys, stay apart in normal vision and as each dichromacy sees
// them, and every ball looks nearer its own door than any other.

#include "colourreport.h"
#include "levelsource.h"

#include "ballcolours.h"
#include "levelcolours.h"
#include "shippedlevels.h"

#include <QDir>
#include <QImage>
#include <QTest>

#include <memory>

using namespace colourvision;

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

    void everyLevelKeepsTheColourRule_data() { AddShippedLevelRows(QStringLiteral(K_DATA_DIR)); }

    void everyLevelKeepsTheColourRule() {
        QFETCH(QString, path);
        // Named as klevel check names them for an author.
        QStringList shortfalls;
        for (const std::string& warning :
             klevel::ColourWarnings(klevel::ReadLevel(path.toStdString()), *FDistances))
            shortfalls << QString::fromStdString(warning);
        QVERIFY2(shortfalls.isEmpty(), qPrintable(shortfalls.join(QStringLiteral("; "))));
    }
};

QTEST_MAIN(TestLevelColours)
#include "test_levelcolours.moc"
