// Writes K's application icon, the About window's logo on a transparent square: a scalable SVG
// and the PNG sizes a desktop looks for, in the hicolor theme's layout.
// Usage: makeicon OUTDIR   (writes OUTDIR/hicolor/<size>/apps/io.github.kgame.K.{png,svg})
#include <QDir>
#include <QFile>
#include <QFontInfo>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QTextStream>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

const QString IconName = QStringLiteral("io.github.kgame.K");
const QColor TealColour(0, 128, 128);
const QColor ShadowColour(0, 0, 0);
constexpr int PngSizes[] = {16, 32, 48, 64, 128, 256};
constexpr int SvgSize = 256;

// The glyph is outlined at a large size so that the SVG's coordinates keep their precision.
constexpr int GlyphPixels = 1000;
// In the About window the black copy sits 3 px up-left of a 107 px letter.
constexpr double ShadowShare = 3.0 / 107.0;

QPainterPath LetterK() {
    QFont font(QStringLiteral("Courier"));
    font.setStyleHint(QFont::TypeWriter);
    font.setPixelSize(GlyphPixels);
    font.setBold(true);
    std::fprintf(stderr, "makeicon: letter from \"%s\"\n", qPrintable(QFontInfo(font).family()));
    QPainterPath path;
    path.setFillRule(Qt::WindingFill);
    path.addText(0, 0, font, QStringLiteral("K"));
    return path;
}

// The two letters placed in a square of `size` pixels: the teal one and its black copy, which
// stands whole pixels up-left of it so that small sizes stay sharp.
struct TLogo {
    QPainterPath Teal;
    QPainterPath Shadow;
};

TLogo Place(const QPainterPath& glyph, int size) {
    const QRectF bounds = glyph.boundingRect();
    const double margin = size / 16.0;
    const double shadowGlyph = ShadowShare * GlyphPixels;
    const double scale =
        (size - 2 * margin) / (std::max(bounds.width(), bounds.height()) + shadowGlyph);
    const double shadow = std::max(1.0, std::round(shadowGlyph * scale));
    // Centre the pair (letter plus shadow) in the square.
    const double width = bounds.width() * scale + shadow;
    const double height = bounds.height() * scale + shadow;
    const double left = (size - width) / 2 + shadow - bounds.left() * scale;
    const double top = (size - height) / 2 + shadow - bounds.top() * scale;

    QTransform teal;
    teal.translate(std::round(left), std::round(top));
    teal.scale(scale, scale);
    QTransform black;
    black.translate(std::round(left) - shadow, std::round(top) - shadow);
    black.scale(scale, scale);
    return {teal.map(glyph), black.map(glyph)};
}

QImage Render(const QPainterPath& glyph, int size) {
    QImage image(size, size, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    const TLogo logo = Place(glyph, size);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.fillPath(logo.Shadow, ShadowColour);
    painter.fillPath(logo.Teal, TealColour);
    return image;
}

QString SvgPath(const QPainterPath& path) {
    QString d;
    QTextStream out(&d);
    out.setRealNumberPrecision(2);
    out.setRealNumberNotation(QTextStream::FixedNotation);
    for (int i = 0; i < path.elementCount(); ++i) {
        const QPainterPath::Element e = path.elementAt(i);
        switch (e.type) {
        case QPainterPath::MoveToElement:
            out << (i ? "Z M" : "M") << e.x << ' ' << e.y;
            break;
        case QPainterPath::LineToElement:
            out << " L" << e.x << ' ' << e.y;
            break;
        case QPainterPath::CurveToElement:
            out << " C" << e.x << ' ' << e.y;
            break;
        case QPainterPath::CurveToDataElement:
            out << ' ' << e.x << ' ' << e.y;
            break;
        }
    }
    out << 'Z';
    out.flush();
    return d;
}

QString Svg(const QPainterPath& glyph) {
    const TLogo logo = Place(glyph, SvgSize);
    return QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                          "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"%1\" height=\"%1\" "
                          "viewBox=\"0 0 %1 %1\">\n"
                          "  <path fill=\"#000000\" fill-rule=\"nonzero\" d=\"%2\"/>\n"
                          "  <path fill=\"#008080\" fill-rule=\"nonzero\" d=\"%3\"/>\n"
                          "</svg>\n")
        .arg(SvgSize)
        .arg(SvgPath(logo.Shadow), SvgPath(logo.Teal));
}

bool Write(const QString& dir, const QString& name, const QByteArray& bytes) {
    QDir().mkpath(dir);
    QFile file(dir + '/' + name);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

} // namespace

int main(int argc, char* argv[]) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: makeicon OUTDIR\n");
        return 2;
    }
    // Fonts need a platform, a screen does not.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QGuiApplication app(argc, argv);
    const QString out = QString::fromLocal8Bit(argv[1]) + QStringLiteral("/hicolor");
    const QPainterPath glyph = LetterK();

    for (const int size : PngSizes) {
        const QString dir = QStringLiteral("%1/%2x%2/apps").arg(out).arg(size);
        QDir().mkpath(dir);
        if (!Render(glyph, size).save(dir + '/' + IconName + QStringLiteral(".png"))) {
            std::fprintf(stderr, "makeicon: cannot write %s\n", qPrintable(dir));
            return 1;
        }
    }
    if (!Write(out + QStringLiteral("/scalable/apps"), IconName + QStringLiteral(".svg"),
               Svg(glyph).toUtf8())) {
        std::fprintf(stderr, "makeicon: cannot write the SVG\n");
        return 1;
    }
    return 0;
}
