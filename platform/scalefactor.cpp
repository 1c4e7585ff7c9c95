#include "scalefactor.h"

#include <QFont>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <QtGlobal>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

// The font DPI at which a scale factor of 1 draws text on the desktops the program runs on.
constexpr qreal BaseDpi = 96;

} // namespace

QByteArray WholeScaleFactor(const QByteArray& requested) {
    bool ok = false;
    const double factor = requested.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(factor) || factor <= 0 || factor >= MaxScaleFactor + 0.5)
        return {};
    return QByteArray::number(std::max(1.0, std::floor(factor + 0.5)), 'f', 0);
}

void UseWholeScaleFactors() {
    QGuiApplication::setHighDpiScaleFactorRoundingPolicy(
        Qt::HighDpiScaleFactorRoundingPolicy::Round);
    if (!qEnvironmentVariableIsSet("QT_SCALE_FACTOR"))
        return;
    const QByteArray requested = qgetenv("QT_SCALE_FACTOR");
    const QByteArray whole = WholeScaleFactor(requested);
    if (whole.isEmpty()) {
        // A factor of 10⁹ or infinity made a window no screen holds, and no window showed.
        std::fprintf(stderr,
                     "QT_SCALE_FACTOR=%s ignored: a scale factor is a number above 0 "
                     "and at most %d\n",
                     requested.left(40).constData(), MaxScaleFactor);
        qunsetenv("QT_SCALE_FACTOR");
    } else {
        qputenv("QT_SCALE_FACTOR", whole);
    }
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
