#include "application.h"

#include "exceptions.h"

#include <QApplication>
#include <QMessageBox>
#include <QThread>

#include <stdexcept>

TApplication Application;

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
    // have been had the handler succeeded, and once the run is ending no box comes up.
    ProcessMessages();
    if (FTerminated)
        return;
    QMessageBox box(QMessageBox::Critical, QStringLiteral("Error"), message, QMessageBox::Ok,
                    QApplication::activeWindow());
    box.setTextFormat(Qt::PlainText); // a file name is shown as it is, never as markup
    box.exec();
}
