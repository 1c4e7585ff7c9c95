// The selection marker: which ball is selected, and how a move slides it.

#include "kgame.h"

#include "application.h"
#include "checked.h"
#include "stack.h"

#include <algorithm>

namespace {

// The arrowheads the marker shows on the sides toward which its ball can move.
const std::vector<QPoint> ArrowLeft = {{0, 15}, {0, 12}, {1, 12}, {1, 11}, {2, 11}, {2, 10},
                                       {4, 10}, {4, 17}, {2, 17}, {2, 16}, {1, 16}, {1, 15}};
const std::vector<QPoint> ArrowUp = {{10, 4}, {17, 4}, {17, 2}, {16, 2}, {16, 1}, {15, 1},
                                     {15, 0}, {12, 0}, {12, 1}, {11, 1}, {11, 2}, {10, 2}};
const std::vector<QPoint> ArrowRight = {{23, 10}, {23, 17}, {25, 17}, {25, 16}, {26, 16}, {26, 15},
                                        {27, 15}, {27, 12}, {26, 12}, {26, 11}, {25, 11}, {25, 10}};
const std::vector<QPoint> ArrowDown = {{10, 23}, {17, 23}, {17, 25}, {16, 25}, {16, 26}, {15, 26},
                                       {15, 27}, {12, 27}, {12, 26}, {11, 26}, {11, 25}, {10, 25}};

// Room kept on the stack for what runs below the first slide and above the last; half the
// stack when that is smaller.
constexpr std::size_t StackReserve = 256 * 1024;

// Counts a slide as under way for as long as it runs, however it ends: a win's level choice may
// raise an error out of it.
class TSlideUnderWay {
public:
    explicit TSlideUnderWay(int& count) : FCount(count) { ++FCount; }
    ~TSlideUnderWay() { --FCount; }
    TSlideUnderWay(const TSlideUnderWay&) = delete;
    TSlideUnderWay& operator=(const TSlideUnderWay&) = delete;

private:
    int& FCount;
};

} // namespace

int TSelection::MaxSlidesUnderWay() {
    static const int bound = [] {
        const std::size_t stack = ThreadStackSize();
        const std::size_t room = stack - std::min(stack / 2, StackReserve);
        return int(std::clamp<std::size_t>(room / StackPerSlide(), 1, 1 << 20));
    }();
    return bound;
}

TSelection::TSelection(TGame* AOwner) : TGraphicControl(AOwner) {
    ListenToSiblings();
    SetColor(clYellow);
    SetWidth(MarkerSize());
    SetHeight(MarkerSize());
    SetParent(AOwner);
    PrepareBitmap(FBitmap);
    FBitmap.LoadFromFile(QStringLiteral("selection.sys"));
}

TGame* TSelection::Game() const {
    return static_cast<TGame*>(Owner());
}

void TSelection::Select(TBall* Ball) {
    FBall = Ball;
    if (FBall) {
        UpdatePosition();
        SetShown(true);
    } else {
        SetShown(false);
    }
}

void TSelection::UpdatePosition() {
    if (!FBall)
        return;
    const int32_t margin = (MarkerSize() - TGamePoint::CellSize()) / 2;
    SetLeft(CheckedSub(FBall->Left(), margin));
    SetTop(CheckedSub(FBall->Top(), margin));
    BringToFront();
    SetShown(true);
}

void TSelection::SetShown(bool Flag) {
    SetVisible(Flag && FBall);
}

void TSelection::Notification(TComponent* AComponent, TOperation Operation) {
    TGraphicControl::Notification(AComponent, Operation);
    if (Operation == TOperation::opRemove && AComponent == FBall) {
        FBall = nullptr;
        SetShown(false);
    }
}

void TSelection::MoveLeft() {
    Move(dLeft);
}

void TSelection::MoveRight() {
    Move(dRight);
}

void TSelection::MoveUp() {
    Move(dUp);
}

void TSelection::MoveDown() {
    Move(dDown);
}

