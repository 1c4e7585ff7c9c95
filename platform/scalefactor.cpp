#include "scalefactor.h"

#include <QFont>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <QtGlobal>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <optional>

namespace {

// A factor the way Qt reads one, or none when it is no number.
std::optional<double> FactorOf(const QByteArray& text) {
    bool ok = false;
    const double factor = text.trimmed().toDouble(&ok);
    return ok ? std::optional(factor) : std::nullopt;
}

int WholeOrOne(const QByteArray& factor) {
    return factor.isEmpty() ? 1 : factor.toInt();
}

// The global factor: QT_SCALE_FACTOR once made whole, 1 when there is none.
int GlobalFactor() {
    return WholeOrOne(qgetenv("QT_SCALE_FACTOR"));
}

void UseWholeGlobalFactor() {
    if (!qEnvironmentVariableIsSet("QT_SCALE_FACTOR"))
        return;
    const QByteArray requested = qgetenv("QT_SCALE_FACTOR");
    const QByteArray whole = WholeScaleFactor(requested);
    if (whole.isEmpty()) {
        std::fprintf(stderr,
                     "QT_SCALE_FACTOR=%s ignored: a scale factor must be above 0 and below %g "
                     "(it is rounded to a whole number from 1 to %d); using 1\n",
                     ShownSetting(requested).constData(), MaxScaleFactor + 0.5, MaxScaleFactor);
        qunsetenv("QT_SCALE_FACTOR");
    } else {
        qputenv("QT_SCALE_FACTOR", whole);
    }
}

void UseWholeScreenFactors() {
    if (!qEnvironmentVariableIsSet("QT_SCREEN_SCALE_FACTORS"))
        return;
    const QByteArray requested = qgetenv("QT_SCREEN_SCALE_FACTORS");
    const TScreenFactors whole = WholeScreenFactors(requested, GlobalFactor());
    if (whole.Ignored)
        std::fprintf(stderr,
                     "QT_SCREEN_SCALE_FACTORS=%s ignored in part: a screen's factor must be "
                     "above 0 and, rounded to a whole number and times QT_SCALE_FACTOR (%d), at "
                     "most %d; using \"%s\"\n",
                     ShownSetting(requested).constData(), GlobalFactor(), MaxScaleFactor,
                     ShownSetting(whole.Value).constData());
    qputenv("QT_SCREEN_SCALE_FACTORS", whole.Value);
}

void UseBoundedFontDpi() {
    if (!qEnvironmentVariableIsSet("QT_FONT_DPI"))
        return;
    const QByteArray requested = qgetenv("QT_FONT_DPI");
    const QByteArray bounded = BoundedFontDpi(requested, GlobalFactor());
    if (bounded.isEmpty()) {
        std::fprintf(stderr,
                     "QT_FONT_DPI=%s ignored: a font DPI must be a whole number from 1 to %d "
                     "whose scale factor (DPI / %d, rounded) times QT_SCALE_FACTOR (%d) is at "
                     "most %d; using the screen's own\n",
                     ShownSetting(requested).constData(), MaxFontDpi, BaseDpi, GlobalFactor(),
                     MaxScaleFactor);
        qunsetenv("QT_FONT_DPI");
    } else {
        qputenv("QT_FONT_DPI", bounded);
    }
}

} // namespace

QByteArray WholeScaleFactor(const QByteArray& requested) {
    const std::optional<double> factor = FactorOf(requested);
    if (!factor || !std::isfinite(*factor) || *factor <= 0 || *factor >= MaxScaleFactor + 0.5)
        return {};
    return QByteArray::number(std::max(1.0, std::floor(*factor + 0.5)), 'f', 0);
}

TScreenFactors WholeScreenFactors(const QByteArray& requested, int globalFactor) {
    TScreenFactors result;
    QList<QByteArray> kept;
    for (const QByteArray& entry : requested.split(';')) {
        if (entry.trimmed().isEmpty())
            continue;
        const qsizetype equals = entry.lastIndexOf('=');
        const QByteArray name = equals < 0 ? QByteArray() : entry.left(equals + 1);
        const std::optional<double> factor = FactorOf(entry.mid(equals + 1));
        if (!factor || !(*factor > 0)) {
            result.Ignored = true; // Qt skips it too
            continue;
        }
        const QByteArray whole = WholeScaleFactor(entry.mid(equals + 1));
        if (whole.isEmpty() || WholeOrOne(whole) * globalFactor > MaxScaleFactor) {
            result.Ignored = true;
            kept << name + "1";
        } else {
            kept << name + whole;
        }
    }
    result.Value = kept.join(';');
    return result;
}

