#pragma once

// Reading a level file: its lines, its two-character cells, their colour digits and the extent
// they give the board. The board and the level tools both read levels through this, so they
// see the same cells and the same errors; it needs no widget and no picture.

#include "refusals.h"
#include "stringlist.h"

#include <QByteArray>
#include <QString>

#include <cstdint>

// The most cells a board may have across or down: a board's widget is 20 pixels a cell and a
// widget holds at most 16,777,215 pixels each way.
constexpr int32_t MaxLevelCells = 838860;

// The most pieces a board may hold. A piece costs under 300 bytes and about 3 microseconds to
// load (bench/bench_level), twice that on a board shown under X: the largest board loads in
// about half a second and 30 MB, so that a close request is answered within a second and a
// small machine holds it easily. The 64 MiB a level file may have would otherwise give 33
// million pieces: 11 GB and minutes of a frozen window.
constexpr int32_t MaxLevelPieces = 100000;

// What a level's cells are read into, one call per step in the order a board takes them.
class TLevelBuilder {
public:
    virtual ~TLevelBuilder() = default;
    // Every whole cell, empty or not, with the largest column and row reached so far.
    virtual void Extend(int32_t MaxX, int32_t MaxY) = 0;
    // A cell holding a piece: 'B', 'D' or 'W', with its converted colour digit.
    virtual void AddPiece(char Kind, int32_t X, int32_t Y, int32_t ColorIndex) = 0;
};

class TLevelReader {
public:
    // Reads the file's text; the platform's file-open error when it cannot be opened, and
    // EFileTooLarge beyond MaxGameFileSize.
    explicit TLevelReader(const QString& FileName);
    // A level's text as it would be read from a file.
    static TLevelReader FromText(const QByteArray& Text);

    // Walks the cells row by row, left to right. An error ends the walk at its cell, raised
    // out of here; LineIndex() and CellIndex() then name that cell. A board too large raises
    // EBoardTooLarge at the first cell or piece beyond the bounds above.
    void ReadInto(TLevelBuilder& Builder);

    // The cell being read, both from 0: its line (the row) and its index in the line (the
    // column); the cell's first character is character 2 * CellIndex() of the line.
    int32_t LineIndex() const { return FLineIndex; }
    int32_t CellIndex() const { return FCellIndex; }

private:
    TLevelReader() = default;

    TStringList FLines;
    int32_t FLineIndex = 0;
    int32_t FCellIndex = 0;
};
