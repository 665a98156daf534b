// The entries of the export table. They run on the export thread while the plug-in exports, and reach
// the single export manager; no exception leaves them into the plug-in.

#include "pluginmanager/ExportDestination.h"
#include "pluginmanager/ExportManager.h"
#include "pluginmanager/contract/TextField.h"
#include "platform/tracing/Tracer.h"

#include <exception>

namespace {

// A cut path would name another place, so a part that does not fit the plug-in's buffer is refused.
bool Fits(const QString& text)
{
    return text.size() < PluginManager::PathBufferSize;
}

void Store(char16_t* out, const QString& text)
{
    PluginManager::StoreText(out, PluginManager::PathBufferSize, text.toStdU16String());
}

} // namespace

int32_t ExportManager::OnExportProgress(int32_t, const char16_t* text)
{
    try {
        emit Existing()->signalOnProgressExport(text ? QString::fromUtf16(text) : QString());
        return 1;
    } catch (const std::exception& error) {
        Tracer::PrintError("<OnExportProgress> %s", error.what());
    } catch (...) {
        Tracer::PrintError("<OnExportProgress> Unhandled exception.");
    }
    return 0;
}

int32_t ExportManager::Reserved4()
{
    return 1;
}

int32_t ExportManager::Reserved5()
{
    return 1;
}

int32_t ExportManager::GetExportDestination(char16_t* outFolder, char16_t* outBaseName, char16_t* outSuffix)
{
    try {
        const ExportDestination destination = ExportDestination::FromPath(Existing()->GetExportPath());
        if (!outFolder || !outBaseName || !outSuffix) {
            Tracer::PrintError("<GetExportDestination> A buffer is missing.");
            return 0;
        }
        if (!Fits(destination.folder) || !Fits(destination.baseName) || !Fits(destination.suffix)) {
            Tracer::PrintError("<GetExportDestination> The export path does not fit the plug-in's buffers.");
            return 0;
        }
        Store(outBaseName, destination.baseName);
        Store(outSuffix, destination.suffix);
        Store(outFolder, destination.folder);
        return 1;
    } catch (const std::exception& error) {
        Tracer::PrintError("<GetExportDestination> %s", error.what());
    } catch (...) {
        Tracer::PrintError("<GetExportDestination> Unhandled exception.");
    }
    return 0;
}
