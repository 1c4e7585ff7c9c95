// The board: its pieces, its extent and ball count, its events and its keys.

#include "kgame.h"

#include "application.h"
#include "checked.h"
#include "credits.h"
#include "dialogs.h"

TGame::TGame(TComponent* AOwner) : TCustomControl(AOwner) {
    SetParent(dynamic_cast<TWinControl*>(AOwner));
    FSelection = new TSelection(this);
    SetInputKeys(ikArrows | ikTab);
    PrepareBitmap(FBackground);
    FBackground.LoadFromFile(QStringLiteral("BackGround.sys"));
}

// The pieces and the marker go first, while the list they take themselves out of still exists.
TGame::~TGame() {
    DestroyComponents();
}

uint64_t TGame::CellKey(int32_t X, int32_t Y) {
    return (uint64_t(uint32_t(X)) << 32) | uint32_t(Y);
}

void TGame::EnterCell(TGamePoint* Point) {
    TGamePoint*& head = FCells[CellKey(Point->FX, Point->FY)];
    TGamePoint** link = &head;
    while (*link && (*link)->FSerial < Point->FSerial)
        link = &(*link)->FNextOnCell;
    Point->FNextOnCell = *link;
    *link = Point;
}

void TGame::LeaveCell(TGamePoint* Point) {
    const auto cell = FCells.find(CellKey(Point->FX, Point->FY));
    if (cell == FCells.end())
        return;
    for (TGamePoint** link = &cell->second; *link; link = &(*link)->FNextOnCell)
        if (*link == Point) {
            *link = Point->FNextOnCell;
            break;
        }
    Point->FNextOnCell = nullptr;
    if (!cell->second)
        FCells.erase(cell);
}

// The first piece created among those on the cell; a cell outside the board holds none.
TGamePoint* TGame::PointAt(int32_t X, int32_t Y) const {
    const auto cell = FCells.find(CellKey(X, Y));
    return cell == FCells.end() ? nullptr : cell->second;
}

TCellContent TGame::ContentAt(int32_t X, int32_t Y) const {
    const TGamePoint* point = PointAt(X, Y);
    if (!point)
        return {};
    if (dynamic_cast<const TBall*>(point))
        return {TCellHolds::Ball, point->ColorIndex()};
    if (dynamic_cast<const TDoor*>(point))
        return {TCellHolds::Door, point->ColorIndex()};
    return {TCellHolds::Wall, point->ColorIndex()};
}

void TGame::IncBallCount() {
    FBallCount = CheckedAdd(FBallCount, 1);
}

void TGame::DecBallCount() {
    FBallCount = CheckedSub(FBallCount, 1);
}

void TGame::SetMaxX(int32_t Value) {
    const int32_t width = CheckedMul(TGamePoint::CellSize(), CheckedAdd(Value, 1));
    FMaxX = Value;
    SetWidth(width);
}

void TGame::SetMaxY(int32_t Value) {
    const int32_t height = CheckedMul(TGamePoint::CellSize(), CheckedAdd(Value, 1));
    FMaxY = Value;
    SetHeight(height);
}

void TGame::SetExtent(int32_t AMaxX, int32_t AMaxY) {
    const int32_t width = CheckedMul(TGamePoint::CellSize(), CheckedAdd(AMaxX, 1));
    const int32_t height = CheckedMul(TGamePoint::CellSize(), CheckedAdd(AMaxY, 1));
    FMaxX = AMaxX;
    FMaxY = AMaxY;
    SetBounds(Left(), Top(), width, height);
}

// Each destroyed piece takes itself out of the list; each ball lowers the count, which is why
// it is reset once more at the end.
void TGame::Clear() {
    FBallCount = 0;
    while (FPoints.Count() > 0)
        delete FPoints.First();
    FBallCount = 0;
    SetMaxX(0);
    SetMaxY(0);
}

void TGame::NewGame() {
    Clear();
    DoNewGame();
}

void TGame::DoNewGame() {
    if (FOnNewGame)
        FOnNewGame(this);
}

void TGame::DoGameWin() {
    if (FOnGameWin)
        FOnGameWin(this);
}

void TGame::About() {
    ShowMessage(QStringLiteral("%1\r\ne-mail: %2   \r\nsite:   %3   ")
                    .arg(Application.Title(), QStringLiteral(K_EMAIL), QStringLiteral(K_SITE)));
}

void TGame::Paint() {
    Canvas()->Draw(0, 0, FBackground);
}

// Keys act when released. Only Shift counts, and only with Tab.
void TGame::KeyUp(Word& Key, TShiftState Shift) {
    TCustomControl::KeyUp(Key, Shift);
    switch (Key) {
    case VK_TAB:
        SelectNextBall(Shift & ssShift);
        break;
    case VK_LEFT:
        FSelection->MoveLeft();
        break;
    case VK_UP:
        FSelection->MoveUp();
        break;
    case VK_RIGHT:
        FSelection->MoveRight();
        break;
    case VK_DOWN:
        FSelection->MoveDown();
        break;
    default:
        break;
    }
}

// Walks the pieces in list order from the selected ball, round the end, to the next ball.
void TGame::SelectNextBall(bool Backwards) {
    const int64_t count = FPoints.Count();
    const int64_t selected = FPoints.IndexOf(FSelection->Ball());
    for (int64_t i = 0; i < count; ++i) {
        int64_t k = Backwards ? selected - 1 - i : selected + 1 + i;
        k = ((k % count) + count) % count;
        if (auto* ball = dynamic_cast<TBall*>(FPoints.Items(int(k)))) {
            FSelection->Select(ball);
            return;
        }
    }
}
