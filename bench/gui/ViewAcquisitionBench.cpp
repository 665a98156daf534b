/*
 * Measures how long input waits on the GUI thread while the main window's view takes a stream of
 * acquisition reports. The controller's signals first bring the view, in order, to a device picked
 * and a run started. A worker thread then emits the reports and waits after each emission until
 * the view's thread has caught up, so the queue stays short. The result is 0 only if the worker
 * finished and the status table has one row per feature.
 */
#include "bench/InputStallProbe.h"
#include "bench/StallProbe.h"
#include "bench/gui/Modes.h"
#include "controls/DevicesViewWidget.h"
#include "tests/mainwindow/ViewWindow.h"
#include "tests/mvc/support/ScriptWorker.h"
#include "ui_VelmoraKR.h"

#include <QElapsedTimer>
#include <QTableWidget>

#include <cstdio>

namespace GuiBench {

namespace {

    const int Features = 100;
    const int ProgressReports = 20000;
    const int ElapsedTicks = 1000;
    // Both quotients are whole, 20 reports a tick and 200 a feature. With a remainder the loop
    // would start one feature more than Features, and the row check at the end would fail.
    const int ReportsPerTick = ProgressReports / ElapsedTicks;
    const int ReportsPerFeature = ProgressReports / Features;
    // The content bits a plug-in reports, one after another.
    const int ContentBits[] = { 0x1, 0x2, 0x4, 0x8, 0x10, 0x20, 0x40, 0x80, 0x100, 0x200, 0x800 };

} // namespace

// A device is picked on the main window's view and a run reports from the fake controller's worker, each report
// once the view has handled the one before, while the acquisition panel is shown.
int RunViewAcquisition()
{
    ViewWindow window;
    window.Window().resize(1280, 800);
    window.Window().show();
    FakeAcquisitionManager& acquisition = window.Controller().acquisition;
    TestView& view = window.View();
    // The device has to appear before it can be selected below, as the selection takes the first
    // entry of the device list.
    emit window.Controller().devices.signalAppearedDevice(
        Autodetect::DeviceInfo(u"/dev/bench", u"Bench phone", 41, PluginManager::ConnectionInfo()));
    emit window.Controller().signalAcquisitionStarted();
    window.Form().widgetConnectedDevices->slotItemSelected(window.Form().widgetConnectedDevices->GetDevices().value(0));
    emit window.Controller().signalAcquisitionDataStarted();

    // Returns once the view has handled everything queued before.
    auto handled = [&view] {
        // The empty call is queued behind the events already posted to the view's thread, and the
        // caller blocks until it has run. Called from the view's own thread it would deadlock.
        QMetaObject::invokeMethod(
            &view, [] {}, Qt::BlockingQueuedConnection);
    };
    InputStallProbe probe;
    QElapsedTimer elapsed;
    elapsed.start();
    ScriptWorker worker;
    const bool finished = worker.OnWorker(
        [&] {
            for (int report = 0; report < ProgressReports; ++report) {
                if (report % ReportsPerFeature == 0) {
                    const int feature = report / ReportsPerFeature;
                    emit acquisition.signalFeatureFound(QStringLiteral("Feature %1").arg(feature));
                    handled();
                    // Features 9, 19 and so on up to 99 fail, ten of the hundred; the row check
                    // expects a row for these too.
                    if (feature % 10 == 9)
                        emit acquisition.signalFeatureFailed(feature);
                    else
                        emit acquisition.signalFeatureAcquired(feature);
                    handled();
                    emit acquisition.signalContentFeatureAcquired(ContentBits[feature % std::size(ContentBits)]);
                    handled();
                }
                // The percentage runs from 0 to 100 and starts again, and the text carries
                // characters that rich text would treat as markup.
                emit acquisition.signalOnProgress(report % 101, QStringLiteral("Reading <record> %1 & more").arg(report),
                    QStringLiteral("Topic %1").arg(report / ReportsPerFeature), QStringLiteral("Details %1").arg(report));
                handled();
                emit acquisition.signalOnTotalProgress(report * 100 / ProgressReports);
                handled();
                if (report % ReportsPerTick == 0) {
                    // The last tick comes at report 19980 and shows 999 seconds, 00:16:39; the
                    // completion below then gives 00:16:40.
                    emit acquisition.signalUpdateElapsedTimeAcquisition(QTime(0, 0).addSecs(report / ReportsPerTick));
                    handled();
                }
            }
            PluginManager::Status status;
            status.code = PluginManager::StatusCode::Successful;
            emit acquisition.signalAcquisitionCompleted(status, QString(), QString(), QString(), QStringLiteral("00:16:40"));
            handled();
        },
        3600 * 1000);
    const auto stall = probe.LongestStall();
    const int rows = window.Form().tableWidgetStatuses->rowCount();
    std::printf("features=%d progress_reports=%d elapsed_ticks=%d rows=%d elapsed_ms=%lld longest_stall_ms=%lld\n", Features,
        ProgressReports, ElapsedTicks, rows, static_cast<long long>(elapsed.elapsed()), static_cast<long long>(stall.count()));
    std::printf("%s\n", StallResultLine("view-acquisition", stall).c_str());
    return finished && rows == Features ? 0 : 1;
}

} // namespace GuiBench
