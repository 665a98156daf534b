#pragma once

#include "mvc/IMainWindowServices.h"

#include <QCloseEvent>
#include <QWidget>

#include <functional>

// The main window as the controller sees it: a widget (the parent of its message boxes) whose services it
// reaches through the same pointer. Counts what the controller asks of it.
class FakeMainWindow : public QWidget, public ModelViewController::IMainWindowServices {
public:
    void ReleaseInstanceLocks() override { ++releases_; }

    int Releases() const { return releases_; }
    // The window's close events go there from now on, as the program's window hands them to its controller;
    // without it they stay accepted.
    void ForwardCloseEvents(std::function<void(QCloseEvent*)> closeEvent) { closeEvent_ = std::move(closeEvent); }

protected:
    void closeEvent(QCloseEvent* event) override
    {
        if (closeEvent_)
            closeEvent_(event);
    }

private:
    int releases_ = 0;
    std::function<void(QCloseEvent*)> closeEvent_;
};
