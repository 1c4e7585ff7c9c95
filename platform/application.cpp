#include "application.h"

#include "exceptions.h"
#include "scalefactor.h"

#include <QApplication>
#include <QMessageBox>
#include <QScopeGuard>
#include <QThread>

#include <stdexcept>

TApplication Application;

namespace {

// Drops the player's input to every window while it is installed on the application.
class TInputDropper : public QObject {
protected:
    bool eventFilter(QObject*, QEvent* event) override {
        switch (event->type()) {
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::ShortcutOverride:
        case QEvent::Shortcut:
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::Wheel:
        case QEvent::ContextMenu:
        case QEvent::TouchBegin:
        case QEvent::TouchUpdate:
        case QEvent::TouchEnd:
            return true;
        default:
            return false;
        }
    }
};

} // namespace

int TApplication::Run() {
    FRunning = true;
    const int result = QApplication::exec();
    FRunning = false;
    FTerminated = false;
    return result;
}

void TApplication::Terminate() {
    if (!FRunning)
        return;
    FTerminated = true;
    QCoreApplication::quit();
}

void TApplication::ProcessMessages() {
    QCoreApplication::processEvents(QEventLoop::AllEvents);
}

void TApplication::ProcessMessagesWithoutInput() {
    // Qt's own ExcludeUserInputEvents would keep a window manager's close request waiting too:
    // on X it counts as input.
    TInputDropper dropper;
    QCoreApplication::instance()->installEventFilter(&dropper);
    const auto remove =
        qScopeGuard([&] { QCoreApplication::instance()->removeEventFilter(&dropper); });
    QCoreApplication::processEvents(QEventLoop::AllEvents);
}

void TApplication::Sleep(int milliseconds) {
    if (FSleepHandler)
        FSleepHandler(milliseconds);
    else
        QThread::msleep(static_cast<unsigned long>(milliseconds));
}

TApplication::TSleepHandler TApplication::SetSleepHandler(TSleepHandler handler) {
    std::swap(FSleepHandler, handler);
    return handler;
}

TApplication::TExceptionHandler TApplication::SetExceptionHandler(TExceptionHandler handler) {
    std::swap(FExceptionHandler, handler);
    return handler;
}

void TApplication::ShowException(const std::exception& error) {
    const auto* platformError = dynamic_cast<const Exception*>(&error);
    const QString message =
        platformError ? platformError->Message() : QString::fromLocal8Bit(error.what());
    if (FExceptionHandler) {
        FExceptionHandler(message);
        return;
    }
    // A close request that came while the failed handler ran would be dropped behind the box,
    // as a window under a modal one refuses to close. What waits is handled first, as it would
    // have been had the handler succeeded, and once the run is ending no box comes up. The
    // player's keys and clicks among it are dropped, as the box would drop them: let in, they
    // moved a ball or opened the level choice before the failure was shown.
    ProcessMessagesWithoutInput();
    if (FTerminated)
        return;
    QMessageBox box(QMessageBox::Critical, QStringLiteral("Error"), message, QMessageBox::Ok,
                    QApplication::activeWindow());
    box.setTextFormat(Qt::PlainText); // a file name is shown as it is, never as markup
    FitTextToWholeScale(&box);
    box.exec();
}
