#include "bench/StallProbe.h"
#include "bench/gui/Modes.h"
#include "mvc/MVC_Controller.h"
#include "platform/settings/Settings.h"
#include "pluginmanager/LoaderWrapper.h"
#include "tests/autodetect/Fakes.h"
#include "tests/mvc/support/FakeMainWindow.h"
#include "tests/mvc/support/ScriptedView.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>

#include <cstdio>
#include <memory>
#include <stdexcept>

// A stand-in acquisition of all data through the controller, from the examiner's start request to the sealed
// case: 100 grids of 2,000 rows, 2,000 pictures and 20 messages that wait for the examiner, answered by the
// scripted view. The GUI thread's longest stall over the whole run.
namespace GuiBench {

namespace {

    const int Grids = 100;
    const int RowsPerGrid = 2000;
    const int Pictures = 2000;
    const int Questions = 20;
    const int32_t IPhoneId = 37;

    // The iPhone stand-in's scenario: grids under its feature "Contacts", a waiting message after every fifth grid,
    // pictures under "Camera roll" (a feature its default scenario lacks would never be acquired).
    QString WriteScenario(const QString& folder)
    {
        QStringList rows;
        for (int row = 0; row < RowsPerGrid; ++row)
            rows.append(QStringLiteral(R"(["Contact %1", "+49170%2", %1])").arg(row).arg(row, 7, 10, QLatin1Char('0')));
        const QString grid
            = QStringLiteral(R"({ "step": "grid", "name": "Contacts %1", "columns": [ { "name": "Name", "type": "text" },
        { "name": "Number", "type": "text" }, { "name": "Index", "type": "int" } ], "rows": [ %2 ] })");
        const QString joinedRows = rows.join(',');
        QStringList contacts;
        for (int index = 0; index < Grids; ++index) {
            contacts.append(grid.arg(index).arg(joinedRows));
            if (index % (Grids / Questions) == Grids / Questions - 1)
                contacts.append(
                    QStringLiteral(R"({ "step": "message", "caption": "iPhone", "text": "Keep it connected %1.", "wait": true })")
                        .arg(index));
        }
        QStringList pictures;
        for (int index = 0; index < Pictures; ++index)
            pictures.append(QStringLiteral(R"({ "step": "binary", "name": "IMG_%1.PNG", "media": "png" })")
                                .arg(index, 4, 10, QLatin1Char('0')));
        const QString path = folder + QStringLiteral("/acquisition.json");
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly))
            throw std::runtime_error("cannot write the scenario");
        file.write(QStringLiteral(R"({ "pluginId": 37, "deviceName": "Acquisition bench", "features": [
        { "name": "Contacts", "contentType": 1, "steps": [ { "step": "folder", "name": "Contacts", "steps": [ %1 ] } ] },
        { "name": "Camera roll", "contentType": 16, "steps": [ { "step": "folder", "name": "Camera roll", "steps": [ %2 ] } ] } ] })")
                       .arg(contacts.join(','), pictures.join(','))
                       .toUtf8());
        return path;
    }

} // namespace

int RunAcquisition()
{
    QTemporaryDir folder;
    // The bench's settings and cases stay in its own folder.
    qputenv("XDG_CONFIG_HOME", folder.filePath(QStringLiteral("config")).toUtf8());
    const QString cases = folder.filePath(QStringLiteral("cases"));
    if (!QDir().mkpath(cases))
        throw std::runtime_error("cannot make the cases folder");
    Settings().SetCasesFolder(cases);
    const QString scenario = WriteScenario(folder.path());
    const QString plugins = QCoreApplication::applicationDirPath() + QStringLiteral("/plugins");
    if (Loader::Instance()->InitializeLoader(1, 0, 0, 1, plugins.toStdU16String().c_str(), 0) != 0)
        throw std::runtime_error("the plug-ins could not be loaded");

    Journal journal;
    ModelViewController::MVC_Controller::SetWatcherFactory(std::make_shared<FakeWatcherFactory>(journal));
    FakeMainWindow window;
    ScriptedView view;
    int questions = 0;
    QString outcome;
    QEventLoop loop;
    view.OnCall([&](const QString& line) {
        if (line.startsWith(QLatin1String("message ")))
            ++questions;
        if (line.startsWith(QLatin1String("slotAcquisitionFinished "))) {
            outcome = line;
            loop.quit();
        }
    });
    int succeeded = 1;
    {
        ModelViewController::MVC_Controller controller(nullptr, &window, &view);
        const std::u16string path = scenario.toStdU16String();
        emit view.signalDeviceSelected(Autodetect::DeviceInfo(path, u"Stand-in", IPhoneId,
            PluginManager::ConnectionInfo(PluginManager::ConnectionInfo::ByName, u"Stand-in", path)));

        StallProbe probe;
        QElapsedTimer elapsed;
        elapsed.start();
        probe.Reset();
        emit view.signalStartAcquisitionAllData();
        if (outcome.isEmpty())
            loop.exec();
        const auto stall = probe.LongestStall();
        const qint64 elapsedMs = elapsed.elapsed();
        // A successful run whose seal gave no reason, the outcome's last field.
        const bool sealed = outcome.endsWith(QLatin1Char('|'));
        succeeded = outcome.startsWith(QLatin1String("slotAcquisitionFinished 4|")) && sealed && questions == Questions ? 0 : 1;
        std::printf("grids=%d rows_per_grid=%d pictures=%d questions=%d outcome=\"%s\" elapsed_ms=%lld longest_stall_ms=%lld\n",
            Grids, RowsPerGrid, Pictures, questions, outcome.toUtf8().constData(), static_cast<long long>(elapsedMs),
            static_cast<long long>(stall.count()));
        std::printf("%s\n", StallResultLine("acquisition", stall).c_str());
    }
    ModelViewController::MVC_Controller::SetWatcherFactory(nullptr);
    return succeeded;
}

} // namespace GuiBench
