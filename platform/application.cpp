#include "application.h"

#include "exceptions.h"
#include "scalefactor.h"

#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QMessageBox>
#include <QScopeGuard>
#include <QThread>
#include <QWidget>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <unistd.h>
#include <utility>
#include <vector>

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

// What Qt says while the application object is made is held back: when it finds no display,
// one line of the program's own takes the place of its lines and its abort.
struct THeldMessage {
    QtMsgType Type;
    QByteArray File, Function, Category;
    int Line;
    QString Text;
};
QList<THeldMessage> HeldMessages;
QtMessageHandler QtMessages = nullptr;

void ReleaseHeldMessages() {
    qInstallMessageHandler(QtMessages);
    const QList<THeldMessage> held = std::exchange(HeldMessages, {});
    for (const THeldMessage& m : held) {
        const QMessageLogContext context(m.File.constData(), m.Line, m.Function.constData(),
                                         m.Category.constData());
        qt_message_output(m.Type, context, m.Text);
    }
}

// A setting as the line about the display names it.
QByteArray Setting(const char* name) {
    return qEnvironmentVariableIsSet(name) ? name + QByteArray("=") + ShownSetting(qgetenv(name))
                                           : name + QByteArray(" unset");
}

// The settings Qt read for a display: the platform asked for, if any, and the display of each
// platform it tried (on a Wayland session Wayland first, then X).
QByteArray DisplaySettings() {
    QList<QByteArray> platforms;
    QList<QByteArray> settings;
    if (qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) {
        settings << Setting("QT_QPA_PLATFORM");
        platforms = qgetenv("QT_QPA_PLATFORM").split(';');
    } else {
        if (qgetenv("XDG_SESSION_TYPE") == "wayland")
            platforms << "wayland";
        platforms << "xcb";
    }
    for (const QByteArray& platform : platforms) {
        const char* display = platform.startsWith("wayland") ? "WAYLAND_DISPLAY"
                              : platform == "xcb"            ? "DISPLAY"
                                                             : nullptr;
        if (display && !settings.contains(Setting(display)))
            settings << Setting(display);
    }
    return settings.join(", ");
}

void HoldMessage(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    if (type == QtFatalMsg && text.contains(QLatin1String("platform plugin"))) {
        std::fprintf(stderr, "K needs a graphical display; none could be opened with %s\n",
                     DisplaySettings().constData());
        std::fflush(stderr);
        std::_Exit(1);
    }
    HeldMessages << THeldMessage{type,         context.file, context.function, context.category,
                                 context.line, text};
    if (type == QtFatalMsg)
        ReleaseHeldMessages(); // Qt's own report, and its abort
}

// The X protocol's DestroyNotify: its code in the first byte (the top bit marks an event
// another client sent), the window destroyed in bytes 8 to 11.
constexpr uint8_t XDestroyNotify = 17;

class TLostWindowWatch : public QAbstractNativeEventFilter {
public:
    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) override {
        if (eventType != "xcb_generic_event_t")
            return false;
        const auto* event = static_cast<const uint8_t*>(message);
        if ((event[0] & 0x7f) != XDestroyNotify)
            return false;
        uint32_t window = 0;
        std::memcpy(&window, event + 8, sizeof window);
        // A window the program destroys itself has left its widget by now.
        QWidget* widget = QWidget::find(WId(window));
        if (widget && widget->isWindow())
            QMetaObject::invokeMethod(
                widget, [widget] { widget->close(); }, Qt::QueuedConnection);
        return false;
    }
};

TLostWindowWatch LostWindowWatch;

[[noreturn]] void StartAgain(const std::vector<char*>& arguments) {
    std::fflush(nullptr);
    ::execv("/proc/self/exe", arguments.data());
    std::fprintf(stderr, "K could not start again: %s\n", std::strerror(errno));
    std::_Exit(1);
}

} // namespace

std::unique_ptr<QApplication> TApplication::Initialize(int& argc, char** argv) {
    const std::vector<char*> arguments(argv, argv + argc + 1); // Qt takes out what it reads
    UseWholeScaleFactors();
    QtMessages = qInstallMessageHandler(HoldMessage);
    auto application = std::make_unique<QApplication>(argc, argv);
    ReleaseHeldMessages();
    switch (CheckScreenScale()) {
    case TScreenScale::WithinBounds:
        break;
    case TScreenScale::StartAgain:
        application.reset();
        StartAgain(arguments);
    case TScreenScale::Beyond:
        std::fflush(stderr);
        std::_Exit(1);
    }
    application->installNativeEventFilter(&LostWindowWatch);
    return application;
}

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
