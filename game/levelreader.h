#pragma once

// Reading a level file: its lines, its two-character cells, their colour digits and the extent
// they give the board. The board and the level tools both read levels through this, so they
// see the same cells and the same errors; it needs no widget and no picture.

#include "exceptions.h"
#include "stringlist.h"

#include <QString>

#include <cstdint>

// The most cells a board may have across or down: a board's widget is 20 pixels a cell and a
// widget holds at most 16,777,215 pixels each way.
constexpr int32_t MaxLevelCells = 838860;

// A level wider or taller than MaxLevelCells.
class ELevelTooLarge : public Exception {
public:
    ELevelTooLarge(bool across, int32_t cells);
};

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
    // Reads the file's text; the platform's file-open error when it cannot be opened.
    explicit TLevelReader(const QString& FileName);

    // Walks the cells row by row, left to right. An error ends the walk at its cell, raised
    // out of here; Line() and Column() then name that cell.
    void ReadInto(TLevelBuilder& Builder);

    // The cell being read, from 0: the row and the cell's index in it.
    int32_t Line() const { return FLine; }
    int32_t Column() const { return FColumn; }

private:
    TStringList FLines;
    int32_t FLine = 0;
    int32_t FColumn = 0;
};
