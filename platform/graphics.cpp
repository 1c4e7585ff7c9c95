#include "graphics.h"

#include "exceptions.h"
#include "filestream.h"

#include <QFile>
#include <QPainter>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <deque>
#include <tuple>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// A few recent results, looked up by key. Boards show the same few pictures on very many
// pieces; remembering the last results lets them all share one copy. What was used last is
// kept longest; the others go when there are too many of them or they hold too much, which
// only pictures far larger than any a board needs ever come near.
template <typename K> class TRecent {
public:
    const QImage* Find(const K& key) {
        const auto found = std::find_if(FEntries.begin(), FEntries.end(),
                                        [&](const auto& entry) { return entry.first == key; });
        if (found == FEntries.end())
            return nullptr;
        std::rotate(FEntries.begin(), found, found + 1);
        return &FEntries.front().second;
    }
    const QImage& Add(const K& key, QImage value) {
        FBytes += value.sizeInBytes();
        FEntries.emplace_front(key, std::move(value));
        while (FEntries.size() > 1 && (FEntries.size() > 32 || FBytes > 256 * 1024 * 1024)) {
            FBytes -= FEntries.back().second.sizeInBytes();
            FEntries.pop_back();
        }
        return FEntries.front().second;
    }

private:
    std::deque<std::pair<K, QImage>> FEntries;
    qsizetype FBytes = 0;
};

// A file is the same as one read before when its device, inode, size and times all match.
using TFileKey = std::tuple<dev_t, ino_t, off_t, time_t, long, time_t, long>;
using TRectKey = std::tuple<int, int, int, int>;
using TCopyKey = std::tuple<qint64, qint64, TRectKey, TRectKey>;
using TMaskKey = std::tuple<qint64, qint64, TRectKey, TColor, bool>;

TRecent<TFileKey> DecodedFiles;
TRecent<TCopyKey> CopiedRects;
TRecent<TMaskKey> MaskedImages;

TFileKey KeyOf(const struct stat& st) {
    return {st.st_dev,          st.st_ino,         st.st_size,        st.st_mtim.tv_sec,
            st.st_mtim.tv_nsec, st.st_ctim.tv_sec, st.st_ctim.tv_nsec};
}

TRectKey KeyOf(const QRect& rect) {
    return {rect.x(), rect.y(), rect.width(), rect.height()};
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

// A regular file decoded before and unchanged since, told by its status and by the read
// permission the open would check; anything else (a missing or unreadable file, a folder, one
// too large, a device) is left to the open, which fails as it must. A board opens its pictures
// once a piece: the open, its status and its close were most of what a piece cost.
const QImage* KnownPicture(const QString& fileName, int64_t maxSize) {
    const QByteArray path = QFile::encodeName(fileName);
    struct stat status {};
    if (::stat(path.constData(), &status) != 0 || !S_ISREG(status.st_mode) ||
        status.st_size > maxSize)
        return nullptr;
    const QImage* image = DecodedFiles.Find(KeyOf(status));
    if (!image || ::faccessat(AT_FDCWD, path.constData(), R_OK, AT_EACCESS) != 0)
        return nullptr;
    return image;
}

} // namespace

// Only a regular file has an identity that tells its content; a device or a FIFO is read
// afresh every time.
void TBitmap::LoadFromFile(const QString& fileName) {
    const bool bounded = MaxFileSize > 0 && OnFileTooLarge;
    const int64_t maxSize =
        bounded ? std::min(MaxFileSize, TFileStream::MaxSize) : TFileStream::MaxSize;
    if (const QImage* known = KnownPicture(fileName, maxSize)) {
        FImage = *known;
        FEdits = QImage();
        return;
    }
    TFileStream stream(fileName);
    const auto tooLarge = [&] {
        const QString path = TFileStream::ExpandFileName(fileName);
        OnFileTooLarge(path);
        throw EFOpenError(path, QString::fromLocal8Bit(std::strerror(EFBIG))); // it did not raise
    };
    if (bounded && stream.Size() > maxSize)
        tooLarge();
    const TFileKey key = KeyOf(stream.Status());
    const QImage* image = stream.IsRegular() ? DecodedFiles.Find(key) : nullptr;
    QImage decoded;
    if (!image) {
        QByteArray data = bounded ? stream.ReadAllWithin(maxSize) : stream.ReadAll();
        if (data.size() > maxSize)
            tooLarge();
        decoded = Decode(data);
        image = stream.IsRegular() ? &DecodedFiles.Add(key, decoded) : &decoded;
    }
    FImage = *image;
    FEdits = QImage();
}

