#include "bench/BigPhoneScenario.h"
#include "bench/InputStallProbe.h"
#include "bench/PaintWait.h"
#include "bench/StallProbe.h"
#include "bench/gui/ControllerRun.h"
#include "bench/gui/Modes.h"
#include "bench/gui/TablePage.h"
#include "mvc/MVC_Model.h"
#include "pluginmanager/contract/ContentCategories.h"
#include "widgets/CustomTableWidget.h"
#include "widgets/ModalSeam.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QMessageBox>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

// The controller's steps that wait on a case, each on the big phone's case that the controller has just acquired
// (the stand-in plug-in playing the phone at a fifth of its size: 40,000 messages, 1,000 pictures, 140 MB of
// recovered files), with the stall probe watching the GUI thread from the examiner's request to the step's end:
// the start of an acquisition (the new case made, on a phone a thousandth of that size), the first export and the
// first validation of the acquired case, its first table and its Save As to another file; and a whole acquisition of
// that phone, measured at its start and at its end alone, or over its big grid of messages to the end of its feature.
namespace GuiBench {

namespace {

    const double PhoneScale = 0.2;
    const double TinyPhoneScale = 0.001;

    struct StepOutcome {
        bool succeeded = false;
        std::vector<std::pair<std::string, std::string>> fields;
    };

    // Measures the step from its start to its end: the longest stall and the elapsed time, the step's own fields.
    int Measure(const char* mode, const std::function<StepOutcome()>& step)
    {
        InputStallProbe probe;
        QElapsedTimer elapsed;
        elapsed.start();
        probe.Reset();
        StepOutcome outcome = step();
        const auto stall = probe.LongestStall();
        outcome.fields.insert(outcome.fields.begin(), { "elapsed_ms", std::to_string(elapsed.elapsed()) });
        std::printf("longest_stall_ms=%lld succeeded=%d\n", static_cast<long long>(stall.count()), outcome.succeeded ? 1 : 0);
        std::printf("%s\n", StallResultLine(mode, stall, outcome.fields).c_str());
        return outcome.succeeded ? 0 : 1;
    }

