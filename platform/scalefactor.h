#pragma once

// The board is made of 20-pixel cells drawn from pictures: at a fractional scale factor Qt
// would spread each picture pixel over one or two screen pixels, unevenly. So the program keeps
// its scale factors whole, and text and board grow alike.

#include <QByteArray>

class QWidget;

// The largest scale factor the program takes from QT_SCALE_FACTOR: 8 already makes the main
// window of the smallest level 2,000 pixels wide, larger than most screens.
constexpr int MaxScaleFactor = 8;

// The whole scale factor that stands for a requested one (a QT_SCALE_FACTOR value): the nearest
// whole number, halves rounded up as Qt rounds the screen's own factor, and at least 1. A value
// that makes no sense as a factor (not a number, not finite, 0 or less, or rounding above
// MaxScaleFactor) gives an empty array: the request is ignored, as if it had not been made.
QByteArray WholeScaleFactor(const QByteArray& requested);

// Rounds the screen's scale factor and QT_SCALE_FACTOR, which Qt multiplies on top of it
// without rounding, to whole numbers; a QT_SCALE_FACTOR that makes no sense is removed, with
// one line on stderr. Must run before the application object is created.
// Qt's settings that name a policy or per-screen factors outright
// (QT_SCALE_FACTOR_ROUNDING_POLICY, QT_SCREEN_SCALE_FACTORS) are the user's own choice and are
// left as they are.
void UseWholeScaleFactors();

// Makes a window's text follow the whole scale factor, as its pictures and controls do. Qt
// draws point sizes at the desktop's font DPI (Xft.dpi, QT_FONT_DPI), which the whole factor
// no longer matches: at 140 dpi the factor is 1, yet 8-point text came out half as large again
// as the places laid out for it. Every point size in the window is scaled so that it comes out
// as at 96 dpi times the factor, and the window looks as it does at 96 dpi. Pixel sizes already
// follow the factor. Call once, when the window's controls and fonts are set.
void FitTextToWholeScale(QWidget* window);
