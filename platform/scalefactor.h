#pragma once

// The board is made of 20-pixel cells drawn from pictures: at a fractional scale factor Qt
// would spread each picture pixel over one or two screen pixels, unevenly. So the program keeps
// its scale factors whole, and text and board grow alike.
//
// Every source of scale ends in one device pixel ratio of at most MaxScaleFactor and a font
// DPI of at most MaxFontDpi: QT_SCALE_FACTOR, QT_SCREEN_SCALE_FACTORS and QT_FONT_DPI before the
// application object is made, the screen's own DPI (Xft.dpi on X) once it is. A setting beyond
// is ignored with one line on stderr that names it and says what is used instead: a factor of
// 1000 asked for 4 GiB of window, one of 10⁹ no window at all.

#include <QByteArray>

class QWidget;

// The largest scale factor the program takes: 8 already makes the main window of the smallest
// level 2,000 pixels wide, larger than most screens.
constexpr int MaxScaleFactor = 8;
// The desktop's DPI at a scale factor of 1, and the largest font DPI the program takes: text as
// large as at the largest factor.
constexpr int BaseDpi = 96;
constexpr int MaxFontDpi = MaxScaleFactor * BaseDpi;

// The whole scale factor that stands for a requested one (a QT_SCALE_FACTOR value): the nearest
// whole number, halves rounded up as Qt rounds the screen's own factor, and at least 1. A value
// that makes no sense as a factor (not a number, not finite, 0 or less, or rounding above
// MaxScaleFactor) gives an empty array: the request is ignored, as if it had not been made.
QByteArray WholeScaleFactor(const QByteArray& requested);

// What a QT_SCREEN_SCALE_FACTORS value becomes under the whole global factor (QT_SCALE_FACTOR)
// that Qt multiplies it by. The value is Qt's: factors for the screens in order ("2;1") or by
// name ("DP-1=2;HDMI-1=1"), separated by semicolons. Each is made whole as WholeScaleFactor
// makes one; one that rounds so far that, times the global factor, it passes MaxScaleFactor
// becomes 1, and so keeps its place; one that Qt would skip (no number, 0 or less) is left out,
// as Qt leaves it. Ignored says whether any was replaced or left out.
struct TScreenFactors {
    QByteArray Value;
    bool Ignored = false;
};
TScreenFactors WholeScreenFactors(const QByteArray& requested, int globalFactor);

// The font DPI that a QT_FONT_DPI value stands for under the whole global factor: the value as
// Qt reads it (a whole number, "0x" for hexadecimal), from 1 to MaxFontDpi, whose scale factor
// (DPI / 96, rounded as the screen's own) times the global one stays within MaxScaleFactor;
// any other value gives an empty array, and is ignored.
QByteArray BoundedFontDpi(const QByteArray& requested, int globalFactor);

// Makes the scale settings whole and bounded (the functions above), removing one that makes no
// sense, with one line on stderr each; Qt multiplies QT_SCALE_FACTOR on top of the screen's
// factor without rounding. Also has Qt round the screen's own factor. Must run before the
// application object is created. Qt's rounding policy setting
// (QT_SCALE_FACTOR_ROUNDING_POLICY) is the user's own choice and is left as it is.
void UseWholeScaleFactors();

// Once the application object is made: whether a screen's own DPI (from Xft.dpi on X, or the
// screen's physical size when QT_USE_PHYSICAL_DPI asks for it) still makes its device pixel
// ratio pass MaxScaleFactor or its font DPI pass MaxFontDpi. When it does, one line on stderr
// says so, and QT_FONT_DPI is set to 96, which overrides that DPI once the program starts again
// (StartAgain); when QT_FONT_DPI was set already, the screen's DPI is not the cause and nothing
// the program sets can help (Beyond).
enum class TScreenScale { WithinBounds, StartAgain, Beyond };
TScreenScale CheckScreenScale();

// A setting's value as a line on stderr shows it: its start, in printable characters.
QByteArray ShownSetting(const QByteArray& value);

// Makes a window's text follow the whole scale factor, as its pictures and controls do. Qt
// draws point sizes at the desktop's font DPI (Xft.dpi, QT_FONT_DPI), which the whole factor
// no longer matches: at 140 dpi the factor is 1, yet 8-point text came out half as large again
// as the places laid out for it. Every point size in the window is scaled so that it comes out
// as at 96 dpi times the factor, and the window looks as it does at 96 dpi. Pixel sizes already
// follow the factor. Call once, when the window's controls and fonts are set.
void FitTextToWholeScale(QWidget* window);
