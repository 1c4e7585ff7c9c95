/*
 * Joins Qt widgets to the controls. TControlWidget receives paint, key and mouse events,
 * translates them and calls the custom control under Application.Guard, so that exceptions stay
 * out of Qt's event loop. The custom control paints itself, then its windowless children by rising
 * stacking number, and hands a mouse press to the topmost child under it. Children report changes
 * of place, visibility and parent to their parent, which keeps its index in step with their
 * rectangles and asks Qt to repaint.
 */
#include "controls.h"

#include "application.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QWidget>

#include <algorithm>

// Gives 0 for a key that has no code here. Function keys keep their distance from F1, so F5
// becomes 112 + 4 = 116.
Word KeyFromQt(int key) {
    switch (key) {
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        return VK_TAB;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return VK_RETURN;
    case Qt::Key_Escape:
        return VK_ESCAPE;
    case Qt::Key_Left:
        return VK_LEFT;
    case Qt::Key_Up:
        return VK_UP;
    case Qt::Key_Right:
        return VK_RIGHT;
    case Qt::Key_Down:
        return VK_DOWN;
    default:
        if (key >= Qt::Key_F1 && key <= Qt::Key_F12)
            return static_cast<Word>(VK_F1 + (key - Qt::Key_F1));
        // Letters, digits and space share their codes with Qt; the other characters below
        // 0x80 would land on the codes of Home, the arrows, Delete and the like.
        if (key == Qt::Key_Space || (key >= Qt::Key_0 && key <= Qt::Key_9) ||
            (key >= Qt::Key_A && key <= Qt::Key_Z))
            return static_cast<Word>(key);
        return 0;
    }
}

TShiftState ShiftFromQt(Qt::KeyboardModifiers modifiers, int key) {
    TShiftState shift = 0;
    // Back-tab becomes VK_TAB, so the Shift flag is what still tells the two directions apart.
    if (modifiers & Qt::ShiftModifier || key == Qt::Key_Backtab)
        shift |= ssShift;
    if (modifiers & Qt::AltModifier)
        shift |= ssAlt;
    if (modifiers & Qt::ControlModifier)
        shift |= ssCtrl;
    return shift;
}

namespace {

TMouseButton ButtonFromQt(Qt::MouseButton button) {
    switch (button) {
    case Qt::RightButton:
        return TMouseButton::mbRight;
    case Qt::MiddleButton:
        return TMouseButton::mbMiddle;
    default:
        return TMouseButton::mbLeft;
    }
}

} // namespace

// The widget behind a custom control: it hands Qt's events to the control's handlers.
class TControlWidget : public QWidget {
public:
    explicit TControlWidget(TCustomControl* control) : FControl(control) {
        // Tab or SetFocus brings the focus here; a click does not.
        setFocusPolicy(Qt::TabFocus);
        setAttribute(Qt::WA_OpaquePaintEvent);
    }
    // The widget outlives the custom part of its control for a moment, until the base destructor
    // deletes it; events in between find null and do nothing.
    void Detach() { FControl = nullptr; }

protected:
    bool event(QEvent* e) override {
        // Claimed Tab and Shift+Tab go to the key handlers, not to the focus chain.
        if (FControl && e->type() == QEvent::KeyPress) {
            auto* key = static_cast<QKeyEvent*>(e);
            if ((key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab) &&
                (FControl->InputKeys() & TCustomControl::ikTab)) {
                // Called directly because QWidget::event would use Tab to move the focus before
                // any key handler saw it.
                keyPressEvent(key);
                return true;
            }
        }
        return QWidget::event(e);
    }

    void paintEvent(QPaintEvent* e) override {
        if (!FControl)
            return;
        QPainter painter(this);
        // The widget claims to paint all of itself, so what the control leaves undrawn gets
        // the window's own colour here, not whatever the surface held before.
        painter.fillRect(e->rect(), palette().window());
        Application.Guard([&] { FControl->PaintWindow(painter, e->region()); });
    }

    void keyPressEvent(QKeyEvent* e) override { Key(true, e); }
    void keyReleaseEvent(QKeyEvent* e) override { Key(false, e); }

    void mousePressEvent(QMouseEvent* e) override {
        if (!FControl)
            return;
        Application.Guard([&] {
            FControl->DispatchMouseDown(ButtonFromQt(e->button()), ShiftFromQt(e->modifiers()),
                                        e->position().toPoint());
        });
    }

private:
    void Key(bool down, QKeyEvent* e) {
        const Word key = KeyFromQt(e->key());
        const bool claimed = FControl && Claims(key);
        // An ignored event travels on to the parent widget. The control's own handler is still
        // called below, even for a key it did not claim.
        if (!claimed)
            e->ignore();
        // One move per key stroke: a held key's repeated releases are not moves.
        if (!FControl || e->isAutoRepeat())
            return;
        Application.Guard(
            [&] { FControl->DispatchKey(down, key, ShiftFromQt(e->modifiers(), e->key())); });
    }

