/*
 * Plays the real main window from a test: keys go to the focused control, and a polling timer
 * answers modal dialogs. An answer has to be armed before the step that opens its dialog, because
 * a modal dialog normally holds up its caller while its own event loop keeps the timer running.
 * The window fixture sets up the folder and the pause counter before a window is started, and
 * takes all three down in reverse.
 */
#include "driver.h"

#include "credits.h"
#include "exgamefile.h"
#include "principal.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMainWindow>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <QTimer>

void KeyTo(QWidget* window, Qt::Key key) {
    // With no focused child, the window itself gets the key.
    QTest::keyClick(window->focusWidget() ? window->focusWidget() : window, key);
}

void WhenModal(std::function<void(QWidget*)> action) {
    auto* timer = new QTimer;
    timer->setInterval(5);
    QObject::connect(timer, &QTimer::timeout, [timer, action] {
        QWidget* modal = QApplication::activeModalWidget();
        // A dialog that is active but not yet visible is passed over; the next tick, 5 ms later,
        // looks again.
        if (!modal || !modal->isVisible())
            return;
        // Stopped before the action, which may run an event loop of its own, so that no further
        // tick runs it twice. The timer's signal is still calling this lambda, hence deleteLater
        // instead of delete.
        timer->stop();
        timer->deleteLater();
        action(modal);
    });
    timer->start();
}

// The caption is written when the dialog comes up, after this call has returned, so the string
// must live until then.
void ChooseLevel(int number, QString* caption) {
    WhenModal([number, caption](QWidget* dialog) {
        if (caption)
            *caption = dialog->windowTitle();
        if (number == 0) {
            KeyTo(dialog, Qt::Key_Escape);
            return;
        }
        dialog->findChild<QSpinBox*>(QStringLiteral("edtNumFase"))->setValue(number);
        KeyTo(dialog, Qt::Key_Return);
    });
}

void AnswerBox(QMessageBox::StandardButton answer, TBoxSeen* seen) {
    WhenModal([answer, seen](QWidget* widget) {
        auto* box = qobject_cast<QMessageBox*>(widget);
        QVERIFY(box);
        if (seen) {
            // The texts are copied before the answer is given, as the box may be gone once it
            // closes.
            seen->Title = box->windowTitle();
            seen->Text = box->text();
            for (QAbstractButton* b : box->buttons())
                seen->Buttons << b->text();
            if (box->defaultButton())
                seen->Default = box->defaultButton()->text();
        }
        if (answer == QMessageBox::Escape)
            KeyTo(box, Qt::Key_Escape);
        else
            box->button(answer)->click();
    });
}

TMainWindowDriver::TMainWindowDriver() : FForm(std::make_unique<TfrmPrincipal>(nullptr)) {
    FForm->Show();
    if (!QTest::qWaitForWindowExposed(Window()))
        qWarning("the main window was not exposed");
    Window()->activateWindow();
    if (!QTest::qWaitForWindowActive(Window()))
        qWarning("the main window did not become active");
}

TMainWindowDriver::~TMainWindowDriver() = default;

QMainWindow* TMainWindowDriver::Window() const {
    return static_cast<QMainWindow*>(FForm->Handle());
}

TExGameFile* TMainWindowDriver::Game() const {
    return FForm->Game();
}

QString TMainWindowDriver::Status() const {
    return Window()->findChild<QLabel*>(QStringLiteral("Panel0"))->text();
}

QAction* TMainWindowDriver::Item(const char* name) const {
    return Window()->findChild<QAction*>(QString::fromLatin1(name));
}

bool TMainWindowDriver::BoardFocused() const {
    return Game() && Window()->focusWidget() == Game()->Handle();
}

void TMainWindowDriver::Key(Qt::Key key) const {
    Window()->activateWindow();
    QApplication::setActiveWindow(Window());
    KeyTo(Window(), key);
}

void TWindowFixture::SetUpWindow() {
    FDir = std::make_unique<TFixtureDir>();
    FDir->Write(QStringLiteral("Fase1.gme"), OneMove);
    FPauses = std::make_unique<TPauseCounter>();
    Application.SetTitle(QStringLiteral(K_TITLE));
}

void TWindowFixture::TearDownWindow() {
    // The window goes first, while the pause handler and the current folder it works with are
    // still in place.
    FDriver.reset();
    FPauses.reset();
    FDir.reset();
}
