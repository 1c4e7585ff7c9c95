// A board filled from a level file: the reader walks the cells, the board makes the pieces.

#include "kgame.h"

#include "levelreader.h"

namespace {

// Each step in the order the load takes it: the extent, then the piece, then its colour. The
// extent is only noted as it grows and given to the board once the load ends, also when an
// error ends it: sizing the board's widget cell by cell cost seconds and some 200 MB on a
// board of one long row of empty cells.
class TBoardBuilder : public TLevelBuilder {
public:
    explicit TBoardBuilder(TGameFile& Game) : FGame(Game) {}

    void Extend(int32_t MaxX, int32_t MaxY) override {
        FMaxX = MaxX;
        FMaxY = MaxY;
    }

    void AddPiece(char Kind, int32_t X, int32_t Y, int32_t ColorIndex) override {
        TGamePoint* point = Kind == 'B'   ? static_cast<TGamePoint*>(new TBall(&FGame, X, Y))
                            : Kind == 'D' ? static_cast<TGamePoint*>(new TDoor(&FGame, X, Y))
                                          : static_cast<TGamePoint*>(new TWall(&FGame, X, Y));
        point->SetColorIndex(ColorIndex);
    }

    // The size the cells read so far give the board.
    void SizeBoard() { FGame.SetExtent(FMaxX, FMaxY); }

private:
    TGameFile& FGame;
    int32_t FMaxX = 0;
    int32_t FMaxY = 0;
};

} // namespace

// The widest board the reader lets through still fits a widget; one cell more would not.
static_assert(int64_t(MaxLevelCells) * TGamePoint::CellSize() <= QWIDGETSIZE_MAX);
static_assert(int64_t(MaxLevelCells + 1) * TGamePoint::CellSize() > QWIDGETSIZE_MAX);

void TGameFile::Clear() {
    TGame::Clear();
    FFileName.clear();
}

void TGameFile::LoadFromFile(const QString& FileName) {
    Clear();
    TLevelReader reader(FileName);
    TBoardBuilder builder(*this);
    try {
        reader.ReadInto(builder);
    } catch (...) {
        builder.SizeBoard(); // the board keeps the size reached up to the failing cell
        throw;
    }
    builder.SizeBoard();
    FFileName = FileName;
}

void TGameFile::Restart() {
    const QString fileName = FFileName;
    Clear();
    LoadFromFile(fileName);
}
