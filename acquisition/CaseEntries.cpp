/*
 * Answers a plug-in's calls that reach the open case: making the root folder, fetching it and
 * asking for disk space. The entries find the model and the manager through the single
 * AcquisitionHandler and turn failures into return codes. The root has to be created before it can
 * be fetched or before a plug-in's internal information can be stored under it.
 */
#include "acquisition/CaseEntries.h"

#include "acquisition/AcquisitionHandler.h"
#include "acquisition/IAcquisitionManager.h"
#include "model/DatabaseModel.h"
#include "model/tree/FolderWrapper.h"
#include "platform/tracing/Tracer.h"
#include "platform/tracing/Tracing.h"
#include "pluginmanager/AnswerBuffer.h"
#include "pluginmanager/EntryGuard.h"

#include <QString>

#include <exception>
#include <stdexcept>

namespace Acquisition::CaseEntries {

using PluginManager::GuardEntry;

int32_t OnCreateRootNode(const char16_t* name, PluginManager::FolderCallbacks** outRoot)
{
    // The root entries answer 0 on success and 1 on failure.
    try {
        // Checked before the model is touched, so a call with nowhere to put the answer leaves no
        // root behind.
        if (!outRoot)
            throw std::runtime_error("No room for the root node");
        Model::DatabaseModel* model = AcquisitionHandler::Instance()->GetModel();
        if (model->GetRootNode())
            throw std::runtime_error("Root Node already exists.");
        // Only a bare pointer goes out, so the caller gets no ownership and must not free it.
        const auto root = model->CreateRootNode(PluginManager::TextFromEntry(name));
        *outRoot = root->GetCallbacks().get();
        return 0;
    } catch (const std::exception&) {
        Tracer::PrintError("<OnCreateRootNode> std::exception");
    } catch (...) {
        Tracer::PrintError("<OnCreateRootNode> Unhandled exception.");
    }
    return 1;
}

int32_t OnGetRootNode(PluginManager::FolderCallbacks** outRoot)
{
    return GuardEntry("<OnGetRootNode> Unhandled exception.", 1, [&] {
        const auto root = AcquisitionHandler::Instance()->GetModel()->GetRootNode();
        if (!root) {
            Tracer::PrintError("<OnGetRootNode> root node doen't created");
            return 1;
        }
        if (!outRoot)
            throw std::runtime_error("No room for the root node");
        *outRoot = root->GetCallbacks().get();
        return 0;
    });
}

int32_t OnCheckFreeSpace(int64_t requiredBytes)
{
    // A failed question answers "enough": the plug-in then meets the full disk when it writes.
    return GuardEntry("Error OnCheckFreeSpace failed", 1, [&] {
        TRACE_METHOD("Acquisition::AcquisitionHandler::OnCheckFreeSpace");
        const auto handler = AcquisitionHandler::Instance();
        // Starts at 1 because the manager writes only a shortage: with room it stays 1, without
        // room it becomes 0. Here 1 is the good answer, unlike in the root entries.
        int isEnoughSpace = 1;
        handler->GetManager()->OnCheckFreeSpace(requiredBytes, handler->GetModel()->GetDatabasePath(), &isEnoughSpace);
        return isEnoughSpace;
    });
}

} // namespace Acquisition::CaseEntries

namespace Acquisition {

void AcquisitionHandler::AddInternalInfo(int pluginId)
{
    Model::DatabaseModel* model = GetModel();
    const auto root = model->GetRootNode();
    // Without a root there is no ID to store the information under. The caller is not told; only
    // the log shows it.
    if (!root) {
        Tracer::PrintError("<AddInternalInfo> root node doen't created");
        return;
    }
    model->AddInternalInfo(static_cast<int>(root->GetID()), pluginId);
}

} // namespace Acquisition