    bool Claims(Word key) const {
        if (key == VK_TAB)
            return FControl->InputKeys() & TCustomControl::ikTab;
        // The arrow codes run from 37 to 40 without a gap, so one range covers all four.
        if (key >= VK_LEFT && key <= VK_DOWN)
            return FControl->InputKeys() & TCustomControl::ikArrows;
        return true;
    }

    TCustomControl* FControl;
};

// TControl

TControl::TControl(TComponent* AOwner) : TComponent(AOwner) {}

void TControl::SetBounds(int ALeft, int ATop, int AWidth, int AHeight) {
    FLeft = ALeft;
    FTop = ATop;
    FWidth = AWidth;
    FHeight = AHeight;
}

// TGraphicControl

TGraphicControl::TGraphicControl(TComponent* AOwner) : TControl(AOwner) {}

TGraphicControl::~TGraphicControl() {
    // The parent holds plain pointers to its children, so the control leaves while its rectangle,
    // needed to find it in the index, still exists.
    SetParent(nullptr);
}

void TGraphicControl::SetBounds(int ALeft, int ATop, int AWidth, int AHeight) {
    // Taken before the base overwrites the fields, because the parent's index still has the
    // control under the old rectangle.
    const QRect old = BoundsRect();
    TControl::SetBounds(ALeft, ATop, AWidth, AHeight);
    if (FParent && old != BoundsRect())
        FParent->MoveControl(this, old);
}

void TGraphicControl::SetVisible(bool value) {
    if (value == FVisible)
        return;
    TControl::SetVisible(value);
    // Invalidate does not look at FVisible, so hiding repaints the area just as showing does.
    Invalidate();
}

void TGraphicControl::SetParent(TWinControl* AParent) {
    if (AParent == FParent)
        return;
    if (FParent)
        FParent->RemoveControl(this, BoundsRect());
    // Set before AddControl, which invalidates the control through this very pointer.
    FParent = AParent;
    if (FParent)
        FParent->AddControl(this);
}

void TGraphicControl::BringToFront() {
    if (FParent)
        FParent->RaiseControl(this);
}

void TGraphicControl::Invalidate() {
    if (FParent)
        FParent->InvalidateRect(BoundsRect());
}

// TWinControl

TWinControl::TWinControl(TComponent* AOwner, QWidget* AHandle)
    : TControl(AOwner), FHandle(AHandle) {
    const QRect geometry = AHandle->geometry();
    TControl::SetBounds(geometry.x(), geometry.y(), geometry.width(), geometry.height());
}

TWinControl::~TWinControl() {
    // The QPointer is null if Qt has already destroyed the widget, for example along with its
    // parent widget, and then nothing is deleted twice.
    delete FHandle.data();
}

void TWinControl::SetBounds(int ALeft, int ATop, int AWidth, int AHeight) {
    TControl::SetBounds(ALeft, ATop, AWidth, AHeight);
    // Only the widget's size is held at zero or above; after a width of -5, Width() still gives
    // -5.
    const QRect wanted(ALeft, ATop, std::max(0, AWidth), std::max(0, AHeight));
    if (FHandle && FHandle->geometry() != wanted)
        FHandle->setGeometry(wanted);
}

void TWinControl::SetVisible(bool value) {
    TControl::SetVisible(value);
    if (FHandle)
        FHandle->setVisible(value);
}

void TWinControl::SetParent(TWinControl* AParent) {
    TControl::SetParent(AParent);
    if (AParent)
        AParent->InsertWinControl(this);
    else if (FHandle)
        FHandle->setParent(nullptr);
}

void TWinControl::InsertWinControl(TWinControl* AChild) {
    if (FHandle && AChild->Handle()) {
        AChild->Handle()->setParent(FHandle);
        // Qt hides a widget whose parent changes, so the control's own flag is applied again.
        AChild->Handle()->setVisible(AChild->Visible());
    }
}

void TWinControl::SetFocus() {
    if (FHandle)
        FHandle->setFocus(Qt::OtherFocusReason);
}

bool TWinControl::Focused() const {
    return FHandle && FHandle->hasFocus();
}

// TCustomControl

TCustomControl::TCustomControl(TComponent* AOwner)
    : TWinControl(AOwner, new TControlWidget(this)) {}

TCustomControl::~TCustomControl() {
    // Lightweight children go before the widget that paints them; those owned elsewhere are
    // only let go.
    DestroyComponents();
    // Each call takes the child out of FChildren, which ends the loop. It has to happen here,
    // while the lists exist and RemoveControl still resolves to this class.
    while (TGraphicControl* child = FChildren.Last())
        child->SetParent(nullptr);
    if (auto* widget = static_cast<TControlWidget*>(Handle()))
        widget->Detach();
}

