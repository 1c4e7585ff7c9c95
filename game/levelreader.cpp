// Level files: two characters a cell, one line a row.

#include "levelreader.h"

#include "sysutils.h"

#include <algorithm>

namespace {

// Editors that save UTF-8 may put one before the text; it is no part of the first row.
constexpr QByteArrayView Utf8ByteOrderMark("\xEF\xBB\xBF");

} // namespace

TLevelReader::TLevelReader(const QString& FileName) {
    FLines.SetText(ReadLevelText(FileName));
}

TLevelReader TLevelReader::FromText(const QByteArray& Text) {
    TLevelReader reader;
    reader.FLines.SetText(Text);
    return reader;
}

// The first character of a cell says what stands there ("B"all, "D"oor, "W"all, anything else
// nothing); the second is the colour digit. Every whole cell widens the board, empty or not.
void TLevelReader::ReadInto(TLevelBuilder& Builder) {
    using TMeasure = EBoardTooLarge::TMeasure;
    int32_t maxX = 0;
    int32_t maxY = 0;
    int32_t pieces = 0;
    for (int32_t i = 0; i < FLines.Count(); ++i) {
        QByteArrayView line = FLines.Strings(i);
        if (i == 0 && line.startsWith(Utf8ByteOrderMark))
            line = line.sliced(Utf8ByteOrderMark.size());
        const int32_t cells = static_cast<int32_t>(line.size() / 2);
        for (int32_t c = 0; c < cells; ++c) {
            FLineIndex = i;
            FCellIndex = c;
            if (c >= MaxLevelCells)
                throw EBoardTooLarge(TMeasure::CellsAcross, int64_t(c) + 1, MaxLevelCells);
            if (i >= MaxLevelCells)
                throw EBoardTooLarge(TMeasure::CellsDown, int64_t(i) + 1, MaxLevelCells);
            maxX = std::max(maxX, c);
            maxY = std::max(maxY, i);
            Builder.Extend(maxX, maxY);
            const char kind = line[2 * c];
            if (kind != 'B' && kind != 'D' && kind != 'W')
                continue;
            if (pieces == MaxLevelPieces)
                throw EBoardTooLarge(TMeasure::Pieces, int64_t(pieces) + 1, MaxLevelPieces);
            const int32_t colorIndex =
                StrToInt(QString::fromLatin1(line.constData() + 2 * c + 1, 1));
            Builder.AddPiece(kind, c, i, colorIndex);
            ++pieces;
        }
    }
}
