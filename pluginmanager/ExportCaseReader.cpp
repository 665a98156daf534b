/*
 * Collects what one export reads of the open case: the root folder's callback table and, on
 * request, the case information copied into the plug-in's slot block. The bulk read is opened
 * first and its release action stored in the result at once, so each later return carries the
 * clean-up with it. The caller has to keep the result while the plug-in reads.
 */
#include "pluginmanager/ExportCaseReader.h"

#include "model/DatabaseModel.h"
#include "model/JoinedBulkRead.h"
#include "model/records/CaseInfo.h"
#include "model/tree/FolderWrapper.h"
#include "pluginmanager/ICaseModel.h"

namespace {

// The block's slots hold device information before company, the other way round from the record.
std::unique_ptr<PluginManager::CaseInformationBlock> BlockOf(const Model::CaseInfo& info)
{
    using Block = PluginManager::CaseInformationBlock;
    auto block = std::make_unique<Block>();
    // Holds pointers to the record's own strings, so no text is copied until Set receives its
    // UTF-16 form.
    const std::pair<Block::Slot, const QString*> fields[] = {
        { Block::CaseNumber, &info.caseNumber },
        { Block::EvidenceNumber, &info.evidenceNumber },
        { Block::DeviceInformation, &info.deviceInformation },
        { Block::Company, &info.company },
        { Block::Examiner, &info.examiner },
        { Block::Address1, &info.address1 },
        { Block::Address2, &info.address2 },
        { Block::City, &info.city },
        { Block::State, &info.state },
        { Block::Zip, &info.zip },
        { Block::Country, &info.country },
        { Block::Phone, &info.phone },
        { Block::Fax, &info.fax },
        { Block::Email, &info.email },
        { Block::ExaminerNotes, &info.examinerNotes },
    };
    for (const auto& [slot, text] : fields)
        block->Set(slot, text->toStdU16String());
    return block;
}

} // namespace

ExportManager::CaseContents ReadCaseForExport(ICaseModel* model, bool withInformation)
{
    ExportManager::CaseContents contents;
    Model::DatabaseModel* database = model ? model->GetDatabaseModel() : nullptr;
    if (!database)
        return contents;
    // The whole export reads in one transaction: each statement on its own would commit, and every commit costs
    // the engine a write to disk.
    auto joined = std::make_shared<Model::JoinedBulkRead>(*database);
    // Once this function returns, the action holds the last reference to joined, so its reset ends
    // the bulk read before the connection beneath it is closed.
    contents.release = std::make_unique<Utilities::Common::ScopedAction>([database, joined]() mutable {
        joined.reset();
        database->CloseThreadConnection();
    });
    const std::shared_ptr<Model::FolderWrapper> root = database->GetRootNode();
    // The result still carries the release action here; its null rootFolder makes the export fail.
    if (!root || !root->GetCallbacks())
        return contents;
    contents.rootFolder = root->GetCallbacks().get();
    if (withInformation)
        contents.information = BlockOf(database->GetCaseInfo());
    return contents;
}
