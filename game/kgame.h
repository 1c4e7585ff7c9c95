#pragma once

// The game itself: the pieces, the selection marker that moves them, and the boards.

#include "controls.h"
#include "graphics.h"
#include "objectlist.h"
#include "palette.h"
#include "picturesizes.h"
#include "stack.h"
#include "steprule.h"

#include <QString>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <unordered_map>

class TGame;
class TBall;

// A board event; the sender is the board.
using TNotifyEvent = std::function<void(TComponent* Sender)>;

// Every picture the game makes leaves out fuchsia, and is read from a file of at most
// MaxGameFileSize bytes; set before the picture is read, since the left-out pixels are found
// while reading.
void PrepareBitmap(TBitmap& Image);

// A set of directions (TDirection, steprule.h) in one byte: bit n stands for direction n.
class TDirections {
public:
    constexpr TDirections() = default;
    constexpr explicit TDirections(uint8_t bits) : FBits(bits) {}
    constexpr bool Contains(TDirection d) const { return FBits & (1u << d); }
    constexpr void Include(TDirection d) { FBits = static_cast<uint8_t>(FBits | (1u << d)); }
    constexpr uint8_t Bits() const { return FBits; }
    constexpr bool operator==(const TDirections&) const = default;

private:
    uint8_t FBits = 0;
};

// One occupied cell of the board: a lightweight control of one cell, painted by the board.
class TGamePoint : public TGraphicControl {
public:
    static constexpr int32_t CellSize() { return PictureCell; }

    // Enters the board's list of pieces, in creation order, and stands on (AX, AY).
    TGamePoint(TGame* AOwner, int32_t AX, int32_t AY);
    // Takes itself out of the board's list (without freeing itself) before it goes.
    ~TGamePoint() override;

    int32_t ColorIndex() const { return FColorIndex; }
    virtual void SetColorIndex(int32_t Value);
    int32_t X() const { return FX; }
    int32_t Y() const { return FY; }
    void SetX(int32_t Value);
    void SetY(int32_t Value);

    TGame* Game() const;

protected:
    void Paint() override;

    int32_t FColorIndex = 0;
    int32_t FX = 0;
    int32_t FY = 0;
    TBitmap FBitmap;

private:
    friend class TGame;
    uint64_t FSerial;                  // creation order, which decides between pieces on a cell
    TGamePoint* FNextOnCell = nullptr; // the board's cell index chains pieces that share a cell
};

class TBall : public TGamePoint {
public:
    TBall(TGame* AOwner, int32_t AX, int32_t AY);
    ~TBall() override;
    // Also shows the tile of its index from "ball.sys".
    void SetColorIndex(int32_t Value) override;
    // The directions in which the neighbouring cell can be entered; no bounds are tested.
    TDirections OpenDirections() const;
    // What one step that way comes to on this board, by the rule of one step.
    TStepResult StepResult(TDirection ADirection) const;

protected:
    void Paint() override;
    void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;

private:
    bool CanEnter(int32_t X, int32_t Y) const;
};

class TDoor : public TGamePoint {
public:
    TDoor(TGame* AOwner, int32_t AX, int32_t AY);
    void SetColorIndex(int32_t Value) override;

protected:
    void Paint() override;
};

class TWall : public TGamePoint {
public:
    TWall(TGame* AOwner, int32_t AX, int32_t AY);

protected:
    void Paint() override;
};

// Frames the selected ball and carries out its moves.
class TSelection : public TGraphicControl {
public:
    static constexpr int32_t MarkerSize() { return MarkerPicture; }
    // The stack a slide nested in another's pause is allowed, with a wide margin: a level, from
    // the key's arrival through Qt to the next pause, was measured at 2,224 bytes on X (3,376
    // under AddressSanitizer, whose frames are larger); the allowance is about three times that.
    static constexpr std::size_t StackPerSlide() { return AddressSanitized ? 10240 : 6144; }
    // How many slides may run one inside another: as many as the thread's stack holds at
    // StackPerSlide() each, beyond a reserve for what runs below the first and above the last
    // (the event loop, a paint, a win's level choice and load). About 1,320 on an 8 MiB stack, 42
    // on 512 KiB; a move beyond it does nothing, so that a storm of keys cannot overflow it.
    static int MaxSlidesUnderWay();
    int SlidesUnderWay() const { return FSlidesUnderWay; }

