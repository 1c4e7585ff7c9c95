#pragma once

#include <QString>

#include <exception>
#include <functional>
#include <memory>
#include <stdexcept>

class QApplication;

// The one application object: its title, the event loop and its end, the event loop's pending
// events, the pause between the steps of a move, and the error box that reports whatever a
// handler raised.
class TApplication {
public:
    // Makes Qt's application object for the run; argc and argv must outlive it. Every scale
    // setting is held to its bounds first (scalefactor.h); a screen whose own DPI is beyond
    // them has the program start again, with that DPI ignored. Without a display to open, the
    // process ends with status 1 and one line on stderr naming the settings Qt read for it,
    // instead of Qt's abort. A window another program destroys (xdotool windowclose) closes
    // as its close box would close it: Qt would keep the widget, shown to no one.
    std::unique_ptr<QApplication> Initialize(int& argc, char** argv);

    const QString& Title() const { return FTitle; }
    void SetTitle(const QString& title) { FTitle = title; }

    // Runs the event loop until it is told to end, and gives the code it ended with.
    int Run();
    // Ends the run: the event loop stops as soon as the handlers under way have returned, and
    // those that wait in a loop of their own are to stop at once, seeing Terminated. Outside
    // Run there is nothing to end, and it does nothing.
    void Terminate();
    // Terminate was called and the run has not yet returned.
    bool Terminated() const { return FTerminated; }

    // Lets the platform handle every event waiting, painting included.
    void ProcessMessages();
    // Lets the platform handle every event waiting, a close request among them, but drops the
    // player's input (keys, clicks) as a window blocked by a dialog drops it.
    void ProcessMessagesWithoutInput();

    // Waits; tests replace the wait to count pauses or act in them.
    void Sleep(int milliseconds);
    using TSleepHandler = std::function<void(int milliseconds)>;
    TSleepHandler SetSleepHandler(TSleepHandler handler);

    // The default error report: a message box with the message and one OK button.
    void ShowException(const std::exception& error);
    using TExceptionHandler = std::function<void(const QString& message)>;
    TExceptionHandler SetExceptionHandler(TExceptionHandler handler);

    // Runs a handler the platform calls, so that nothing it raises crosses Qt's event loop.
    template <typename F> void Guard(F&& handler) noexcept {
        try {
            handler();
        } catch (const std::exception& error) {
            ShowException(error);
        } catch (...) {
            ShowException(std::runtime_error("Unknown error"));
        }
    }

private:
    QString FTitle;
    bool FRunning = false;
    bool FTerminated = false;
    TSleepHandler FSleepHandler;
    TExceptionHandler FExceptionHandler;
};

extern TApplication Application;
