#include "mvc/MVC_Model.h"

#include "model/DatabaseModel.h"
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
    try {
        SendRootNodeInformation();
    } catch (const std::exception& error) {
        Tracer::PrintError("The device's properties were not read: %s", error.what());
    }
}

} // namespace ModelViewController
