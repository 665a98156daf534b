#include "acquisition/CaseEntries.h"

#include "acquisition/AcquisitionHandler.h"
#include "acquisition/IAcquisitionManager.h"
#include "model/DatabaseModel.h"
#include "platform/tracing/Tracer.h"
#include "platform/tracing/Tracing.h"
#include "pluginmanager/EntryGuard.h"

#include <QString>

namespace Acquisition::CaseEntries {

using PluginManager::GuardEntry;

int32_t OnCheckFreeSpace(int64_t requiredBytes)
{
    // A failed question answers "enough": the plug-in then meets the full disk when it writes.
    return GuardEntry("Error OnCheckFreeSpace failed", 1, [&] {
        TRACE_METHOD("Acquisition::AcquisitionHandler::OnCheckFreeSpace");
        const auto handler = AcquisitionHandler::Instance();
        // The examiner may be asked; what is written so far is committed first.
        handler->EndWrites();
        int isEnoughSpace = 1;
        handler->GetManager()->OnCheckFreeSpace(requiredBytes, handler->GetModel()->GetDatabasePath(), &isEnoughSpace);
        return isEnoughSpace;
    });
}

} // namespace Acquisition::CaseEntries
