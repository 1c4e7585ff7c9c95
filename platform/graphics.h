#pragma once

#include <QImage>
#include <QPoint>
#include <QRect>
#include <QRgb>
#include <QSize>

#include <cstdint>
#include <functional>
#include <vector>

class QPainter;

// An opaque colour as red, green and blue; clNone stands for "no colour".
using TColor = QRgb;

constexpr TColor clBlack = 0xFF000000;
constexpr TColor clWhite = 0xFFFFFFFF;
constexpr TColor clNavy = 0xFF000080;
constexpr TColor clRed = 0xFFFF0000;
constexpr TColor clGreen = 0xFF008000;
constexpr TColor clYellow = 0xFFFFFF00;
constexpr TColor clFuchsia = 0xFFFF00FF;
constexpr TColor clMaroon = 0xFF800000;
constexpr TColor clBlue = 0xFF0000FF;
constexpr TColor clAqua = 0xFF00FFFF;
constexpr TColor clOlive = 0xFF808000;
constexpr TColor clTeal = 0xFF008080;
constexpr TColor clLime = 0xFF00FF00;
constexpr TColor clNone = 0x00000000;

enum class TTransparentMode { tmAuto, tmFixed };

// A picture read from a file, drawn with one colour left out when it is transparent. Which
// pixels are left out follows the picture as it was read; drawing on its canvas afterwards
// changes the colours but not that mask. Pictures that many pieces show alike share memory,
// and what is drawn on a picture is kept apart from it, in an image only as large as the
// drawing: a ball's tile copied out of a large strip costs the tile, not a copy of the strip.
class TBitmap {
public:
    TTransparentMode TransparentMode = TTransparentMode::tmAuto;
    TColor TransparentColor = clNone;
    bool Transparent = false;
    // The largest file LoadFromFile reads, and what it raises for a larger one, given the
    // file's full path; without them it reads up to the file stream's own bound.
    int64_t MaxFileSize = 0;
    std::function<void(const QString& path)> OnFileTooLarge;

    // Reads and decodes the file; the format is recognised from the content, not the name.
    void LoadFromFile(const QString& fileName);

    bool Empty() const { return FImage.isNull(); }
    QRect Rect() const { return FImage.rect(); }

    // Copies a rectangle of this picture onto another place of it (its own canvas).
    void CopyRect(const QRect& dest, const QRect& source);

    // The picture as drawn, premultiplied with its transparent pixels cleared, covering at
    // least area; Origin is where its top-left corner lies on the picture.
    struct TDrawable {
        QImage Image;
        QPoint Origin;
    };
    TDrawable Drawable(const QRect& area) const;

private:
    QRect EditsArea() const;
    QRgb ColourAt(const QPoint& at) const;

    QImage FImage; // the picture as read, which also fixes the transparent pixels
    QImage FEdits; // ARGB32: the colours of the area drawn on, which its offset() places
};

enum class TPenStyle { psSolid, psClear };
enum class TBrushStyle { bsSolid, bsClear };

struct TPen {
    TColor Color = clBlack;
    int Width = 1;
    TPenStyle Style = TPenStyle::psSolid;
};

struct TBrush {
    TColor Color = clWhite;
    TBrushStyle Style = TBrushStyle::bsSolid;
};

// Drawing on a control for the length of one paint, in the control's own pixels; nothing
// outside its size shows.
class TCanvas {
public:
    TCanvas(QPainter& painter, const QSize& size) : FPainter(painter), FSize(size) {}

    TPen Pen;
    TBrush Brush;

    void Draw(int x, int y, const TBitmap& bitmap);
    void FillRect(const QRect& rect);
    void MoveTo(int x, int y) { FPenPos = QPoint(x, y); }
    void LineTo(int x, int y);
    // Outlined with the pen and filled with the brush by the even-odd rule, closed.
    void Polygon(const std::vector<QPoint>& points);

private:
    void ApplyPen();
    void ApplyBrush();

    QPainter& FPainter;
    QSize FSize;
    QPoint FPenPos;
};
