#pragma once

#include "controls.h"

#include <QString>

#include <functional>

class QAction;
class QAbstractButton;
class QDialog;
class TFormEvents;

// The results a modal window or a message box closes with.
constexpr int mrNone = 0;
constexpr int mrOk = 1;
constexpr int mrCancel = 2;
constexpr int mrYes = 6;
constexpr int mrNo = 7;

// A top-level window, built from its window description by the class that derives from it.
class TForm : public TWinControl {
public:
    // The window is a QMainWindow or a QDialog; the form owns it.
    TForm(TComponent* AOwner, QWidget* AWindow);
    // What the form owns goes before its window.
    ~TForm() override;

    // The window a form owned by AOwner belongs to, for placing it and for modality.
    static QWidget* WindowFor(TComponent* AOwner);

    QString Caption() const;
    void SetCaption(const QString& caption);

    void Show();
    void Close();

    // Shows the window and waits until it closes, then says how.
    int ShowModal();
    int ModalResult() const { return FModalResult; }
    void SetModalResult(int value);

    // The window sees key events before the focused control does.
    void SetKeyPreview(bool value);

    void InsertWinControl(TWinControl* AChild) override;

protected:
    // Runs FormCreate the way the window's creation does: what it raises is reported and the
    // window is created all the same. Called at the end of the derived constructor.
    void Created();
    virtual void FormCreate() {}
    virtual void FormActivate() {}
    // The window is closing: asked to by its close box, the window manager or Close.
    virtual void FormClose() {}
    virtual void FormKeyUp(Word&, TShiftState) {}

    // Where windowed children go: the central widget, unless the window has none.
    virtual QWidget* ClientWidget() const;

    // Connects a menu item or a button to its handler, with errors reported.
    void OnClick(QAction* item, std::function<void()> handler);
    void OnClick(QAbstractButton* button, std::function<void()> handler);

private:
    friend class TFormEvents;
    void BindModalButtons();

    TFormEvents* FEvents; // owned by the window
    int FModalResult = mrNone;
    bool FKeyPreview = false;
    bool FModal = false;
};