    // The phone's case, acquired through the controller and sealed, open as the acquisition leaves it.
    void AcquirePhone(ControllerRun& run)
    {
        QElapsedTimer elapsed;
        elapsed.start();
        run.SelectDevice(Bench::BigPhoneScenario(PhoneScale));
        run.AcquireAllData();
        std::printf("acquired_ms=%lld\n", static_cast<long long>(elapsed.elapsed()));
    }

} // namespace

int RunAcquisitionStart()
{
    ControllerRun run;
    run.SelectDevice(Bench::BigPhoneScenario(TinyPhoneScale));
    int mark = 0;
    const int result = Measure("acquisition-start", [&run, &mark] {
        mark = run.Mark();
        emit run.View().signalStartAcquisitionAllData();
        const QString started
            = run.WaitForCall({ QStringLiteral("slotAcquisitionDataStarted"), QStringLiteral("slotAcquisitionFinished ") }, mark);
        return StepOutcome { started == QLatin1String("slotAcquisitionDataStarted"), {} };
    });
    // The run goes on to its end, unmeasured, so that the case closes as after any acquisition.
    const QString outcome = run.WaitForCall({ QStringLiteral("slotAcquisitionFinished ") }, mark);
    return result == 0 && outcome.startsWith(QLatin1String("slotAcquisitionFinished 4|")) ? 0 : 1;
}

int RunAcquisitionEnds()
{
    ControllerRun run;
    run.SelectDevice(Bench::BigPhoneScenario(PhoneScale));
    InputStallProbe probe;
    QElapsedTimer sinceLastFeature;
    // The end counts from the last feature's end: the run's own end, the summary, the seal and the contents read.
    run.OnCall([&probe, &sinceLastFeature](const QString& line) {
        if (line.startsWith(QLatin1String("slotNewFeatureAcquired ")) || line.startsWith(QLatin1String("slotFeatureFailed "))) {
            probe.Reset();
            sinceLastFeature.start();
        }
    });
    QElapsedTimer elapsed;
    elapsed.start();
    probe.Reset();
    const int mark = run.Mark();
    emit run.View().signalStartAcquisitionAllData();
    const QString started
        = run.WaitForCall({ QStringLiteral("slotAcquisitionDataStarted"), QStringLiteral("slotAcquisitionFinished ") }, mark);
    const auto startStall = probe.LongestStall();
    const QString outcome = run.WaitForCall({ QStringLiteral("slotAcquisitionFinished ") }, mark);
    const auto endStall = probe.LongestStall();
    const bool succeeded = started == QLatin1String("slotAcquisitionDataStarted")
        && outcome.startsWith(QLatin1String("slotAcquisitionFinished 4|")) && outcome.endsWith(QLatin1Char('|'));
    std::printf("start_stall_ms=%lld end_stall_ms=%lld succeeded=%d\n", static_cast<long long>(startStall.count()),
        static_cast<long long>(endStall.count()), succeeded ? 1 : 0);
    std::printf("%s\n",
        StallResultLine("acquisition-ends", std::max(startStall, endStall),
            { { "elapsed_ms", std::to_string(elapsed.elapsed()) }, { "end_ms", std::to_string(sinceLastFeature.elapsed()) } })
            .c_str());
    return succeeded ? 0 : 1;
}

int RunGridEnd()
{
    ControllerRun run;
    run.SelectDevice(Bench::BigPhoneScenario(PhoneScale));
    InputStallProbe probe;
    // The messages are the last grid of the phone's first feature: from their first rows handed over to that
    // feature's end, the rows, the grid's hash, its commit and what follows it until the view is told.
    const QString messagesProgress = QStringLiteral("|Messages: ");
    const QString featureEnd = QStringLiteral("slotNewFeatureAcquired 0");
    QElapsedTimer sinceGridStart;
    QElapsedTimer sinceLastProgress;
    qint64 gridMs = -1;
    qint64 gridEndMs = -1;
    std::chrono::milliseconds stall { -1 };
    run.OnCall([&](const QString& line) {
        if (line.startsWith(QLatin1String("slotOnProgress ")) && line.contains(messagesProgress)) {
            if (!sinceGridStart.isValid()) {
                probe.Reset();
                sinceGridStart.start();
            }
            sinceLastProgress.start();
        } else if (line == featureEnd && sinceGridStart.isValid() && stall.count() < 0) {
            stall = probe.LongestStall();
            gridMs = sinceGridStart.elapsed();
            gridEndMs = sinceLastProgress.elapsed();
        }
    });
    const int mark = run.Mark();
    emit run.View().signalStartAcquisitionAllData();
    const QString outcome = run.WaitForCall({ QStringLiteral("slotAcquisitionFinished ") }, mark);
    const bool succeeded
        = outcome.startsWith(QLatin1String("slotAcquisitionFinished 4|")) && outcome.endsWith(QLatin1Char('|')) && gridEndMs >= 0;
    std::printf("messages=%lld grid_ms=%lld grid_end_ms=%lld longest_stall_ms=%lld succeeded=%d\n",
        static_cast<long long>(Bench::BigPhoneAt(PhoneScale).messages), static_cast<long long>(gridMs),
        static_cast<long long>(gridEndMs), static_cast<long long>(stall.count()), succeeded ? 1 : 0);
    std::printf("%s\n", StallResultLine("grid-end", stall, { { "grid_end_ms", std::to_string(gridEndMs) } }).c_str());
    return succeeded ? 0 : 1;
}

int RunFirstTable()
{
    ControllerRun run;
    AcquirePhone(run);
    TablePage page;
    ModelViewController::MVC_Model& model = run.Model();
    const int messages = model.GetContentFeatures().indexOf(PluginManager::FeatureTypeMessages);
    std::shared_ptr<CustomTableWidget> table;
    const QObject context;
    QObject::connect(&model, &ModelViewController::MVC_Model::signalGridModelsChanged, &context,
        [&table](const QVector<ModelViewController::GridModel>& grids) {
            if (!grids.isEmpty())
                table = grids.first().table;
        });
    const int result = Measure("first-table", [&] {
        // The examiner picks the messages in the tree; the view puts the grid's table into its page.
        emit run.View().signalContentFeatureSelected(messages);
        if (!table)
            return StepOutcome { false, {} };
        page.Show(*table);
        Bench::WaitForPaint(*table->viewport());
        return StepOutcome { true, { { "rows", std::to_string(table->model()->rowCount()) } } };
    });
    // The case model lets its tables go; the page must not delete this one under it.
    if (table)
        table->setParent(nullptr);
    return result;
}

int RunFirstExport()
{
    ControllerRun run;
    AcquirePhone(run);
    const QString workbook = run.FilePath(QStringLiteral("phone.xlsx"));
    return Measure("first-export", [&run, &workbook] {
        const int mark = run.Mark();
        emit run.View().signalOnExport(workbook, false);
        const QString end = run.WaitForCall({ QStringLiteral("slotShowStatus"), QStringLiteral("slotShowExportError") }, mark);
        return StepOutcome { end == QLatin1String("slotShowStatus") && QFileInfo(workbook).size() > 0,
            { { "workbook_bytes", std::to_string(QFileInfo(workbook).size()) } } };
    });
}

int RunFirstValidation()
{
    ControllerRun run;
    AcquirePhone(run);
    return Measure("first-validation", [&run] {
        const int mark = run.Mark();
        emit run.View().signalOnValidate();
        const QString verdict = run.WaitForCall(
            { QStringLiteral("slotShowGoodValidateResult"), QStringLiteral("slotShowBadValidateResult") }, mark);
        return StepOutcome { verdict == QLatin1String("slotShowGoodValidateResult"), {} };
    });
}

int RunSaveAs()
{
    ControllerRun run;
    AcquirePhone(run);
    const QString target = run.FilePath(QStringLiteral("saved.kr"));
    // The examiner names the target in the save dialog and closes the box that ends the save: the one that tells
    // where the case now is, or the one that names a failure.
    QString ending;
    QEventLoop ended;
    const ScopedModalHandler examiner([&](QDialog& dialog) {
        if (auto* files = qobject_cast<QFileDialog*>(&dialog)) {
            files->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->setText(target);
            return int(QDialog::Accepted);
        }
        if (auto* box = qobject_cast<QMessageBox*>(&dialog))
            ending = box->text();
        ended.quit();
        return int(QMessageBox::Ok);
    });
    return Measure("save-as", [&] {
        const int mark = run.Mark();
        emit run.View().signalOnSaveAs();
        if (ending.isEmpty())
            ended.exec();
        const bool reopened = run.View().Calls().mid(mark).contains(QStringLiteral("slotRenameMainTitle ") + target);
        return StepOutcome { reopened && ending == QLatin1String("Model.SavedCase.OpenFromSavedLocation."),
            { { "case_bytes", std::to_string(QFileInfo(target).size()) } } };
    });
}

} // namespace GuiBench
