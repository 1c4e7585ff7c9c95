#pragma once

#include "component.h"
#include "controlindex.h"
#include "graphics.h"

#include <QPointer>
#include <QRegion>
#include <QWidget>

#include <cstdint>

class QWidget;
class QPainter;
class TWinControl;

using Word = uint16_t;

// Key codes as handlers see them; Qt's back-tab arrives as Tab with Shift held.
constexpr Word VK_TAB = 9;
constexpr Word VK_RETURN = 13;
constexpr Word VK_ESCAPE = 27;
constexpr Word VK_LEFT = 37;
constexpr Word VK_UP = 38;
constexpr Word VK_RIGHT = 39;
constexpr Word VK_DOWN = 40;
constexpr Word VK_F1 = 112;

enum TShiftFlag : unsigned { ssShift = 1, ssAlt = 2, ssCtrl = 4 };
using TShiftState = unsigned;

enum class TMouseButton { mbLeft, mbRight, mbMiddle };

// Qt's key and modifiers as handlers see them.
Word KeyFromQt(int key);
TShiftState ShiftFromQt(Qt::KeyboardModifiers modifiers, int key = 0);

// Anything with a place and a size on a parent.
class TControl : public TComponent {
public:
    explicit TControl(TComponent* AOwner);

    int Left() const { return FLeft; }
    int Top() const { return FTop; }
    int Width() const { return FWidth; }
    int Height() const { return FHeight; }
    QRect BoundsRect() const { return QRect(FLeft, FTop, FWidth, FHeight); }
    void SetLeft(int value) { SetBounds(value, FTop, FWidth, FHeight); }
    void SetTop(int value) { SetBounds(FLeft, value, FWidth, FHeight); }
    void SetWidth(int value) { SetBounds(FLeft, FTop, value, FHeight); }
    void SetHeight(int value) { SetBounds(FLeft, FTop, FWidth, value); }
    virtual void SetBounds(int ALeft, int ATop, int AWidth, int AHeight);

    bool Visible() const { return FVisible; }
    virtual void SetVisible(bool value) { FVisible = value; }

    TColor Color() const { return FColor; }
    void SetColor(TColor value) { FColor = value; }

    TWinControl* Parent() const { return FParent; }
    virtual void SetParent(TWinControl* AParent) { FParent = AParent; }

protected:
    friend class TCustomControl;
    // A mouse button went down over the control.
    virtual void MouseDown(TMouseButton, TShiftState, int, int) {}

    TWinControl* FParent = nullptr;
    int FLeft = 0, FTop = 0, FWidth = 0, FHeight = 0;
    bool FVisible = true;
    TColor FColor = clWhite;
};

// A windowless control: its parent paints it, in stacking order, clipped to its rectangle.
class TGraphicControl : public TControl {
public:
    explicit TGraphicControl(TComponent* AOwner);
    ~TGraphicControl() override;

    void SetBounds(int ALeft, int ATop, int AWidth, int AHeight) override;
    void SetVisible(bool value) override;
    void SetParent(TWinControl* AParent) override;
    void BringToFront();
    void Invalidate();

protected:
    // Draws the control on Canvas(), in its own pixels.
    virtual void Paint() {}
    TCanvas* Canvas() const { return FCanvas; }

private:
    friend class TCustomControl;
    TCanvas* FCanvas = nullptr;
    uint64_t FZOrder = 0;
};

// A control that is a real widget; windowed children are placed in its client widget.
class TWinControl : public TControl {
public:
    TWinControl(TComponent* AOwner, QWidget* AHandle);
    ~TWinControl() override;

    QWidget* Handle() const { return FHandle; }
    void SetBounds(int ALeft, int ATop, int AWidth, int AHeight) override;
    void SetVisible(bool value) override;
    void SetParent(TWinControl* AParent) override;
    void SetFocus();
    bool Focused() const;

    // Where a windowed child of this control goes.
    virtual void InsertWinControl(TWinControl* AChild);

    // A lightweight child's area needs painting; controls without children ignore it.
    virtual void InvalidateRect(const QRect&) {}

protected:
    friend class TGraphicControl;
    virtual void AddControl(TGraphicControl*) {}
    virtual void RemoveControl(TGraphicControl*, const QRect&) {}
    virtual void MoveControl(TGraphicControl*, const QRect&) {}
    virtual void RaiseControl(TGraphicControl*) {}

private:
    QPointer<QWidget> FHandle;
};

// A focusable widget that paints itself and then its lightweight children, and passes them
// the mouse. The keys it claims reach its own handlers instead of moving the focus.
class TCustomControl : public TWinControl {
public:
    explicit TCustomControl(TComponent* AOwner);
    ~TCustomControl() override;

    void InvalidateRect(const QRect& rect) override;

    // The topmost visible lightweight child under the point, if any.
    TGraphicControl* ControlAtPos(const QPoint& point) const;

    enum TInputKey : unsigned { ikArrows = 1, ikTab = 2 };
    void SetInputKeys(unsigned keys) { FInputKeys = keys; }
    unsigned InputKeys() const { return FInputKeys; }

protected:
    virtual void Paint() {}
    TCanvas* Canvas() const { return FCanvas; }
    virtual void KeyDown(Word&, TShiftState) {}
    virtual void KeyUp(Word&, TShiftState) {}

    void AddControl(TGraphicControl* AControl) override;
    void RemoveControl(TGraphicControl* AControl, const QRect& rect) override;
    void MoveControl(TGraphicControl* AControl, const QRect& oldRect) override;
    void RaiseControl(TGraphicControl* AControl) override;

private:
    friend class TControlWidget;
    void PaintWindow(QPainter& painter, const QRegion& region);
    void DispatchMouseDown(TMouseButton button, TShiftState shift, const QPoint& at);
    void DispatchKey(bool down, Word key, TShiftState shift);

    TControlIndex FControls;
    TPtrList<TGraphicControl> FChildren;
    uint64_t FNextZOrder = 1;
    unsigned FInputKeys = 0;
    TCanvas* FCanvas = nullptr;
    QRect FInvalidated; // area already handed to Qt since the last paint
};
