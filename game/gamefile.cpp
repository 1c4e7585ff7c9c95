// Level files: two characters a cell, one line a row.

#include "kgame.h"

#include "stringlist.h"
#include "sysutils.h"

#include <algorithm>

void TGameFile::Clear() {
    TGame::Clear();
    FFileName.clear();
}

// The first character of a cell says what stands there ("B"all, "D"oor, "W"all, anything else
// nothing); the second is the colour digit. Every whole cell widens the board, empty or not.
void TGameFile::LoadFromFile(const QString& FileName) {
    Clear();
    FReadLine = FReadColumn = 0;
    TStringList lines;
    lines.LoadFromFile(FileName);
    for (int32_t i = 0; i < lines.Count(); ++i) {
        const QByteArray& line = lines.Strings(i);
        const int32_t cells = static_cast<int32_t>(line.size() / 2);
        for (int32_t c = 0; c < cells; ++c) {
            FReadLine = i;
            FReadColumn = c;
            SetMaxX(std::max(MaxX(), c));
            SetMaxY(std::max(MaxY(), i));
            const char kind = line[2 * c];
            if (kind != 'B' && kind != 'D' && kind != 'W')
                continue;
            const int32_t colorIndex =
                StrToInt(QString::fromLatin1(line.constData() + 2 * c + 1, 1));
            TGamePoint* point = kind == 'B'   ? static_cast<TGamePoint*>(new TBall(this, c, i))
                                : kind == 'D' ? static_cast<TGamePoint*>(new TDoor(this, c, i))
                                              : static_cast<TGamePoint*>(new TWall(this, c, i));
            point->SetColorIndex(colorIndex);
        }
    }
    FFileName = FileName;
}

void TGameFile::Restart() {
    const QString fileName = FFileName;
    Clear();
    LoadFromFile(fileName);
}
