#pragma once

#include <QObject>
#include <QString>

#include <functional>
#include <memory>

class QCloseEvent;

// What the main window holds of the edition's controller: the object itself, which emits signalOnClose() when it
// wants the window closed, and the calls the window makes. The program's edition table fills it from the
// edition's controller class, tests from a fake, so the window needs no controller class to be built or tested.
struct ControllerHandle {
    std::shared_ptr<QObject> controller;
    // Accepts the event (the window closes) or ignores it (the window stays).
    std::function<void(QCloseEvent*)> CloseEvent;
    std::function<void(const QString&)> OpenCaseFile;
    std::function<void()> ScheduleUpdateQuestion;
    // Closes the open case without a question, once the program has been asked to quit.
    std::function<void()> CloseCaseAtQuit;
    // Makes the call, in the context object's thread, each time the controller wants the window closed.
    std::function<void(QObject* context, std::function<void()> call)> ConnectClose;
};
