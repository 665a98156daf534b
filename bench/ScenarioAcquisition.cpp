/*
 * Makes a case from a scenario file in a fixed order: load the plug-ins, create and open the
 * database, acquire, seal if asked, close. Creating, acquiring and sealing are timed separately,
 * and loading the plug-ins is in none of the figures. The acquisition reports its end by a signal,
 * which a local event loop turns into a blocking wait.
 */
#include "bench/ScenarioAcquisition.h"

#include "acquisition/AcquisitionHandler.h"
#include "acquisition/AcquisitionManager.h"
#include "bench/BenchCase.h"
#include "model/DatabaseModel.h"
#include "pluginmanager/LoaderWrapper.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>

#include <stdexcept>

namespace Bench {

namespace {

    const int ProductId = 9;

} // namespace

AcquiredCase AcquireScenario(const QString& casePath, const QString& scenario, int32_t pluginId, bool seal)
{
    AcquiredCase figures;
    const QString plugins = QCoreApplication::applicationDirPath() + QStringLiteral("/plugins");
    if (Loader::Instance()->InitializeLoader(1, 0, 0, 1, plugins.toStdU16String().c_str(), 0) != 0)
        throw std::runtime_error("the plug-ins could not be loaded");
    Model::DatabaseModel database(nullptr);
    bool created = false;
    // Open runs only if Create succeeded, and the time covers both.
    figures.createSeconds
        = SecondsOf([&] { created = database.Create(casePath, ProductId) && database.Open(casePath, ProductId); });
    if (!created)
        throw std::runtime_error("the case could not be created");
    QElapsedTimer acquiring;
    {
        Acquisition::AcquisitionManager manager;
        bool completed = false;
        PluginManager::Status status;
        QEventLoop loop;
        // Connected before the start, so that a completion signalled during the start call is not
        // lost.
        QObject::connect(
            &manager, &Acquisition::AcquisitionManager::signalAcquisitionCompleted, &loop, [&](PluginManager::Status result) {
                status = result;
                completed = true;
                loop.quit();
            });
        acquiring.start();
        const std::u16string path = scenario.toStdU16String();
        manager.slotDeviceSelected(Autodetect::DeviceInfo(path, u"Stand-in", pluginId,
            PluginManager::ConnectionInfo(PluginManager::ConnectionInfo::ByName, u"Stand-in", path)));
        if (!manager.StartAcqusitionAllData(&database))
            throw std::runtime_error("the acquisition was refused");
        // A quit before exec would not end the later loop, so an acquisition that has already
        // completed must skip the wait.
        if (!completed)
            loop.exec();
        if (status.code != PluginManager::StatusCode::Successful)
            throw std::runtime_error("the acquisition failed: " + QString::fromStdU16String(status.GetError()).toStdString());
    }
    // Read after the block, so the time includes the manager's destruction.
    figures.acquireSeconds = acquiring.nsecsElapsed() / 1e9;
    // The handler is a singleton that outlives this function's database and manager, so it must
    // not keep pointers to them.
    Acquisition::AcquisitionHandler::Instance()->SetModel(nullptr);
    Acquisition::AcquisitionHandler::Instance()->SetManager(nullptr);
    QString unsealed;
    if (seal)
        figures.sealSeconds = SecondsOf([&] { unsealed = database.Seal(); });
    // Closed before the seal's result is checked, so the case is closed also when the seal failed.
    // The text is empty on success and when no seal was asked for.
    database.Close();
    if (!unsealed.isEmpty())
        throw std::runtime_error("the case could not be sealed: " + unsealed.toStdString());
    return figures;
}

} // namespace Bench
