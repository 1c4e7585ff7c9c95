// The pieces: what they hold, how they enter and leave the board, and how they look.

#include "kgame.h"

#include "checked.h"
#include "refusals.h"

// The palette is the platform's named colours, in digit order.
static_assert(ColorFromIndex(0) == clNavy && ColorFromIndex(1) == clRed &&
              ColorFromIndex(2) == clGreen && ColorFromIndex(3) == clYellow &&
              ColorFromIndex(4) == clFuchsia && ColorFromIndex(5) == clMaroon &&
              ColorFromIndex(6) == clBlue && ColorFromIndex(7) == clAqua &&
              ColorFromIndex(8) == clOlive && ColorFromIndex(9) == clTeal &&
              ColorFromIndex(10) == clLime && ColorFromIndex(-1) == clLime);

void PrepareBitmap(TBitmap& Image) {
    Image.TransparentMode = TTransparentMode::tmFixed;
    Image.TransparentColor = PictureTransparent;
    Image.Transparent = true;
    Image.MaxFileSize = MaxGameFileSize;
    Image.OnFileTooLarge = [](const QString& Path) { throw EFileTooLarge(Path, MaxGameFileSize); };
}

// TGamePoint

// The piece enters the cell index once, on its own cell: entering on (0, 0) and moving there
// with SetX and SetY cost a load four more look-ups and two short-lived cells a piece. Its
// place is worked out first, so that a cell whose pixels overflow leaves nothing behind.
TGamePoint::TGamePoint(TGame* AOwner, int32_t AX, int32_t AY) : TGraphicControl(AOwner) {
    const int32_t left = CheckedMul(CellSize(), AX);
    const int32_t top = CheckedMul(CellSize(), AY);
    PrepareBitmap(FBitmap);
    FX = AX;
    FY = AY;
    AOwner->FPoints.Add(this);
    FSerial = AOwner->FNextSerial++;
    AOwner->EnterCell(this);
    SetColor(clBlue);
    SetBounds(left, top, CellSize(), CellSize());
    SetParent(AOwner);
}

TGamePoint::~TGamePoint() {
    TGame* game = Game();
    game->LeaveCell(this);
    game->FPoints.Extract(this);
}

TGame* TGamePoint::Game() const {
    return static_cast<TGame*>(Owner());
}

void TGamePoint::SetX(int32_t Value) {
    const int32_t left = CheckedMul(CellSize(), Value);
    Game()->LeaveCell(this);
    FX = Value;
    Game()->EnterCell(this);
    SetLeft(left);
}

void TGamePoint::SetY(int32_t Value) {
    const int32_t top = CheckedMul(CellSize(), Value);
    Game()->LeaveCell(this);
    FY = Value;
    Game()->EnterCell(this);
    SetTop(top);
}

void TGamePoint::SetColorIndex(int32_t Value) {
    FColorIndex = Value;
    SetColor(ColorFromIndex(Value));
    Invalidate();
}

// Pieces never fill their cell, except a door, which fills it itself.
void TGamePoint::Paint() {
    Canvas()->Brush.Style = TBrushStyle::bsClear;
    Canvas()->Brush.Color = clNone;
}

// TBall

TBall::TBall(TGame* AOwner, int32_t AX, int32_t AY) : TGamePoint(AOwner, AX, AY) {
    AOwner->IncBallCount();
}

TBall::~TBall() {
    Game()->DecBallCount();
}

// "ball.sys" is a strip of tiles, one per colour index; the ball's tile is moved to the
// picture's top-left corner, which is all of it that falls inside the ball.
void TBall::SetColorIndex(int32_t Value) {
    TGamePoint::SetColorIndex(Value);
    FBitmap.LoadFromFile(QStringLiteral("ball.sys"));
    const int32_t size = CellSize();
    FBitmap.CopyRect(QRect(0, 0, size, size), QRect(CheckedMul(size, Value), 0, size, size));
}

