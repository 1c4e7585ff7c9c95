#pragma once

// The board is made of 20-pixel cells drawn from pictures: at a fractional scale factor Qt
// would spread each picture pixel over one or two screen pixels, unevenly. So the program keeps
// its scale factors whole, and text and board grow alike.

#include <QByteArray>

// The whole scale factor that stands for a requested one (a QT_SCALE_FACTOR value): the nearest
// whole number, halves rounded up as Qt rounds the screen's own factor, and at least 1. A value
// that is not a number is returned as it is, for Qt to ignore as before.
QByteArray WholeScaleFactor(const QByteArray& requested);

// Rounds the screen's scale factor and QT_SCALE_FACTOR, which Qt multiplies on top of it
// without rounding, to whole numbers. Must run before the application object is created.
// Qt's settings that name a policy or per-screen factors outright
// (QT_SCALE_FACTOR_ROUNDING_POLICY, QT_SCREEN_SCALE_FACTORS) are the user's own choice and are
// left as they are.
void UseWholeScaleFactors();
