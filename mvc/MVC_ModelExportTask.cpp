/*
 * Exports the stored files of one category to a folder, announcing the count and each step through
 * that category's own signals. The loop ends with the list or once exportCancel_ is set.
 * StopExportTask sets that flag, waits for the running task and then resumes the loaders. The
 * resume is tied to an export number, so a late call for an earlier export cannot end a newer
 * one's pause.
 */
#include "mvc/MVC_Model.h"

#include "mvc/SafeFileName.h"
#include "platform/sync/WaitUntil.h"
#include "platform/tracing/Tracer.h"
#include "platform/tracing/Tracing.h"

#include <exception>

namespace ModelViewController {

void MVC_Model::RunExportTask(const QString& folder, const ExportCategory& category)
{
    TRACE_METHOD("ModelViewController::MVC_Model::RunExportTask");
    int count = 0;
    int written = 0;
    try {
        const QVector<QPair<uint32_t, uint32_t>> files = ReadCategoryItems(*database_, CategoryOf(category.bit));
        count = files.size();
        emit(this->*category.begin)(count);
        for (int index = 0; index < count && !exportCancel_; ++index) {
            emit(this->*category.progress)(index, count);
            const int fileId = static_cast<int>(files.at(index).first);
            const QString path = UniqueExportPath(folder, StoredFileName(fileId));
            const WriteResult result = WriteStoredFile(fileId, path, QIODevice::NewOnly, &exportCancel_);
            // A file that fails is logged and the loop goes on; a cancelled one is not logged as a
            // failure.
            if (result == WriteResult::Written)
                ++written;
            else if (result != WriteResult::Cancelled)
                Tracer::PrintError("The stored file %d was not exported to %s.", fileId, path.toUtf8().constData());
        }
    } catch (const std::exception& error) {
        Tracer::PrintError("The export of category %d failed: %s", category.bit, error.what());
    }
    // The case's read-only switch on closing needs every other attachment closed.
    database_->CloseThreadConnection();
    // With 10 files and 7 written the message names 3 of 10. If reading the list throws, count is
    // still 0 and only the log tells.
    if (!exportCancel_ && written < count) {
        emit signalShowMessage(tr("Model.Error.ErrorCopyingFile.Title", "View"),
            tr("Model.Error.ExportFilesNotWritten.Text").arg(count - written).arg(count), MessageIcon::Critical);
    }
}

void MVC_Model::StopExportTask()
{
    if (exportTask_.isRunning()) {
        exportCancel_ = true;
        Platform::WaitForFuture(exportTask_);
    }
    ResumeLoadersAfterExport(exportNumber_);
}

void MVC_Model::ResumeLoadersAfterExport(int exportNumber)
{
    if (exportNumber != exportNumber_ || !loadersPaused_)
        return;
    loadersPaused_ = false;
    ResumeLoaders();
}

} // namespace ModelViewController
