/*
 * Connects the plain function pointers of the export table to one registered host object. The
 * entries receive no host argument, so they find it through an atomic pointer, and those that need
 * it run inside GuardEntry, which turns a missing host into a logged 0. SetExportHost therefore
 * has to come before the plug-in's first call.
 */
#include "pluginmanager/ExportCallbackTable.h"

#include "pluginmanager/AnswerBuffer.h"
#include "pluginmanager/EntryGuard.h"

#include <QDir>
#include <QFileInfo>

#include <atomic>
#include <stdexcept>

namespace PluginManager {

namespace {

    std::atomic<IExportHost*> exportHost { nullptr };

    IExportHost& Host()
    {
        IExportHost* host = exportHost.load();
        if (!host)
            throw std::runtime_error("[ExportCallbacks]: Export manager doesn't set!");
        return *host;
    }

    void WriteText(const QString& text, char16_t* out)
    {
        WriteAnswer(text, out, PathBufferSize);
    }

    int32_t OnExportProgress(int32_t, const char16_t* text)
    {
        return GuardEntry("<OnExportProgress> Unhandled exception.", 0, [&] {
            Host().OnExportProgress(TextFromEntry(text));
            return 1;
        });
    }

    int32_t AnswerOne()
    {
        return 1;
    }

    int32_t GetExportDestination(char16_t* outFolder, char16_t* outBaseName, char16_t* outSuffix)
    {
        return GuardEntry("<GetExportDestination> Unhandled exception.", 0, [&] {
            // The name is split at its first dot: /out/case.v2.xlsx gives base name case, suffix
            // v2.xlsx and folder /out. If a later write throws, the entry answers 0 although
            // earlier buffers are already filled.
            const QFileInfo destination(Host().GetExportPath());
            WriteText(destination.baseName(), outBaseName);
            WriteText(destination.completeSuffix(), outSuffix);
            WriteText(QDir::toNativeSeparators(destination.absolutePath()), outFolder);
            return 1;
        });
    }

} // namespace

IExportHost::~IExportHost() = default;

void SetExportHost(IExportHost* host)
{
    exportHost.store(host);
}

ExportCallbacks MakeExportCallbacks()
{
    ExportCallbacks table {};
    table.OnExportProgress = OnExportProgress;
    table.Reserved4 = AnswerOne;
    table.Reserved5 = AnswerOne;
    table.GetExportDestination = GetExportDestination;
    return table;
}

} // namespace PluginManager
