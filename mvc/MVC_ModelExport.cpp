/*
 * Saves stored files of the case to folders the user picks, either one file under a chosen name or
 * a whole category. A single file is written directly within its slot. A category goes through
 * ExportAll, which checks the folder, pauses the loaders and starts a background task whose end is
 * reported back through a queued call. Both ways refuse network paths and let the user choose
 * again when a folder is read-only.
 */
#include "mvc/MVC_Model.h"

#include "model/stream/BinaryDataStream.h"
#include "model/tree/BinaryWrapper.h"
#include "mvc/SafeFileName.h"
#include "mvc/StoredFileFeatures.h"
#include "platform/io/FileIdentity.h"
#include "platform/io/PrivateFile.h"
#include "platform/settings/Settings.h"
#include "platform/tracing/Tracer.h"
#include "platform/tracing/Tracing.h"
#include "platform/utils/QtFiles.h"
#include "widgets/CustomMessageBox.h"
#include "widgets/FileDialogChoice.h"
#include "widgets/ModalSeam.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QtConcurrent/QtConcurrentRun>

#include <fcntl.h>
#include <unistd.h>

#include <exception>

namespace ModelViewController {

QString MVC_Model::StoredFileName(int fileId)
{
    Model::BinaryWrapper wrapper(database_.get());
    wrapper.SetID(static_cast<uint32_t>(fileId));
    return wrapper.GetName();
}

// Writes one stored file and reports how it ended. Unless the result is Written, no partial file
// is meant to stay behind; cancel may be null for a write that cannot be cancelled.
MVC_Model::WriteResult MVC_Model::WriteStoredFile(
    int fileId, const QString& path, QIODevice::OpenMode mode, const std::atomic_bool* cancel)
{
    // The item is evidence: its file is the user's alone before a byte is written.
    const int flags = O_WRONLY | ((mode & QIODevice::NewOnly) ? O_EXCL : 0) | ((mode & QIODevice::Truncate) ? O_TRUNC : 0);
    const int descriptor = Platform::OpenPrivateFile(QFile::encodeName(path).toStdString(), flags);
    if (descriptor < 0)
        return WriteResult::NotCreated;
    QFile file(path);
    // Unbuffered, so that a refused write shows at once.
    if (!file.open(descriptor, QIODevice::WriteOnly | QIODevice::Unbuffered, QFileDevice::AutoCloseHandle)) {
        ::close(descriptor);
        return WriteResult::NotCreated;
    }
    bool written = false;
    try {
        Model::BinaryDataStream stream(database_.get(), fileId, Model::BinaryDataStream::ReadMode);
        written = stream.WriteToDevice(&file, cancel);
    } catch (const std::exception& error) {
        Tracer::PrintError("The stored file %d could not be read: %s", fileId, error.what());
    }
    file.close();
    // Both conditions are needed: the stream must report that it wrote everything, and the file
    // must show no error once it is closed.
    if (written && file.error() == QFileDevice::NoError)
        return WriteResult::Written;
    // A partly written file would look like a complete export. By name: the file was opened through its descriptor.
    ::unlink(QFile::encodeName(path).constData());
    // Any incomplete write counts as cancelled if the flag is set by now, even when something else
    // stopped it.
    return cancel && *cancel ? WriteResult::Cancelled : WriteResult::Failed;
}

void MVC_Model::ShowCannotSaveMessage()
{
    QMessageBox box(QMessageBox::Critical, tr("Model.SavingDataDialog.Title", "2"), tr("Model.SavingDataDialog.Error.CanNotSave"),
        QMessageBox::Ok, mainWindow_);
    RunModal(box);
}

void MVC_Model::ShowOpenCaseItselfMessage()
{
    QMessageBox box(QMessageBox::Critical, tr("Model.SavingDataDialog.Title", "2"),
        tr("Model.SavingDataDialog.Error.OpenCaseItself"), QMessageBox::Ok, mainWindow_);
    RunModal(box);
}

// The comment is the disambiguation tr uses to tell apart translations of the same key; the
// callers pass "2" for a single file and "3" for a folder.
void MVC_Model::ShowInvalidPathMessage(const char* comment)
{
    QMessageBox box(QMessageBox::Critical, tr("Model.Error.InvalidPath.Title", comment),
        tr("Model.Error.InvalidPath.Text", comment), QMessageBox::Ok, mainWindow_);
    RunModal(box);
}

// Returns true if the user wants to pick another folder, which sends the calling loop back to its
// dialog.
bool MVC_Model::AskChooseAgainForReadOnlyFolder()
{
    return ShowMessage(QMessageBox::Question, tr("Model.Error.ExportToReadOnlyFolder.Title"),
               tr("Model.Error.ExportToReadOnlyFolder.Text"), QMessageBox::Yes | QMessageBox::No)
        == QMessageBox::Yes;
}

void MVC_Model::ShowCopyFailedMessage()
{
    ShowMessage(QMessageBox::Critical, tr("Model.Error.ErrorCopyingFile.Title", "View"),
        tr("Model.Error.ErrorCopyingMultimedia.Text", "View"));
}

void MVC_Model::slotExportGraphicItem(int fileId)
{
    TRACE_METHOD("ModelViewController::MVC_Model::slotExportGraphicItem");
    if (!database_)
        return;
    try {
        // The name comes from the case and may hold characters that do not suit a file name, so it
        // is made into a single name component before it is proposed or its suffix is used.
        const QString name = SafeFileNameComponent(StoredFileName(fileId));
        const QString suffix = QFileInfo(name).suffix();

        QFileDialog dialog(mainWindow_);
        // A desktop's native dialog is no widget of ours: the modal seam could not reach it.
        dialog.setOption(QFileDialog::DontUseNativeDialog, true);
        dialog.setWindowTitle(tr("Model.SaveGraphicsDilog.Title", "1"));
        dialog.setViewMode(QFileDialog::List);
        dialog.setFileMode(QFileDialog::AnyFile);
        dialog.setNameFilter(
            suffix.isEmpty() ? tr("Model.SaveGraphicsDilog.AnyFileFilter") : QStringLiteral("(*.") + suffix + QLatin1Char(')'));
        dialog.selectFile(name);
        dialog.setAcceptMode(QFileDialog::AcceptSave);

        for (;;) {
            // An empty path means that nothing was chosen and ends the export without a message.
            QString path = RunUntilChosen(dialog);
            if (path.isEmpty())
                return;
            if (IsNetworkPath(path)) {
                ShowInvalidPathMessage("2");
                return;
            }
            // The file's own name decides, not a dot in a folder's name.
            if (!QFileInfo(path).fileName().contains(QLatin1Char('.')))
                path += suffix.isEmpty() ? QStringLiteral(".bin") : QLatin1Char('.') + suffix;
            const QFileInfo target(path);
            // The open case under any of its names, the one it was moved to while open among them: the removal below
            // would take it.
            if (Platform::NameSameFile(path, database_->GetDatabasePath()) || database_->LifeCycle().IsCaseFileAt(path)) {
                ShowOpenCaseItselfMessage();
                return;
            }
            // exists() follows links and is false for one whose target is gone, hence the separate
            // test. Removing a link takes away the link itself, so the export does not write
            // through it into another file.
            if ((target.exists() || target.isSymLink()) && !QFile::remove(path)) {
                ShowCannotSaveMessage();
                return;
            }
            if (Utils::IsFolderWritable(path)) {
                if (WriteStoredFile(fileId, path, QIODevice::Truncate, nullptr) != WriteResult::Written)
                    ShowCopyFailedMessage();
                return;
            }
            if (!AskChooseAgainForReadOnlyFolder())
                return;
        }
    } catch (const std::exception& error) {
        Tracer::PrintError("Saving the stored file %d failed: %s", fileId, error.what());
    }
}

void MVC_Model::slotExportAllGraphics()
{
    TRACE_METHOD("ModelViewController::MVC_Model::slotExportAllGraphics");
    // The three category slots differ only in the feature bit and in the pair of signals that
    // report the beginning and the progress.
    ExportAll({ PicturesFeature, &MVC_Model::signalExportGraphicsBegin, &MVC_Model::signalExportGraphicsProgress });
}

void MVC_Model::slotExportAllMultimedias()
{
    TRACE_METHOD("ModelViewController::MVC_Model::slotExportAllMultimedias");
    ExportAll({ MultimediaFeature, &MVC_Model::signalExportMultimediasBegin, &MVC_Model::signalExportMultimediasProgress });
}

void MVC_Model::slotExportAllRecoveredData()
{
    TRACE_METHOD("ModelViewController::MVC_Model::slotExportAllRecoveredData");
    ExportAll(
        { RecoveredDataFeature, &MVC_Model::signalExportRecoveredDataBegin, &MVC_Model::signalExportRecoveredDataProgress });
}

void MVC_Model::ExportAll(const ExportCategory& category)
{
    if (!database_ || !database_->IsOpen())
        return;
    // There is one task, one cancel flag and one pause of the loaders, so a second export cannot
    // run beside the first.
    if (exportTask_.isRunning()) {
        Tracer::PrintError("An export is running; another one is refused.");
        return;
    }
    QFileDialog dialog(mainWindow_);
    dialog.setOption(QFileDialog::DontUseNativeDialog, true);
    dialog.setWindowTitle(tr("Model.SaveGraphicsDilog.Title", "2"));
    dialog.setDirectory(QCoreApplication::applicationDirPath());
    // The directory mode switches ShowDirsOnly off, so the options come after it.
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setViewMode(QFileDialog::List);
    dialog.setOption(QFileDialog::ShowDirsOnly, true);
    dialog.setOption(QFileDialog::DontResolveSymlinks, true);
    dialog.setSidebarUrls(Settings::GetSidebarUrls());

    for (;;) {
        const QString folder = RunUntilChosen(dialog);
        if (folder.isEmpty())
            return;
        if (IsNetworkPath(folder)) {
            ShowInvalidPathMessage("3");
            return;
        }
        if (Utils::IsFolderWritable(folder)) {
            // The loaders would compete with the export for the case; they wait until it has ended.
            // The task's report crosses to the view's thread queued, icon and all.
            qRegisterMetaType<MessageIcon>("ModelViewController::MessageIcon");
            // The loaders are paused and the flags reset before the task starts, since it may run
            // at once on its own thread. A cancel flag left set by an earlier export would
            // otherwise stop this one.
            PauseLoaders();
            loadersPaused_ = true;
            exportCancel_ = false;
            // The task keeps its own copy of the number, because exportNumber_ may have moved on
            // to a later export by the time the queued call is handled.
            const int number = ++exportNumber_;
            exportTask_ = QtConcurrent::run([this, folder, category, number] {
                RunExportTask(folder, category);
                // Queued, so that the loaders are resumed on this object's thread and not on the
                // pool thread that ran the export.
                QMetaObject::invokeMethod(
                    this, [this, number] { ResumeLoadersAfterExport(number); }, Qt::QueuedConnection);
            });
            return;
        }
        if (!AskChooseAgainForReadOnlyFolder())
            return;
    }
}

} // namespace ModelViewController
