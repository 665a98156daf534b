#pragma once

#include "mvc/IMainWindowServices.h"

#include <QWidget>

// The main window as the controller sees it: a widget (the parent of its message boxes) whose services it
// reaches through the same pointer. Counts what the controller asks of it.
class FakeMainWindow : public QWidget, public ModelViewController::IMainWindowServices {
public:
    void ReleaseInstanceLocks() override { ++releases_; }

    int Releases() const { return releases_; }

private:
    int releases_ = 0;
};
