#include "scalefactor.h"

#include <QGuiApplication>
#include <QtGlobal>

#include <algorithm>
#include <cmath>

QByteArray WholeScaleFactor(const QByteArray& requested) {
    bool ok = false;
    const double factor = requested.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(factor))
        return requested;
    return QByteArray::number(std::max(1.0, std::floor(factor + 0.5)), 'f', 0);
}

void UseWholeScaleFactors() {
    QGuiApplication::setHighDpiScaleFactorRoundingPolicy(
        Qt::HighDpiScaleFactorRoundingPolicy::Round);
    if (qEnvironmentVariableIsSet("QT_SCALE_FACTOR"))
        qputenv("QT_SCALE_FACTOR", WholeScaleFactor(qgetenv("QT_SCALE_FACTOR")));
}
