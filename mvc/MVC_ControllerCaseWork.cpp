#include "mvc/MVC_Controller.h"

#include "model/DatabaseModel.h"
#include "model/validate/CaseValidator.h"
#include "mvc/CaseWork.h"
#include "mvc/MVC_Model.h"
#include "mvc/SearchManager.h"
#include "platform/sync/WaitUntil.h"
#include "platform/tracing/Tracer.h"
#include "platform/tracing/Tracing.h"
#include "pluginmanager/ExportManager.h"

#include <QScopedValueRollback>

#include <exception>
#include <optional>

namespace ModelViewController {

namespace {

    // The search manager's modes.
    const int SearchForTerm = 0;
    const int SearchForWordList = 1;

} // namespace

SearchManager::StartOutcome MVC_Controller::StartSearch(int mode, const QString& text)
{
    model_->ClearSearchResults();
    Model::DatabaseModel* database = OpenDatabase();
    if (!database)
        return SearchManager::StartOutcome::Started;
    searchManager_->SetModel(database);
    searchManager_->SetSearchMode(mode);
    searchManager_->SetSearchText(text);
    return searchManager_->Start();
}

void MVC_Controller::slotOnStartSearch(const QString& text)
{
    TRACE_METHOD("ModelViewController::MVC_Controller::slotOnStartSearch");
    StartSearch(SearchForTerm, text);
}

void MVC_Controller::slotOnStartSearchWordList(const QString& wordListPath)
{
    TRACE_METHOD("ModelViewController::MVC_Controller::slotOnStartSearchWordList");
    const SearchManager::StartOutcome outcome = StartSearch(SearchForWordList, wordListPath);
    if (outcome == SearchManager::StartOutcome::Started)
        return;
    // The view's search ends as one that did not run; the examiner is told why first.
    const QString text = outcome == SearchManager::StartOutcome::WordListTooLarge
        ? tr("Controller.Search.WordListTooLarge.Text").arg(SearchManager::MaxWordListBytes / (1024 * 1024))
        : tr("Controller.Search.WordListError.Text");
    emit signalShowMessage(tr("Controller.Search.WordListError.Title"), text, MessageIcon::Warning);
    searchManager_->ReportAborted();
}

void MVC_Controller::slotOnStopSearch()
{
    TRACE_METHOD("ModelViewController::MVC_Controller::slotOnStopSearch");
    searchManager_->Stop();
}

void MVC_Controller::slotSearchCaseDamaged()
{
    // The case stays open and the hits found before the damage stay listed: validating the case tells the rest.
    emit signalShowMessage(
        tr("Controller.Search.CaseDamaged.Title"), tr("Controller.Search.CaseDamaged.Text"), MessageIcon::Warning);
}

void MVC_Controller::slotOnExport(const QString& path, bool openWhenDone)
{
    TRACE_METHOD("ModelViewController::MVC_Controller::slotOnExport");
    Model::DatabaseModel* database = OpenDatabase();
    const std::optional<bool> holdsData = database ? CaseHoldsData(*database) : std::optional<bool>(false);
    if (!holdsData) {
        emit signalShowExportError(tr("Export.Error.CaseNotRead"));
        return;
    }
    if (!*holdsData) {
        emit signalShowExportError(tr("Export.Error.NoDataToExport"));
        return;
    }
    exportManager_->SetModel(model_.get());
    exportManager_->SetExportPath(path, openWhenDone);
    exportManager_->start(QThread::InheritPriority);
}

bool MVC_Controller::CaseIsEmpty(Model::DatabaseModel& database)
{
    // This thread's first read of a case attaches it, which takes long on a big case, and waits for the case's lock
    // that a worker may hold: the read runs on a pool thread while this thread's events go on.
    const QScopedValueRollback<bool> busy(caseOperationRunning_, true);
    return RunCaseWork(database, [&database] { return database.IsEmpty(); });
}

std::optional<bool> MVC_Controller::CaseHoldsData(Model::DatabaseModel& database)
{
    try {
        return !CaseIsEmpty(database);
    } catch (const std::exception& error) {
        Tracer::PrintError("Whether the case holds data was not read: %s", error.what());
    } catch (...) {
        Tracer::PrintError("Whether the case holds data was not read: unknown exception.");
    }
    return std::nullopt;
}

void MVC_Controller::AbortExport()
{
    TRACE_METHOD("ModelViewController::MVC_Controller::AbortExport");
    // Without a running export there is nothing to abort, and the log does not claim it.
    if (!exportManager_ || !exportManager_->isRunning())
        return;
    Tracer::PrintLevel1("Aborting Export.");
    // Asked again until the thread has ended: the plug-in can only be told once the run has made its session. A
    // thread still running is never deleted, so the wait has no end of its own.
    ExportManager& exporter = *exportManager_;
    Platform::JoinThread(exporter, [&exporter] { exporter.Abort(); });
}

void MVC_Controller::slotOnValidate()
{
    Validator::CaseValidator& validator = *caseValidator_;
    // The seal computes the case's signature meanwhile, and the loader keeps one running signature for all.
    if (validator.isRunning() || RefusedWhileBusy("slotOnValidate"))
        return;
    Model::DatabaseModel* database = OpenDatabase();
    if (!database)
        return;
    validator.SetModel(database);
    validator.start(QThread::InheritPriority);
    emit signalOnValidateShowDialog();
}

} // namespace ModelViewController
