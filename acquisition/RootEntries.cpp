/*
 * Gives plug-ins access to the root folder of the open case and stores a plug-in's internal
 * information under it. A case has one root: creating it again fails, and fetching it fails until
 * it exists. Both entries hand out the folder's callback table through an out pointer and report
 * the result as a number.
 */
#include "acquisition/AcquisitionHandler.h"
#include "acquisition/CaseEntries.h"
#include "model/DatabaseModel.h"
#include "model/tree/FolderWrapper.h"
#include "platform/tracing/Tracer.h"
#include "pluginmanager/AnswerBuffer.h"
#include "pluginmanager/EntryGuard.h"

#include <exception>
#include <stdexcept>

namespace Acquisition::CaseEntries {

using PluginManager::GuardEntry;

int32_t OnCreateRootNode(const char16_t* name, PluginManager::FolderCallbacks** outRoot)
{
    // The root entries answer 0 on success and 1 on failure.
    try {
        if (!outRoot)
            throw std::runtime_error("No room for the root node");
        Model::DatabaseModel* model = AcquisitionHandler::Instance()->GetModel();
        // A second request is refused instead of being given the existing root; a caller that
        // wants that one uses OnGetRootNode. On refusal outRoot is left unwritten.
        if (model->GetRootNode())
            throw std::runtime_error("Root Node already exists.");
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
        // A missing root is an expected answer, so it is logged and returned as 1 directly, while
        // a null outRoot is thrown to the guard. The root is tested first, so with both missing
        // the log names the root.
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

} // namespace Acquisition::CaseEntries

namespace Acquisition {

void AcquisitionHandler::AddInternalInfo(int pluginId)
{
    Model::DatabaseModel* model = GetModel();
    const auto root = model->GetRootNode();
    if (!root) {
        Tracer::PrintError("<AddInternalInfo> root node doen't created");
        return;
    }
    // The model takes the folder's ID as an int, hence the narrowing cast.
    model->AddInternalInfo(static_cast<int>(root->GetID()), pluginId);
}

} // namespace Acquisition