// The marker is hidden while a ball slides upwards; in the other directions it waits at the
// starting cell until the slide ends.
//
// A move taken in a slide's pause runs inside that slide, on the same stack. Keys coming
// faster than the slides end would nest them without end, so beyond MaxSlidesUnderWay a move
// does nothing, as if its way were blocked.
void TSelection::Move(TDirection Direction) {
    if (!FBall || !FBall->OpenDirections().Contains(Direction))
        return;
    if (FSlidesUnderWay >= MaxSlidesUnderWay())
        return;
    const TSlideUnderWay slide(FSlidesUnderWay);
    if (Direction == dUp)
        SetShown(false);
    Slide(Direction);
    UpdatePosition();
}

// The range is fixed when the slide starts; the coordinate that stays is read through FBall
// at every step, since the pauses may change which ball that is.
void TSelection::Slide(TDirection Direction) {
    TGame* game = Game();
    switch (Direction) {
    case dLeft:
        for (int64_t x = CheckedSub(FBall->X(), 1); x >= 0; --x)
            if (!StepTo(int32_t(x), FBall->Y()))
                break;
        break;
    case dRight:
        for (int64_t x = CheckedAdd(FBall->X(), 1), last = game->MaxX(); x <= last; ++x)
            if (!StepTo(int32_t(x), FBall->Y()))
                break;
        break;
    case dUp:
        for (int64_t y = CheckedSub(FBall->Y(), 1); y >= 0; --y)
            if (!StepTo(FBall->X(), int32_t(y)))
                break;
        break;
    case dDown:
        for (int64_t y = CheckedAdd(FBall->Y(), 1), last = game->MaxY(); y <= last; ++y)
            if (!StepTo(FBall->X(), int32_t(y)))
                break;
        break;
    }
}

// One step: move into the cell if it is free, let the board repaint and take waiting input,
// pause, then let a door of the ball's colour absorb it.
bool TSelection::StepTo(int32_t x, int32_t y) {
    TGame* game = Game();
    const TWeakRef<TGamePoint> point(game->PointAt(x, y));
    const bool empty = !point;
    if (empty) {
        FBall->SetX(x);
        FBall->SetY(y);
    }

    Application.ProcessMessages();
    // The main window closed among those events: no pause, so that every slide under way ends
    // here and the program can end at once. Nor when the ball went away among them (a new
    // game, a restart): there is nothing left to show, and each of the slides nested in one
    // another that a new game cuts short would otherwise hold the next level up for a pause.
    if (Application.Terminated() || !FBall)
        return false;
    Application.Sleep(50);
    // Closed in the pause: nothing more, no absorption and so no win, whose level choice
    // would come up after the window has gone.
    if (Application.Terminated())
        return false;

    // Input handled in the pause may have destroyed the ball. The piece in front may have gone
    // too: then the weak link reads as none, no door absorbs the ball, and the slide ends as
    // at any piece.
    if (!FBall)
        return false;

    const auto* door = dynamic_cast<const TDoor*>(point.Get());
    if (door && door->ColorIndex() == FBall->ColorIndex()) {
        delete FBall; // it leaves the list, the count drops, and the removal notice clears FBall
        if (game->BallCount() == 0)
            game->DoGameWin();
    }
    return empty;
}

void TSelection::Paint() {
    TGraphicControl::Paint();
    if (!FBall)
        return;
    const TDirections open = FBall->OpenDirections();
    TCanvas& canvas = *Canvas();
    canvas.Pen.Width = 1;
    canvas.Pen.Style = TPenStyle::psSolid;
    canvas.Pen.Color = clYellow;
    canvas.Brush.Style = TBrushStyle::bsSolid;
    canvas.Brush.Color = clLime;
    const std::pair<TDirection, const std::vector<QPoint>*> arrows[] = {
        {dLeft, &ArrowLeft}, {dUp, &ArrowUp}, {dRight, &ArrowRight}, {dDown, &ArrowDown}};
    for (const auto& [direction, points] : arrows)
        if (open.Contains(direction))
            canvas.Polygon(*points);
}
