#include "forms.h"

#include "application.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QMainWindow>

// Watches a form's window for what the form's handlers answer: activation, closing, and with
// key preview every key released in the window, seen once, at the widget that had the focus,
// and no Escape pressed reaching the dialog's own cancel.
class TFormEvents : public QObject {
public:
    TFormEvents(TForm* form, QWidget* window) : QObject(window), FForm(form), FWindow(window) {}

    // Takes the children that exist at the time of the call; widgets added later get no filter
    // from it.
    void WatchChildren() {
        for (QWidget* child : FWindow->findChildren<QWidget*>())
            child->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == FWindow && event->type() == QEvent::WindowActivate)
            Application.Guard([&] { FForm->FormActivate(); });
        if (watched == FWindow && event->type() == QEvent::Close)
            Application.Guard([&] { FForm->FormClose(); });
        // A dialog cancels itself when Escape is pressed; one whose keys the form previews
        // closes only as the form's handlers say, which act when the key is released.
        if (watched == FWindow && event->type() == QEvent::KeyPress && FForm->FKeyPreview &&
            static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape &&
            qobject_cast<QDialog*>(FWindow))
            return true;
        if (event->type() == QEvent::KeyRelease && FForm->FKeyPreview &&
            !static_cast<QKeyEvent*>(event)->isAutoRepeat() && IsFirstReceiver(watched))
            Application.Guard([&] {
                auto* key = static_cast<QKeyEvent*>(event);
                Word code = KeyFromQt(key->key());
                FForm->FormKeyUp(code, ShiftFromQt(key->modifiers(), key->key()));
            });
        return QObject::eventFilter(watched, event);
    }

private:
    // Keys go to the focused control, or to the window's own one while the window is not yet
    // active (a dialog just shown), or to the window when it has none.
    bool IsFirstReceiver(QObject* watched) const {
        QWidget* focus = QApplication::focusWidget();
        if (!focus || !FWindow->isAncestorOf(focus))
            focus = FWindow->focusWidget();
        return focus ? watched == focus : watched == FWindow;
    }

    TForm* FForm;
    QWidget* FWindow;
};

TForm::TForm(TComponent* AOwner, QWidget* AWindow) : TWinControl(AOwner, AWindow) {
    FEvents = new TFormEvents(this, AWindow);
    AWindow->installEventFilter(FEvents);
}

TForm::~TForm() {
    DestroyComponents();
}

// Takes the nearest owner that has a window, and the active window when the chain gives none.
QWidget* TForm::WindowFor(TComponent* AOwner) {
    for (TComponent* c = AOwner; c; c = c->Owner())
        if (auto* control = dynamic_cast<TWinControl*>(c); control && control->Handle())
            return control->Handle()->window();
    return QApplication::activeWindow();
}

// FormCreate is virtual, so calling it from the TForm constructor would reach only the empty
// version here.
void TForm::Created() {
    BindModalButtons();
    FEvents->WatchChildren();
    Application.Guard([&] { FormCreate(); });
}

QString TForm::Caption() const {
    return Handle() ? Handle()->windowTitle() : QString();
}

void TForm::SetCaption(const QString& caption) {
    if (Handle())
        Handle()->setWindowTitle(caption);
}

void TForm::Show() {
    SetVisible(true);
}

void TForm::Close() {
    if (FModal)
        SetModalResult(mrCancel);
    else if (Handle())
        Handle()->close();
}

// Once the run is ending, no modal window opens: it would hold up the end for an answer no
// one is asked for any more.
int TForm::ShowModal() {
    auto* dialog = qobject_cast<QDialog*>(Handle());
    if (!dialog || Application.Terminated())
        return mrCancel;
    // Cleared first so that an earlier answer cannot leak into this run. If it is still mrNone
    // after exec, the window was closed without a result, which counts as Cancel.
    FModalResult = mrNone;
    FModal = true;
    dialog->exec();
    FModal = false;
    return FModalResult == mrNone ? mrCancel : FModalResult;
}

// During a modal run a value other than mrNone ends exec: a button with modalResult 6 leads to
// done(6), and ShowModal returns mrYes. Outside one the value is only stored.
void TForm::SetModalResult(int value) {
    FModalResult = value;
    if (FModal && value != mrNone)
        if (auto* dialog = qobject_cast<QDialog*>(Handle()))
            dialog->done(value);
}

void TForm::SetKeyPreview(bool value) {
    FKeyPreview = value;
}

QWidget* TForm::ClientWidget() const {
    if (auto* main = qobject_cast<QMainWindow*>(Handle()); main && main->centralWidget())
        return main->centralWidget();
    return Handle();
}

void TForm::InsertWinControl(TWinControl* AChild) {
    if (QWidget* client = ClientWidget(); client && AChild->Handle()) {
        // setParent hides the widget, so its visibility has to be set again afterwards.
        AChild->Handle()->setParent(client);
        AChild->Handle()->setVisible(AChild->Visible());
    }
}

void TForm::OnClick(QAction* item, std::function<void()> handler) {
    // With the window as context, Qt drops the connection when the window is destroyed.
    QObject::connect(item, &QAction::triggered, Handle(),
                     [handler = std::move(handler)] { Application.Guard(handler); });
}

void TForm::OnClick(QAbstractButton* button, std::function<void()> handler) {
    QObject::connect(button, &QAbstractButton::clicked, Handle(),
                     [handler = std::move(handler)] { Application.Guard(handler); });
}

// A button whose window description gives it a modal result closes the modal window with it.
void TForm::BindModalButtons() {
    for (QAbstractButton* button : Handle()->findChildren<QAbstractButton*>()) {
        const QVariant result = button->property("modalResult");
        if (result.isValid())
            OnClick(button, [this, value = result.toInt()] { SetModalResult(value); });
    }
}