void TBall::Paint() {
    TGamePoint::Paint();
    Canvas()->Draw(0, 0, FBitmap);
}

// What stands on the cell, met by this ball; a cell beyond the board's edge holds nothing, so
// it counts as enterable.
bool TBall::CanEnter(int32_t X, int32_t Y) const {
    return Enters(Meet(FColorIndex, Game()->ContentAt(X, Y)));
}

TStepResult TBall::StepResult(TDirection ADirection) const {
    const TGame* game = Game();
    return StepFrom(FColorIndex, {FX, FY}, ADirection, {game->MaxX(), game->MaxY()},
                    [game](int32_t X, int32_t Y) { return game->ContentAt(X, Y); });
}

TDirections TBall::OpenDirections() const {
    TDirections result;
    if (CanEnter(CheckedSub(FX, 1), FY))
        result.Include(dLeft);
    if (CanEnter(CheckedAdd(FX, 1), FY))
        result.Include(dRight);
    if (CanEnter(FX, CheckedSub(FY, 1)))
        result.Include(dUp);
    if (CanEnter(FX, CheckedAdd(FY, 1)))
        result.Include(dDown);
    return result;
}

void TBall::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
    TGamePoint::MouseDown(Button, Shift, X, Y);
    Game()->Selection()->Select(this);
    Game()->SetFocus();
}

// TDoor

TDoor::TDoor(TGame* AOwner, int32_t AX, int32_t AY) : TGamePoint(AOwner, AX, AY) {
    SetColor(clWhite);
}

void TDoor::SetColorIndex(int32_t Value) {
    TGamePoint::SetColorIndex(Value);
    SetColor(ColorFromIndex(FColorIndex));
}

// A door is its colour with a black cross; it uses no picture.
void TDoor::Paint() {
    TGamePoint::Paint();
    TCanvas& canvas = *Canvas();
    canvas.Brush.Color = Color();
    canvas.Brush.Style = TBrushStyle::bsSolid;
    canvas.FillRect(QRect(0, 0, CellSize(), CellSize()));
    canvas.Pen.Color = clBlack;
    canvas.MoveTo(0, 0);
    canvas.LineTo(CellSize(), CellSize());
    canvas.MoveTo(CellSize(), 0);
    canvas.LineTo(0, CellSize());
}

// TWall

TWall::TWall(TGame* AOwner, int32_t AX, int32_t AY) : TGamePoint(AOwner, AX, AY) {
    FBitmap.LoadFromFile(QStringLiteral("wall.sys"));
}

// The blue edge lines run along the cell's border, half of each inside the cell; drawn only
// toward cells without a wall, they outline every block of walls from outside.
void TWall::Paint() {
    TGamePoint::Paint();
    TCanvas& canvas = *Canvas();
    canvas.Draw(0, 0, FBitmap);
    canvas.Pen.Color = clBlue;
    canvas.Pen.Style = TPenStyle::psSolid;
    canvas.Pen.Width = 2;
    const int32_t s = CellSize();
    auto open = [this](int64_t x, int64_t y) {
        if (x < INT32_MIN || x > INT32_MAX || y < INT32_MIN || y > INT32_MAX)
            return true;
        return !dynamic_cast<TWall*>(Game()->PointAt(int32_t(x), int32_t(y)));
    };
    if (open(int64_t(FX) - 1, FY)) {
        canvas.MoveTo(0, 0);
        canvas.LineTo(0, s);
    }
    if (open(int64_t(FX) + 1, FY)) {
        canvas.MoveTo(s, 0);
        canvas.LineTo(s, s);
    }
    if (open(FX, int64_t(FY) - 1)) {
        canvas.MoveTo(0, 0);
        canvas.LineTo(s, 0);
    }
    if (open(FX, int64_t(FY) + 1)) {
        canvas.MoveTo(0, s);
        canvas.LineTo(s, s);
    }
}
