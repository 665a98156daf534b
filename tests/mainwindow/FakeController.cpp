/*
 * Builds a handle whose callbacks count or record their calls on the fake.
 */
#include "tests/mainwindow/FakeController.h"

#include <QCloseEvent>

FakeController::~FakeController()
{
    if (onRelease_)
        onRelease_();
}

ControllerHandle FakeController::Handle(std::shared_ptr<FakeController> controller)
{
    // Read before the move empties controller; the callbacks hold a plain pointer, and
    // handle.controller keeps the fake alive.
    FakeController* fake = controller.get();
    ControllerHandle handle;
    handle.controller = std::move(controller);
    handle.CloseEvent = [fake](QCloseEvent* event) {
        ++fake->closeEvents;
        event->setAccepted(fake->acceptClose);
    };
    handle.OpenCaseFile = [fake](const QString& path) { fake->openedCases << path; };
    handle.ScheduleUpdateQuestion = [fake] { ++fake->updateQuestions; };
    return handle;
}
