#include "driver.h"

#include "credits.h"
#include "exgamefile.h"
#include "principal.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QMainWindow>
#include <QPointer>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <QTimer>

void KeyTo(QWidget* window, Qt::Key key) {
    QTest::keyClick(window->focusWidget() ? window->focusWidget() : window, key);
}

namespace {

void FailTheTest(const QString& message) {
    QTest::qFail(qPrintable(message), __FILE__, __LINE__);
}

TModalMissHandler ModalMissHandler = FailTheTest;

// The polling timers of the waits under way.
QList<QPointer<QTimer>> Waits;

void EndWait(QTimer* timer) {
    Waits.removeAll(timer);
    timer->stop();
    timer->deleteLater();
}

} // namespace

void WhenModal(std::function<void(QWidget*)> action, int deadlineMs) {
    auto* timer = new QTimer;
    timer->setInterval(5);
    Waits << timer;
    QElapsedTimer since;
    since.start();
    QObject::connect(timer, &QTimer::timeout, [timer, action, since, deadlineMs] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal || !modal->isVisible()) {
            if (since.elapsed() > deadlineMs) {
                EndWait(timer);
                ModalMissHandler(
                    QStringLiteral("no modal window came within %1 ms").arg(deadlineMs));
            }
            return;
        }
        EndWait(timer);
        action(modal);
    });
    timer->start();
}

bool StopWaitingForModal() {
    const bool waiting = !Waits.isEmpty();
    for (const QPointer<QTimer>& timer : QList(Waits))
        if (timer)
            EndWait(timer);
    Waits.clear();
    return waiting;
}

TModalMissHandler SetModalMissHandler(TModalMissHandler handler) {
    std::swap(ModalMissHandler, handler);
    return handler;
}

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
    // A window the test waited for and never saw fails it, and the wait goes with the test.
    if (StopWaitingForModal())
        QTest::qFail("a modal window the test waited for never came", __FILE__, __LINE__);
    FDriver.reset();
    FPauses.reset();
    FDir.reset();
}
