#include "plugins/export/ExportPlugin.h"

#include "plugins/export/CaseExporter.h"
#include "plugins/export/WorkbookWriter.h"

#include "pluginmanager/contract/PluginId.h"
#include "pluginmanager/contract/PluginInfo.h"

#include <QDir>

#include <stdexcept>

namespace WorkbookExport {

PluginManager::PluginInfo* ExportModule::GetPluginInfo(PluginManager::PluginInfo* info)
{
    info->SetId(PluginManager::PluginIdExport);
    info->SetName(u"Workbook export");
    info->SetVersion(1, 0);
    return info;
}

ExportSession::ExportSession(const int32_t hostVersion[HostVersionParts], PluginManager::ExportCallbacks* table)
    : Session(hostVersion, new ExportModule)
    , table_(table)
{
}

ExportSession::~ExportSession() = default;

QString ExportSession::GetDestination() const
{
    char16_t folder[PluginManager::PathBufferSize] = {};
    char16_t baseName[PluginManager::PathBufferSize] = {};
    char16_t suffix[PluginManager::PathBufferSize] = {};
    if (!table_ || !table_->GetExportDestination || table_->GetExportDestination(folder, baseName, suffix) == 0)
        throw std::runtime_error("Can't get export destination");
    QString name = QString::fromUtf16(baseName);
    const QString extension = QString::fromUtf16(suffix);
    if (!extension.isEmpty())
        name += '.' + extension;
    return QDir(QString::fromUtf16(folder)).filePath(name);
}

void ExportSession::ReportProgress(const QString& text) const
{
    if (table_ && table_->OnExportProgress)
        table_->OnExportProgress(0, text.toStdU16String().c_str());
}

int32_t ExportPlugin::Initialize(PluginManager::ASession*)
{
    return 0;
}

int32_t ExportPlugin::Deinitialize(PluginManager::ASession*)
{
    return 0;
}

int32_t ExportPlugin::Export(PluginManager::ASession* session, PluginManager::FolderCallbacks* root, const char16_t* caseInformation)
{
    auto* exportSession = dynamic_cast<ExportSession*>(session);
    if (!exportSession || !root)
        return 1;
    WorkbookWriter writer(exportSession->GetDestination());
    if (caseInformation)
        writer.AddCaseInformation(CaseInformationLines(caseInformation));
    CaseExporter exporter(
        writer, [session] { session->CheckAbort(); }, [exportSession](const QString& grid) { exportSession->ReportProgress(grid); });
    exporter.Export(*root);
    writer.Close();
    return 0;
}

} // namespace WorkbookExport
