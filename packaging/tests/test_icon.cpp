// The application icon as shipped for the desktop and as the main window shows it: the logo of
// the About window, a teal K above a black copy of it a little up and to the left.

#include "support.h"

#include "principal.h"

#include <QFile>
#include <QIcon>
#include <QImage>
#include <QTest>
#include <QXmlStreamReader>

#include <memory>

namespace {

// How much of each of the two colours an image shows, and where. Antialiased edges count in
// part: a pixel between teal and black counts by its green for teal and the rest for black, so
// that a one-pixel shadow at 16 px is seen too.
struct TSpread {
    double Amount = 0;
    QPointF Centre;
};

struct TLogoSpread {
    TSpread Teal;
    TSpread Black;
};

TLogoSpread SpreadOf(const QImage& image) {
    TLogoSpread spread;
    QPointF teal, black;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            // Only the mostly opaque pixels of the teal-to-black range are the logo's own.
            if (c.alpha() < 128 || c.red() > 32 || qAbs(c.green() - c.blue()) > 32) {
                continue;
            }
            const double t = qMin(1.0, c.green() / 128.0);
            spread.Teal.Amount += t;
            teal += t * QPointF(x, y);
            spread.Black.Amount += 1 - t;
            black += (1 - t) * QPointF(x, y);
        }
    }
    spread.Teal.Centre = teal / qMax(spread.Teal.Amount, 1e-9);
    spread.Black.Centre = black / qMax(spread.Black.Amount, 1e-9);
    return spread;
}

// The letter in both colours, the teal one on top and the black one showing up-left of it.
void CheckLogo(const QImage& image) {
    const TLogoSpread spread = SpreadOf(image.convertToFormat(QImage::Format_ARGB32));
    QVERIFY2(spread.Teal.Amount > image.width(), "too little teal");
    QVERIFY2(spread.Black.Amount > 0.5, "no black copy");
    QVERIFY2(spread.Black.Amount < spread.Teal.Amount, "the black copy covers the teal letter");
    QVERIFY(spread.Black.Centre.x() < spread.Teal.Centre.x());
    QVERIFY(spread.Black.Centre.y() < spread.Teal.Centre.y());
}

QString ThemePng(int size) {
    return QStringLiteral(K_ICONS "/%1x%1/apps/" K_APP_ID ".png").arg(size);
}

} // namespace

class TestIcon : public QObject {
    Q_OBJECT

private slots:
    void themePng_data();
    void themePng();
    void scalable();
    void windowIcon();
};

void TestIcon::themePng_data() {
    QTest::addColumn<int>("size");
    for (const int size : {16, 32, 48, 64, 128, 256}) {
        QTest::addRow("%d", size) << size;
    }
}

void TestIcon::themePng() {
    QFETCH(int, size);
    const QString path = ThemePng(size);
    QImage image(path);
    QVERIFY2(!image.isNull(), qPrintable(path));
    QCOMPARE(image.size(), QSize(size, size));
    QVERIFY(image.hasAlphaChannel());
    image = image.convertToFormat(QImage::Format_ARGB32);
    // A square icon whose letter does not touch the edges: the corners stay see-through.
    for (const QPoint corner :
         {QPoint(0, 0), QPoint(size - 1, 0), QPoint(0, size - 1), QPoint(size - 1, size - 1)}) {
        QCOMPARE(qAlpha(image.pixel(corner)), 0);
    }
    CheckLogo(image);
}

// The scalable icon paints the black letter first and the teal one over it.
void TestIcon::scalable() {
    QFile file(QStringLiteral(K_ICONS "/scalable/apps/" K_APP_ID ".svg"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    QXmlStreamReader svg(&file);
    QStringList fills;
    while (!svg.atEnd()) {
        svg.readNext();
        if (svg.isStartElement() && svg.name() == QLatin1String("svg")) {
            QCOMPARE(svg.attributes().value("viewBox"), QLatin1String("0 0 256 256"));
        }
        if (svg.isStartElement() && svg.name() == QLatin1String("path")) {
            fills << svg.attributes().value("fill").toString();
            QVERIFY(!svg.attributes().value("d").isEmpty());
        }
    }
    QVERIFY2(!svg.hasError(), qPrintable(svg.errorString()));
    QCOMPARE(fills, QStringList({QStringLiteral("#000000"), QStringLiteral("#008080")}));
}

// The main window carries the icon from the game's own resources: the 64 px picture as drawn,
// and still the logo when scaled down to a title bar's size.
void TestIcon::windowIcon() {
    TFixtureDir fixture;
    const auto form = std::make_unique<TfrmPrincipal>(nullptr);
    const QIcon icon = form->Handle()->windowIcon();
    QVERIFY(!icon.isNull());
    QCOMPARE(icon.pixmap(64, 64).toImage().convertToFormat(QImage::Format_ARGB32),
             QImage(ThemePng(64)).convertToFormat(QImage::Format_ARGB32));
    const QImage small = icon.pixmap(24, 24).toImage();
    QCOMPARE(small.size(), QSize(24, 24));
    CheckLogo(small);
}

QTEST_MAIN(TestIcon)
#include "test_icon.moc"
