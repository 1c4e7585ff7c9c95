// Level files: two characters a cell, one line a row.

#include "levelreader.h"

#include "sysutils.h"

#include <algorithm>

ELevelTooLarge::ELevelTooLarge(bool across, int32_t cells)
    : Exception(QStringLiteral("Board too large: %1 cells %2, at most %3 fit")
                    .arg(cells)
                    .arg(across ? QStringLiteral("across") : QStringLiteral("down"))
                    .arg(MaxLevelCells)) {}

TLevelReader::TLevelReader(const QString& FileName) {
    FLines.LoadFromFile(FileName);
}

// The first character of a cell says what stands there ("B"all, "D"oor, "W"all, anything else
// nothing); the second is the colour digit. Every whole cell widens the board, empty or not.
void TLevelReader::ReadInto(TLevelBuilder& Builder) {
    int32_t maxX = 0;
    int32_t maxY = 0;
    for (int32_t i = 0; i < FLines.Count(); ++i) {
        const QByteArray& line = FLines.Strings(i);
        const int32_t cells = static_cast<int32_t>(line.size() / 2);
        for (int32_t c = 0; c < cells; ++c) {
            FLine = i;
            FColumn = c;
            if (c >= MaxLevelCells)
                throw ELevelTooLarge(true, c + 1);
            if (i >= MaxLevelCells)
                throw ELevelTooLarge(false, i + 1);
            maxX = std::max(maxX, c);
            maxY = std::max(maxY, i);
            Builder.Extend(maxX, maxY);
            const char kind = line[2 * c];
            if (kind != 'B' && kind != 'D' && kind != 'W')
                continue;
            const int32_t colorIndex =
                StrToInt(QString::fromLatin1(line.constData() + 2 * c + 1, 1));
            Builder.AddPiece(kind, c, i, colorIndex);
        }
    }
}
