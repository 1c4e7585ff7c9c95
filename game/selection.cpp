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

} // namespace

// A slide under way, from its start to its end however it ends (a win's level choice may raise
// an error out of it). It holds its own ball, weakly: a Tab or a click in one of its pauses
// changes the selection and not the ball that slides. The slides nested in one another's
// pauses are chained from the innermost out.
struct TSelection::TSlide {
    TSlide(TSelection& AMarker, TBall* ABall, TDirection ADirection)
        : Marker(AMarker), Ball(ABall), Direction(ADirection), Outer(AMarker.FSlide) {
        Marker.FSlide = this;
        ++Marker.FSlidesUnderWay;
    }
    ~TSlide() {
        Marker.FSlide = Outer;
        --Marker.FSlidesUnderWay;
    }
    TSlide(const TSlide&) = delete;
    TSlide& operator=(const TSlide&) = delete;

    // Whether the cell is the one next to the ball in the slide's direction.
    bool InFront(int32_t x, int32_t y) const {
        return int64_t(Ball->X()) + StepX(Direction) == x &&
               int64_t(Ball->Y()) + StepY(Direction) == y;
    }
    // A step of this slide tells the slides around it that move the same ball along the same
    // line: they are overtaken, and end when their own step resumes, without another pause.
    // One in another line (a bend) goes on from where the ball now is.
    void Overtake() const {
        for (TSlide* around = Outer; around; around = around->Outer)
            if (around->Ball.Get() == Ball.Get() && SameLine(around->Direction, Direction))
                around->Overtaken = true;
    }

    TSelection& Marker;
    const TWeakRef<TBall> Ball;
    const TDirection Direction;
    TSlide* const Outer;
    bool Overtaken = false;
};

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
// starting cell until the slide ends, and then frames the ball selected by then.
//
// A move taken in a slide's pause runs inside that slide, on the same stack. Keys coming
// faster than the slides end would nest them without end, so beyond MaxSlidesUnderWay a move
// does nothing, as if its way were blocked.
void TSelection::Move(TDirection Direction) {
    if (!FBall || !FBall->OpenDirections().Contains(Direction))
        return;
    if (FSlidesUnderWay >= MaxSlidesUnderWay())
        return;
    TSlide slide(*this, FBall, Direction);
    if (Direction == dUp)
        SetShown(false);
    Slide(slide);
    UpdatePosition();
}

// The range is fixed when the slide starts; the coordinate that stays is read from the slide's
// own ball at every step, so that after a bend the slide goes on along the ball's new row or
// column. A step that goes on has seen the ball still there after its pause.
void TSelection::Slide(TSlide& ASlide) {
    TGame* game = Game();
    const TBall& ball = *ASlide.Ball.Get();
    switch (ASlide.Direction) {
    case dLeft:
        for (int64_t x = CheckedSub(ball.X(), 1); x >= 0; --x)
            if (!StepTo(ASlide, int32_t(x), ASlide.Ball->Y()))
                break;
        break;
    case dRight:
        for (int64_t x = CheckedAdd(ball.X(), 1), last = game->MaxX(); x <= last; ++x)
            if (!StepTo(ASlide, int32_t(x), ASlide.Ball->Y()))
                break;
        break;
    case dUp:
        for (int64_t y = CheckedSub(ball.Y(), 1); y >= 0; --y)
            if (!StepTo(ASlide, ASlide.Ball->X(), int32_t(y)))
                break;
        break;
    case dDown:
        for (int64_t y = CheckedAdd(ball.Y(), 1), last = game->MaxY(); y <= last; ++y)
            if (!StepTo(ASlide, ASlide.Ball->X(), int32_t(y)))
                break;
        break;
    }
}

// One step into the range's next cell, taken only while that is the cell next to the slide's
// ball and no other slide has moved the ball along this line: the slide never puts its ball
// anywhere but beside where it stands. The rule of one step says what the ball meets there;
// it moves into a free cell, the board repaints and takes waiting input, the step pauses, and
// then a door of the ball's colour absorbs it if the ball still stands in front of it.
// Returns whether the slide goes on.
bool TSelection::StepTo(TSlide& ASlide, int32_t x, int32_t y) {
    if (!ASlide.Ball || ASlide.Overtaken || !ASlide.InFront(x, y))
        return false;
    TGame* game = Game();
    const TStepResult step = ASlide.Ball->StepResult(ASlide.Direction);
    const bool free = step == TStepResult::Free;
    TWeakRef<TGamePoint> door;
    if (free) {
        ASlide.Ball->SetX(x);
        ASlide.Ball->SetY(y);
        ASlide.Overtake();
    } else if (step == TStepResult::Absorbed) {
        door = game->PointAt(x, y);
    }

    Application.ProcessMessages();
    // The main window closed among those events: no pause, so that every slide under way ends
    // here and the program can end at once. Nor when the ball went away among them (a new
    // game, a restart) or another slide moved it along this line: each of the slides nested
    // in one another that a storm of keys leaves would otherwise hold the board up for a pause.
    if (Application.Terminated() || !ASlide.Ball || ASlide.Overtaken)
        return false;
    Application.Sleep(50);
    // Closed in the pause: nothing more, no absorption and so no win, whose level choice
    // would come up after the window has gone. Input handled in the pause may have destroyed
    // the ball, or moved it.
    if (Application.Terminated() || !ASlide.Ball || ASlide.Overtaken)
        return false;

    // The door absorbs the ball only if both are still there and the ball still in front of
    // it; a door that went in the pause reads as none, and the slide ends as at any piece.
    if (door && ASlide.InFront(door->X(), door->Y())) {
        delete ASlide.Ball.Get(); // it leaves the list, the count drops, the marker may forget it
        if (game->BallCount() == 0)
            game->DoGameWin();
    }
    return free;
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
