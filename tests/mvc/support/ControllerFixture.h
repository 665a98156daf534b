#pragma once

#include "mvc/MVC_Controller.h"
#include "tests/acquisition/support/LoaderCaseFixture.h"
#include "tests/autodetect/Fakes.h"
#include "tests/mvc/support/FakeMainWindow.h"
#include "tests/mvc/support/ScriptedView.h"

#include <QStringList>

#include <memory>
#include <string>
#include <vector>

// The controller with what it owns open to the tests.
class ControllerProbe : public ModelViewController::MVC_Controller {
public:
    using MVC_Controller::acquisitionManager_;
    using MVC_Controller::caseOperationRunning_;
    using MVC_Controller::caseValidator_;
    using MVC_Controller::closeAgain_;
    using MVC_Controller::deviceManager_;
    using MVC_Controller::exportManager_;
    using MVC_Controller::model_;
    using MVC_Controller::MVC_Controller;
    using MVC_Controller::searchManager_;
    using MVC_Controller::updateDialog_;
    using MVC_Controller::view_;
};

// A controller over the scripted view and the fake main window, its device manager on fake watcher parts that
// report one phone, and the stand-in plug-ins of plugins/ beside the executable loaded as the program loads them.
class ControllerFixture : public LoaderCaseFixture {
protected:
    void SetUp() override;
    void TearDown() override;

    // What the view was told since the last call.
    QStringList NewCalls();
    // A device of the stand-in plug-in with that identifier: it plays the scenario file at the path, or its default
    // scenario when the path names no file.
    static Autodetect::DeviceInfo StandInDevice(int32_t pluginId, const QString& path = QStringLiteral("/dev/stand-in"));
    // The log's lines without their time and indentation.
    std::vector<std::string> LogMessages() const;
    // Whether the log holds the line, without its time and indentation.
    bool LogHasLine(const std::string& line) const;

    static const char* const PhonePath;

    Journal journal_;
    std::shared_ptr<FakeWatcherFactory> watchers_ = std::make_shared<FakeWatcherFactory>(journal_);
    std::unique_ptr<FakeMainWindow> window_;
    ScriptedView view_;
    std::unique_ptr<ControllerProbe> controller_;

private:
    int seenCalls_ = 0;
};