QRect TBitmap::EditsArea() const {
    return FEdits.isNull() ? QRect() : QRect(FEdits.offset(), FEdits.size());
}

QRgb TBitmap::ColourAt(const QPoint& at) const {
    const QRect edited = EditsArea();
    if (edited.contains(at))
        return FEdits.pixel(at - edited.topLeft());
    return FImage.pixel(at);
}

void TBitmap::CopyRect(const QRect& dest, const QRect& source) {
    const TCopyKey key{FImage.cacheKey(), FEdits.cacheKey(), KeyOf(dest), KeyOf(source)};
    if (const QImage* done = CopiedRects.Find(key)) {
        FEdits = *done;
        return;
    }
    const QRect edited = EditsArea();
    const QRect bounds = FImage.rect();
    const QSize size(std::min(dest.width(), source.width()),
                     std::min(dest.height(), source.height()));
    const QRect written = QRect(dest.topLeft(), size).intersected(bounds);
    const QRect area = edited.united(written);
    if (area.isEmpty())
        return; // nothing lands on the picture (and an empty copy() would copy all of it)
    // The edited area keeps the colours it had, then takes the copied ones.
    QImage edits = FImage.copy(area).convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < edited.height(); ++y)
        for (int x = 0; x < edited.width(); ++x)
            edits.setPixel(edited.topLeft() - area.topLeft() + QPoint(x, y), FEdits.pixel(x, y));
    // Only the colours move: the transparent pixels stay those of the picture as read.
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x) {
            const QPoint from = source.topLeft() + QPoint(x, y);
            const QPoint to = dest.topLeft() + QPoint(x, y);
            if (!bounds.contains(from) || !bounds.contains(to))
                continue;
            edits.setPixel(to - area.topLeft(), ColourAt(from) | 0xFF000000);
        }
    edits.setOffset(area.topLeft());
    FEdits = CopiedRects.Add(key, edits);
}

// A picture of up to a million pixels is made drawable whole, once for all the areas its
// controls show; of a larger one only the area asked for.
TBitmap::TDrawable TBitmap::Drawable(const QRect& wanted) const {
    const QRect shown = wanted.intersected(FImage.rect());
    if (shown.isEmpty())
        return {};
    const bool whole = qint64(FImage.width()) * FImage.height() <= 1024 * 1024;
    const QRect area = whole ? FImage.rect() : shown;
    TColor colour = TransparentColor;
    if (TransparentMode == TTransparentMode::tmAuto)
        colour = FImage.pixel(0, FImage.height() - 1);
    const TMaskKey key{FImage.cacheKey(), FEdits.cacheKey(), KeyOf(area), colour, Transparent};
    if (const QImage* done = MaskedImages.Find(key))
        return {*done, area.topLeft()};
    const QImage asRead = FImage.copy(area).convertToFormat(QImage::Format_ARGB32);
    QImage result = asRead;
    const QRect editsArea = EditsArea();
    const QRect edited = editsArea.intersected(area);
    for (int y = edited.top(); y <= edited.bottom(); ++y)
        for (int x = edited.left(); x <= edited.right(); ++x)
            result.setPixel(x - area.x(), y - area.y(),
                            FEdits.pixel(x - editsArea.x(), y - editsArea.y()));
    if (Transparent) {
        const QRgb leftOut = colour & RGB_MASK;
        for (int y = 0; y < result.height(); ++y) {
            const QRgb* mask = reinterpret_cast<const QRgb*>(asRead.constScanLine(y));
            QRgb* line = reinterpret_cast<QRgb*>(result.scanLine(y));
            for (int x = 0; x < result.width(); ++x)
                if ((mask[x] & RGB_MASK) == leftOut)
                    line[x] = 0;
        }
    }
    return {MaskedImages.Add(key, result.convertToFormat(QImage::Format_ARGB32_Premultiplied)),
            area.topLeft()};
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

// Only the part of the picture that falls on the control is made drawable.
void TCanvas::Draw(int x, int y, const TBitmap& bitmap) {
    if (bitmap.Empty())
        return;
    const QRect shown = QRect(QPoint(-x, -y), FSize).intersected(bitmap.Rect());
    const TBitmap::TDrawable drawable = bitmap.Drawable(shown);
    if (drawable.Image.isNull())
        return;
    const QRect source = shown.translated(-drawable.Origin);
    FPainter.drawImage(QPoint(x + shown.x(), y + shown.y()), drawable.Image, source);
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
