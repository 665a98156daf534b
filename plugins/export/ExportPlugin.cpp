/*
 * Export opens a workbook at the session's destination, writes the case information when there is
 * some, has CaseExporter go through the tree from the root folder, and closes the writer last. The
 * session supplies both the destination and the progress reports, through the host's export table.
 * Exceptions from these steps are not caught here and reach the caller.
 */
#include "plugins/export/ExportPlugin.h"

#include "plugins/export/CaseExporter.h"
#include "plugins/export/WorkbookWriter.h"

#include "pluginmanager/contract/PluginId.h"
#include "pluginmanager/contract/PluginInfo.h"

#include <QDir>

namespace WorkbookExport {

PluginManager::PluginInfo* ExportModule::GetPluginInfo(PluginManager::PluginInfo* info)
{
    info->SetId(PluginManager::PluginIdExport);
    info->SetName(u"Workbook export");
    info->SetVersion(1, 0);
    return info;
}

ExportSession::ExportSession(const int32_t hostVersion[HostVersionParts], const PluginManager::ExportCallbacks* table)
    : Session(hostVersion, new ExportModule, nullptr)
    , host_(table)
{
}

ExportSession::~ExportSession() = default;

QString ExportSession::GetDestination() const
{
    const PluginManager::ExportDestination::Destination destination = host_.GetDestination();
    QString name = QString::fromStdU16String(destination.baseName);
    // An empty suffix adds no dot: "case" with "xlsx" gives "case.xlsx", "case" alone stays
    // "case".
    if (!destination.suffix.empty())
        name += '.' + QString::fromStdU16String(destination.suffix);
    return QDir(QString::fromStdU16String(destination.folder)).filePath(name);
}

void ExportSession::ReportProgress(const QString& text)
{
    host_.ReportProgress(text.toStdU16String());
}

int32_t ExportPlugin::Initialize(PluginManager::ASession*)
{
    return 0;
}

int32_t ExportPlugin::Deinitialize(PluginManager::ASession*)
{
    return 0;
}

int32_t ExportPlugin::Export(
    PluginManager::ASession* session, PluginManager::FolderCallbacks* root, const char16_t* caseInformation)
{
    // A null session or one of another type gives null here, and the call answers 1 before a
    // writer exists.
    auto* exportSession = dynamic_cast<ExportSession*>(session);
    if (!exportSession || !root)
        return 1;
    WorkbookWriter writer(exportSession->GetDestination());
    if (caseInformation)
        writer.AddCaseInformation(CaseInformationLines(caseInformation));
    CaseExporter exporter(
        writer, [session] { session->CheckAbort(); },
        [exportSession](const QString& grid) { exportSession->ReportProgress(grid); });
    exporter.Export(root);
    // An exception from the exporter skips this step; the writer's destructor then frees the
    // workbook without saving it.
    writer.Close();
    return 0;
}

} // namespace WorkbookExport