    explicit TSelection(TGame* AOwner);

    TBall* Ball() const { return FBall; }
    void Select(TBall* Ball);
    void UpdatePosition();
    void SetShown(bool Flag);

    void MoveLeft();
    void MoveRight();
    void MoveUp();
    void MoveDown();

protected:
    void Paint() override;
    void Notification(TComponent* AComponent, TOperation Operation) override;

private:
    struct TSlide;
    void Move(TDirection Direction);
    void Slide(TSlide& ASlide);
    bool StepTo(TSlide& ASlide, int32_t x, int32_t y);
    TGame* Game() const;

    TBall* FBall = nullptr; // cleared by the removal notice when the ball is destroyed
    TBitmap FBitmap;
    TSlide* FSlide = nullptr; // the slide running now, the innermost of those under way
    int FSlidesUnderWay = 0;  // that one and those paused around it
};

// The board: the play area holding every piece of the level.
class TGame : public TCustomControl {
public:
    explicit TGame(TComponent* AOwner);
    ~TGame() override;

    virtual void Clear();
    virtual void About();
    virtual void DoGameWin();
    virtual void NewGame();
    void DoNewGame();

    TGamePoint* PointAt(int32_t X, int32_t Y) const;
    // What stands on a cell, as the rule of one step reads it.
    TCellContent ContentAt(int32_t X, int32_t Y) const;

    int32_t BallCount() const { return FBallCount; }
    void IncBallCount();
    void DecBallCount();
    int32_t MaxX() const { return FMaxX; }
    int32_t MaxY() const { return FMaxY; }
    void SetMaxX(int32_t Value);
    void SetMaxY(int32_t Value);
    // Both at once, with one sizing of the widget.
    void SetExtent(int32_t AMaxX, int32_t AMaxY);

    const TObjectList<TGamePoint>& Points() const { return FPoints; }
    TSelection* Selection() const { return FSelection; }

    const TNotifyEvent& OnGameWin() const { return FOnGameWin; }
    void SetOnGameWin(TNotifyEvent Value) { FOnGameWin = std::move(Value); }
    const TNotifyEvent& OnNewGame() const { return FOnNewGame; }
    void SetOnNewGame(TNotifyEvent Value) { FOnNewGame = std::move(Value); }

protected:
    void Paint() override;
    void KeyUp(Word& Key, TShiftState Shift) override;

private:
    friend class TGamePoint;
    void SelectNextBall(bool Backwards);

    // The cell index behind PointAt: the pieces on each cell, first created first.
    static uint64_t CellKey(int32_t X, int32_t Y);
    void EnterCell(TGamePoint* Point);
    void LeaveCell(TGamePoint* Point);

    int32_t FBallCount = 0;
    TNotifyEvent FOnGameWin;
    TNotifyEvent FOnNewGame;
    TObjectList<TGamePoint> FPoints;
    TSelection* FSelection = nullptr;
    int32_t FMaxX = 0;
    int32_t FMaxY = 0;
    TBitmap FBackground;
    std::unordered_map<uint64_t, TGamePoint*> FCells;
    uint64_t FNextSerial = 0;
};

// A board that fills itself from a level file and can read the same file again.
class TGameFile : public TGame {
public:
    using TGame::TGame;

    void Clear() override;
    void LoadFromFile(const QString& FileName);
    void Restart();

    const QString& FileName() const { return FFileName; }

private:
    QString FFileName; // the last level file read completely
};
