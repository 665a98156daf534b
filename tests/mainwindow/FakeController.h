#pragma once

#include "mainwindow/ControllerHandle.h"

#include <QObject>
#include <QStringList>

#include <functional>
#include <memory>

// The edition controller as the main window sees it: it accepts or refuses the close event as told and notes the
// calls it gets. (A scripted fake of the whole controller may take its place in the view's tests.)
class FakeController : public QObject {
    Q_OBJECT

public:
    explicit FakeController(std::function<void()> onRelease = {}) : onRelease_(std::move(onRelease)) {}
    ~FakeController() override;

    // The handle a test edition entry gives the window.
    static ControllerHandle Handle(std::shared_ptr<FakeController> controller);

    bool acceptClose = true;
    int closeEvents = 0;
    QStringList openedCases;
    int updateQuestions = 0;

signals:
    void signalOnClose();

private:
    std::function<void()> onRelease_;
};
