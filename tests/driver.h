#pragma once

// Driving the real windows from a test as a player would: keys at the focused control, and
// answers to the modal windows as they come up.

#include <QMessageBox>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class QAction;
class QMainWindow;
class QWidget;
class TExGameFile;
class TfrmPrincipal;

// A key pressed and released in a window, at its focused control.
void KeyTo(QWidget* window, Qt::Key key);

// Runs the action on the next modal window to come up, once it is shown.
void WhenModal(std::function<void(QWidget*)> action);

// Answers the next level choice with a number, or with Escape when the number is 0.
void ChooseLevel(int number, QString* caption = nullptr);

// What a message box showed.
struct TBoxSeen {
    QString Title, Text;
    QStringList Buttons;
    QString Default;
};

// Presses a button of the next message box (Escape: the key), keeping its texts.
void AnswerBox(QMessageBox::StandardButton answer, TBoxSeen* seen = nullptr);

// The real main window, shown and active.
class TMainWindowDriver {
public:
    TMainWindowDriver();
    ~TMainWindowDriver();

    TfrmPrincipal& Form() const { return *FForm; }
    QMainWindow* Window() const;
    TExGameFile* Game() const;
    QString Status() const;
    QAction* Item(const char* name) const;
    bool BoardFocused() const;

    // Keys go where the window's focus is; the offscreen platform does not give the
    // activation back to the window when a dialog closes, so the driver does.
    void Key(Qt::Key key) const;

private:
    std::unique_ptr<TfrmPrincipal> FForm;
};
