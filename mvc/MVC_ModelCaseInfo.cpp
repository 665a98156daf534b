/*
 * Moves the case information and the device's properties between the open case and the view. The
 * case information is read on request, kept in caseInfo_ and written back when the view reports a
 * change. The properties are read once they have been acquired: a work function collects them into
 * one result, and the signals are emitted after it has returned. Failures derived from
 * std::exception are traced and go no further.
 */
#include "mvc/MVC_Model.h"

#include "model/DatabaseModel.h"
#include "model/tree/FolderWrapper.h"
#include "mvc/CaseWork.h"
#include "platform/tracing/Tracer.h"
#include "platform/tracing/Tracing.h"

#include <exception>

namespace ModelViewController {

namespace {

    const char* const CaseInfoTable = "CASEINFO";

} // namespace

void MVC_Model::slotOnShowCaseInfo()
{
    TRACE_METHOD("ModelViewController::MVC_Model::slotOnShowCaseInfo");
    try {
        // An empty case is treated like no case at all: nothing is read and the view gets no
        // signal.
        if (!database_ || database_->IsEmpty())
            return;
        const QHash<QString, int> lengths = database_->GetColumnsLength(QLatin1String(CaseInfoTable));
        caseInfo_ = database_->GetCaseInfo();
        emit signalOnShowCaseInfo(caseInfo_, lengths);
    } catch (const std::exception& error) {
        Tracer::PrintError("The case information was not read: %s", error.what());
    }
}

void MVC_Model::slotCaseInfoChanged(Model::CaseInfo caseInfo)
{
    TRACE_METHOD("ModelViewController::MVC_Model::slotCaseInfoChanged");
    // The new values are kept even when no case is open or storing them fails.
    caseInfo_ = caseInfo;
    if (!database_)
        return;
    try {
        database_->SetCaseInfo(caseInfo_);
    } catch (const std::exception& error) {
        Tracer::PrintError("The case information was not stored: %s", error.what());
    }
}

void MVC_Model::slotPropertiesAcquired()
{
    TRACE_METHOD("ModelViewController::MVC_Model::slotPropertiesAcquired");
    if (!database_)
        return;
    // The acquisition thread waits for this slot; the reads go to a pool thread all the same, since this is
    // the GUI thread's first use of the new case.
    Model::DatabaseModel* database = database_.get();
    // Carries the results of both reads out of the work function, together with a failure of the
    // second, so that one failed read does not discard the other.
    struct RootReads {
        bool found = false;
        PluginManager::InternalInfo internalInfo;
        QList<QHash<QString, QString>> properties;
        std::exception_ptr propertiesFailure;
    };
    try {
        const RootReads reads = RunCaseWork(*database, [database] {
            RootReads result;
            const auto root = database->GetRootNode();
            if (!root)
                return result;
            const int rootId = static_cast<int>(root->GetID());
            result.found = true;
            result.internalInfo = database->GetInternalInfo(rootId);
            try {
                result.properties = database->GetProperties(rootId);
            } catch (...) {
                // Kept instead of thrown, because an exception leaving the function would lose the
                // internal information already read. It is rethrown below, after that information
                // has been announced.
                result.propertiesFailure = std::current_exception();
            }
            return result;
        });
        if (!reads.found)
            return;
        // The internal information reaches the view even when the properties cannot be read, as when a case opens.
        emit signalInternalInfoLoaded(reads.internalInfo);
        if (reads.propertiesFailure)
            std::rethrow_exception(reads.propertiesFailure);
        emit signalPropertiesLoaded(reads.properties);
    } catch (const std::exception& error) {
        Tracer::PrintError("The device's properties were not read: %s", error.what());
    }
}

} // namespace ModelViewController
