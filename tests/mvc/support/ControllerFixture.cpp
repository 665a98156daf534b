#include "tests/mvc/support/ControllerFixture.h"

#include "acquisition/AcquisitionHandler.h"
#include "platform/tracing/Tracer.h"
#include "platform/utils/ModuleFolder.h"
#include "pluginmanager/LoaderWrapper.h"
#include "tests/mvc/support/GuiApplication.h"
#include "tests/support/LogReader.h"

#include <QCoreApplication>
#include <QThreadPool>

#include <algorithm>

const char* const ControllerFixture::PhonePath = "/DEV/PHONE";

void ControllerFixture::SetUp()
{
    GuiApplication();
    LoaderCaseFixture::SetUp();
    const QString plugins = QString::fromStdString(Utilities::Common::GetModuleFolder()) + QStringLiteral("/plugins");
    // A failure here returns with no window or controller made; TearDown still runs and copes with
    // the empty pointers.
    ASSERT_EQ(Loader::Instance()->InitializeLoader(1, 0, 0, 1, plugins.toStdU16String().c_str(), 0), 0);
    watchers_->presentUsbDevices = { MakeDevice(QString::fromLatin1(PhonePath).toStdU16String()) };
    ModelViewController::MVC_Controller::SetWatcherFactory(watchers_);
    window_ = std::make_unique<FakeMainWindow>();
    controller_ = std::make_unique<ControllerProbe>(nullptr, window_.get(), &view_);
}

void ControllerFixture::TearDown()
{
    // The controller holds a plain pointer to the window, so it goes first.
    controller_.reset();
    window_.reset();
    // The process-wide callback table forgets the case and the manager of the acquisitions run here.
    Acquisition::AcquisitionHandler::Instance()->SetModel(nullptr);
    Acquisition::AcquisitionHandler::Instance()->SetManager(nullptr);
    ModelViewController::MVC_Controller::SetWatcherFactory(nullptr);
    // Pool work and the grid tables' deferred deletion end here, not at the process's exit.
    QThreadPool::globalInstance()->waitForDone();
    // After the pool is done, so that deletions its work posted are carried out too.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    LoaderCaseFixture::TearDown();
}

QStringList ControllerFixture::NewCalls()
{
    const QStringList calls = view_.Calls();
    // With 3 calls seen and 5 noted, this gives the last two, and the next call starts after the
    // fifth.
    const QStringList fresh = calls.mid(seenCalls_);
    seenCalls_ = calls.size();
    return fresh;
}

std::vector<std::string> ControllerFixture::LogMessages() const
{
    return ReadLogMessages(Tracer::GetLogFilePath(logName_ + ".log"));
}

bool ControllerFixture::LogHasLine(const std::string& line) const
{
    const std::vector<std::string> log = LogMessages();
    // The whole line must match, not a part of it.
    return std::find(log.begin(), log.end(), line) != log.end();
}

Autodetect::DeviceInfo ControllerFixture::StandInDevice(int32_t pluginId, const QString& path)
{
    // The same path serves as the device's path and in its connection info.
    const std::u16string wide = path.toStdU16String();
    return Autodetect::DeviceInfo(
        wide, u"Stand-in", pluginId, PluginManager::ConnectionInfo(PluginManager::ConnectionInfo::ByName, u"Stand-in", wide));
}