void TCustomControl::AddControl(TGraphicControl* AControl) {
    // The next number is higher than any given before, so a new child starts on top of its
    // siblings.
    AControl->FZOrder = FNextZOrder++;
    FChildren.Add(AControl);
    FControls.Insert(AControl, AControl->BoundsRect());
    AControl->Invalidate();
}

void TCustomControl::RemoveControl(TGraphicControl* AControl, const QRect& rect) {
    FControls.Remove(AControl, rect);
    FChildren.Remove(AControl);
    if (AControl->Visible())
        InvalidateRect(rect);
}

void TCustomControl::MoveControl(TGraphicControl* AControl, const QRect& oldRect) {
    FControls.Remove(AControl, oldRect);
    FControls.Insert(AControl, AControl->BoundsRect());
    if (AControl->Visible()) {
        InvalidateRect(oldRect);
        InvalidateRect(AControl->BoundsRect());
    }
}

void TCustomControl::RaiseControl(TGraphicControl* AControl) {
    // Nothing is reordered: painting and hit-testing compare the numbers. Raising the first of
    // children 1, 2 and 3 makes it 4.
    AControl->FZOrder = FNextZOrder++;
    if (AControl->Visible())
        AControl->Invalidate();
}

void TCustomControl::InvalidateRect(const QRect& rect) {
    QWidget* widget = Handle();
    if (!widget || !widget->isVisible())
        return;
    // With (0, 0, 10, 10) and (90, 90, 10, 10) noted, the union is (0, 0, 100, 100), and a later
    // request inside it is skipped until the next paint.
    const QRect area = rect.intersected(widget->rect());
    if (area.isEmpty() || FInvalidated.contains(area))
        return;
    // Qt is handed one growing rectangle, not one small one per piece: loading a large level
    // onto a shown board would otherwise build a region of a million rectangles.
    FInvalidated = FInvalidated.united(area);
    widget->update(FInvalidated);
}

TGraphicControl* TCustomControl::ControlAtPos(const QPoint& point) const {
    TGraphicControl* top = nullptr;
    // The index also returns controls that merely share a cell with the point, so each rectangle
    // is tested again.
    for (TGraphicControl* control : FControls.At(point))
        if (control->Visible() && control->BoundsRect().contains(point) &&
            (!top || control->FZOrder > top->FZOrder))
            top = control;
    return top;
}

void TCustomControl::PaintWindow(QPainter& painter, const QRegion& region) {
    // Cleared before anything is drawn, so that an area invalidated during painting reaches Qt
    // again instead of passing for already requested.
    FInvalidated = QRect();
    TCanvas canvas(painter, QSize(Width(), Height()));
    FCanvas = &canvas;
    Paint();
    FCanvas = nullptr;

    std::vector<TGraphicControl*> controls = FControls.Meeting(region.boundingRect());
    // The bounding rectangle may span gaps in the region; children lying wholly in such gaps are
    // not painted.
    std::erase_if(controls, [&](TGraphicControl* c) {
        return !c->Visible() || !region.intersects(c->BoundsRect());
    });
    std::sort(controls.begin(), controls.end(),
              [](TGraphicControl* a, TGraphicControl* b) { return a->FZOrder < b->FZOrder; });
    for (TGraphicControl* control : controls) {
        painter.save();
        // The region is in the parent's pixels, so it is set before the translation. The child's
        // rectangle follows in its own pixels and can only narrow the clip.
        painter.setClipRegion(region);
        painter.translate(control->Left(), control->Top());
        painter.setClipRect(QRect(0, 0, control->Width(), control->Height()), Qt::IntersectClip);
        TCanvas controlCanvas(painter, QSize(control->Width(), control->Height()));
        control->FCanvas = &controlCanvas;
        control->Paint();
        control->FCanvas = nullptr;
        painter.restore();
    }
}

void TCustomControl::DispatchMouseDown(TMouseButton button, TShiftState shift, const QPoint& at) {
    // The child gets the point relative to its corner: a press at (35, 42) on a child at (30, 40)
    // arrives as (5, 2).
    if (TGraphicControl* control = ControlAtPos(at))
        control->MouseDown(button, shift, at.x() - control->Left(), at.y() - control->Top());
    else
        MouseDown(button, shift, at.x(), at.y());
}

// The handlers take the key by reference, but it is this call's copy, so a change they make ends
// here.
void TCustomControl::DispatchKey(bool down, Word key, TShiftState shift) {
    if (down)
        KeyDown(key, shift);
    else
        KeyUp(key, shift);
}
