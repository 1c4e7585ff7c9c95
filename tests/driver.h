#pragma once

// Driving the real windows from a test as a player would: keys at the focused control, and
// answers to the modal windows as they come up.

#include "support.h"

#include <QByteArray>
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

// Runs the action on the next modal window to come up, once it is shown. Should none come
// within the deadline, the wait ends and the test fails (through the miss handler).
void WhenModal(std::function<void(QWidget*)> action, int deadlineMs = 10000);

// Ends every wait of WhenModal still under way, so that none answers a later window; says
// whether there was one.
bool StopWaitingForModal();

// What a wait whose window never came does: by default it fails the test running.
using TModalMissHandler = std::function<void(const QString& message)>;
TModalMissHandler SetModalMissHandler(TModalMissHandler handler);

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

// Level 1 of the window tests: its one ball is pushed right into its door.
inline const QByteArray OneMove = "W0W0W0W0W0\nW0B1  D1W0\nW0W0W0W0W0\n";

// What the tests of the whole window share: a fixture folder holding OneMove as level 1,
// counted pauses, the game's title, and the main window once StartWindow() is called. A
// suite derives from it, calls SetUpWindow() in init() and TearDownWindow() in cleanup().
class TWindowFixture {
protected:
    void SetUpWindow();
    void TearDownWindow();

    void StartWindow() { FDriver = std::make_unique<TMainWindowDriver>(); }
    QMainWindow* Window() const { return FDriver->Window(); }
    TExGameFile* Game() const { return FDriver->Game(); }
    QString Status() const { return FDriver->Status(); }
    QAction* Item(const char* name) const { return FDriver->Item(name); }
    bool BoardFocused() const { return FDriver->BoardFocused(); }
    void Key(Qt::Key key) { FDriver->Key(key); }
    QString PathOf(const char* name) const { return FDir->Path() + "/" + name; }

    std::unique_ptr<TFixtureDir> FDir;
    std::unique_ptr<TPauseCounter> FPauses;
    std::unique_ptr<TMainWindowDriver> FDriver;
};
