#include "graphics.h"

#include "exceptions.h"
#include "filestream.h"

#include <QPainter>

#include <algorithm>
#include <deque>
#include <tuple>

namespace {

// A few recent results, looked up by key. Boards show the same few pictures on very many
// pieces; remembering the last results lets them all share one copy.
template <typename K> class TRecent {
public:
    const QImage* Find(const K& key) {
        for (auto& entry : FEntries)
            if (entry.first == key)
                return &entry.second;
        return nullptr;
    }
    const QImage& Add(const K& key, QImage image) {
        if (FEntries.size() >= 32)
            FEntries.pop_back();
        FEntries.emplace_front(key, std::move(image));
        return FEntries.front().second;
    }

private:
    std::deque<std::pair<K, QImage>> FEntries;
};

// A file is the same as one read before when its device, inode, size and times all match.
using TFileKey = std::tuple<dev_t, ino_t, off_t, time_t, long, time_t, long>;
using TCopyKey = std::tuple<qint64, int, int, int, int, int, int, int, int>;
using TMaskKey = std::tuple<qint64, qint64, TColor, bool>;

TRecent<TFileKey> DecodedFiles;
TRecent<TCopyKey> CopiedRects;
TRecent<TMaskKey> MaskedImages;

TFileKey KeyOf(const struct stat& st) {
    return {st.st_dev,          st.st_ino,         st.st_size,        st.st_mtim.tv_sec,
            st.st_mtim.tv_nsec, st.st_ctim.tv_sec, st.st_ctim.tv_nsec};
}

QImage Decode(const QByteArray& data) {
    // Kept as decoded (a palette picture stays small); converted only when drawn or edited.
    // PNG, told by its signature, goes straight to Qt's own reader; only other content makes
    // Qt ask each of its image plugins, which costs start-up time.
    static const QByteArray pngSignature("\x89PNG\r\n\x1a\n", 8);
    QImage image = QImage::fromData(data, data.startsWith(pngSignature) ? "PNG" : nullptr);
    if (image.isNull())
        throw EInvalidGraphic();
    return image;
}

} // namespace

void TBitmap::LoadFromFile(const QString& fileName) {
    TFileStream stream(fileName);
    const TFileKey key = KeyOf(stream.Status());
    const QImage* image = DecodedFiles.Find(key);
    if (!image)
        image = &DecodedFiles.Add(key, Decode(stream.ReadAll()));
    FImage = *image;
    FMaskOf = FImage;
}

void TBitmap::CopyRect(const QRect& dest, const QRect& source) {
    const TCopyKey key{FImage.cacheKey(), dest.x(),   dest.y(),       dest.width(),   dest.height(),
                       source.x(),        source.y(), source.width(), source.height()};
    if (const QImage* done = CopiedRects.Find(key)) {
        FImage = *done;
        return;
    }
    // Only the colours move: the transparent pixels stay those of the picture as read.
    QImage result = FImage.convertToFormat(QImage::Format_ARGB32);
    const QRect bounds = FImage.rect();
    for (int y = 0; y < std::min(dest.height(), source.height()); ++y)
        for (int x = 0; x < std::min(dest.width(), source.width()); ++x) {
            const QPoint from = source.topLeft() + QPoint(x, y);
            const QPoint to = dest.topLeft() + QPoint(x, y);
            if (!bounds.contains(from) || !bounds.contains(to))
                continue;
            result.setPixel(to, FImage.pixel(from) | 0xFF000000);
        }
    FImage = CopiedRects.Add(key, result);
}

QImage TBitmap::Drawable() const {
    if (FImage.isNull())
        return FImage;
    TColor colour = TransparentColor;
    if (TransparentMode == TTransparentMode::tmAuto)
        colour = FMaskOf.pixel(0, FMaskOf.height() - 1);
    const TMaskKey key{FImage.cacheKey(), FMaskOf.cacheKey(), colour, Transparent};
    if (const QImage* done = MaskedImages.Find(key))
        return *done;
    QImage result = FImage.convertToFormat(QImage::Format_ARGB32);
    if (Transparent) {
        const QImage maskOf = FMaskOf.convertToFormat(QImage::Format_ARGB32);
        const QRgb leftOut = colour & RGB_MASK;
        for (int y = 0; y < result.height(); ++y) {
            const QRgb* mask = reinterpret_cast<const QRgb*>(maskOf.constScanLine(y));
            QRgb* line = reinterpret_cast<QRgb*>(result.scanLine(y));
            for (int x = 0; x < result.width(); ++x)
                if ((mask[x] & RGB_MASK) == leftOut)
                    line[x] = 0;
        }
    }
    return MaskedImages.Add(key, result.convertToFormat(QImage::Format_ARGB32_Premultiplied));
}

void TCanvas::ApplyPen() {
    if (Pen.Style == TPenStyle::psClear) {
        FPainter.setPen(Qt::NoPen);
        return;
    }
    QPen pen(QColor::fromRgb(Pen.Color), Pen.Width);
    pen.setCapStyle(Qt::FlatCap);
    pen.setJoinStyle(Qt::MiterJoin);
    FPainter.setPen(pen);
}

void TCanvas::ApplyBrush() {
    if (Brush.Style == TBrushStyle::bsClear || Brush.Color == clNone)
        FPainter.setBrush(Qt::NoBrush);
    else
        FPainter.setBrush(QColor::fromRgb(Brush.Color));
}

void TCanvas::Draw(int x, int y, const TBitmap& bitmap) {
    if (!bitmap.Empty())
        FPainter.drawImage(x, y, bitmap.Drawable());
}

void TCanvas::FillRect(const QRect& rect) {
    if (Brush.Style == TBrushStyle::bsSolid && Brush.Color != clNone)
        FPainter.fillRect(rect, QColor::fromRgb(Brush.Color));
}

void TCanvas::LineTo(int x, int y) {
    ApplyPen();
    FPainter.drawLine(FPenPos, QPoint(x, y));
    FPenPos = QPoint(x, y);
}

void TCanvas::Polygon(const std::vector<QPoint>& points) {
    ApplyPen();
    ApplyBrush();
    FPainter.drawPolygon(points.data(), static_cast<int>(points.size()), Qt::OddEvenFill);
}