QByteArray BoundedFontDpi(const QByteArray& requested, int globalFactor) {
    bool ok = false;
    const int dpi = requested.trimmed().toInt(&ok, 0);
    const int factor = std::max(1, int(std::floor(double(dpi) / BaseDpi + 0.5)));
    if (!ok || dpi < 1 || dpi > MaxFontDpi || factor * globalFactor > MaxScaleFactor)
        return {};
    return QByteArray::number(dpi);
}

void UseWholeScaleFactors() {
    QGuiApplication::setHighDpiScaleFactorRoundingPolicy(
        Qt::HighDpiScaleFactorRoundingPolicy::Round);
    UseWholeGlobalFactor();
    UseWholeScreenFactors();
    UseBoundedFontDpi();
}

QByteArray ShownSetting(const QByteArray& value) {
    QByteArray shown = value.left(40);
    for (char& c : shown)
        if (c < 0x20 || c > 0x7e)
            c = '?';
    return value.size() > 40 ? shown + "..." : shown;
}

TScreenScale CheckScreenScale() {
    for (const QScreen* screen : QGuiApplication::screens()) {
        const qreal ratio = screen->devicePixelRatio();
        const qreal fontDpi = screen->logicalDotsPerInchY();
        const bool ratioBeyond = ratio > MaxScaleFactor + 0.01;
        if (!ratioBeyond && fontDpi < MaxFontDpi + 0.5)
            continue;
        const QByteArray what = QStringLiteral("on the screen \"%1\" it gives a scale of %2 "
                                               "(at most %3) and text as at %4 dpi (at most %5)")
                                    .arg(screen->name())
                                    .arg(ratio)
                                    .arg(MaxScaleFactor)
                                    .arg(qRound(fontDpi))
                                    .arg(MaxFontDpi)
                                    .toLocal8Bit();
        if (qEnvironmentVariableIsSet("QT_FONT_DPI")) {
            std::fprintf(stderr, "K cannot show its windows at the screen's scale: %s\n",
                         what.constData());
            return TScreenScale::Beyond;
        }
        // Qt takes the screen's factor from its DPI and lowers the font DPI by what rounding
        // the factor added: the DPI is the font DPI times the screen's factor.
        const qreal dpi = ratioBeyond ? fontDpi * ratio / GlobalFactor() : fontDpi;
        const char* source =
            qEnvironmentVariableIntValue("QT_USE_PHYSICAL_DPI") > 0   ? "the screen's physical DPI"
            : QGuiApplication::platformName() == QLatin1String("xcb") ? "Xft.dpi"
                                                                      : "the screen's DPI";
        std::fprintf(stderr, "%s of %lld ignored: %s; K starts again at %d dpi (QT_FONT_DPI=%d)\n",
                     source, static_cast<long long>(qRound64(dpi)), what.constData(), BaseDpi,
                     BaseDpi);
        qputenv("QT_FONT_DPI", QByteArray::number(BaseDpi));
        return TScreenScale::StartAgain;
    }
    return TScreenScale::WithinBounds;
}

void FitTextToWholeScale(QWidget* window) {
    const QScreen* screen = window->screen();
    if (!screen)
        return;
    const qreal ratio = BaseDpi / screen->logicalDotsPerInchY();
    if (qFuzzyCompare(ratio, 1.0))
        return;
    // Every size is read before any is changed, and each is then set outright, so that a
    // control's size is scaled once whether it is its own or inherited from its window.
    QList<QWidget*> widgets = window->findChildren<QWidget*>();
    widgets.prepend(window);
    QList<QFont> fonts;
    for (const QWidget* widget : widgets)
        fonts << widget->font();
    for (qsizetype i = 0; i < widgets.size(); ++i) {
        QFont font = fonts[i];
        if (font.pointSizeF() <= 0)
            continue; // a pixel size
        font.setPointSizeF(font.pointSizeF() * ratio);
        widgets[i]->setFont(font);
    }
}
