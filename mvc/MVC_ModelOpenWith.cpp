/*
 * Opens a stored file of the case in a desktop program, by way of a temporary copy.
 * slotOpenFileWith drives it: CopyToTemporaryFile writes the stored bytes out and returns the
 * path, empty on failure, and ChooseAndStart then shows the dialog and hands that path to the
 * chosen application or to the document opener. The copy has to be complete before the choice,
 * since the applications offered depend on the MIME type found for the file on disk.
 */
#include "mvc/MVC_Model.h"

#include "model/stream/BinaryDataStream.h"
#include "mvc/DesktopEntries.h"
#include "mvc/DesktopEntryLaunch.h"
#include "mvc/OpenWithDialog.h"
#include "mvc/SafeFileName.h"
#include "platform/tracing/Tracer.h"
#include "platform/tracing/Tracing.h"
#include "platform/win/Files.h"
#include "pluginmanager/DocumentOpener.h"
#include "widgets/ModalSeam.h"

#include <QDir>
#include <QFileInfo>
#include <QMimeDatabase>
#include <QTemporaryFile>

#include <exception>

namespace ModelViewController {

namespace {

    // What the temporary file's template adds to the name: "XXXXXX_" before it, and a dot when it has no suffix.
    int TemplateRoom(const QString& name)
    {
        // "a.jpg" needs 7 bytes, which leaves 248 of the 255 for the name; "README" needs 8, as it
        // becomes "XXXXXX_README.".
        return 7 + (QFileInfo(name).suffix().isEmpty() ? 1 : 0);
    }

    // Lets the examiner choose the program and starts it; whether a program started.
    bool ChooseAndStart(const QString& path, const QString& shownName, QWidget* parent, IDocumentOpener& opener)
    {
        const QString mimeType = QMimeDatabase().mimeTypeForFile(path).name();
        const QList<DesktopApplication> applications = ApplicationsForMimeType(mimeType);
        OpenWithDialog dialog(shownName, applications, parent);
        if (RunModal(dialog) != QDialog::Accepted)
            return false;
        const int chosen = dialog.ChosenIndex();
        if (chosen < 0)
            return false;
        // With three applications, rows 0 to 2 start one of them and row 3, the default entry,
        // goes to the opener.
        if (chosen < applications.size())
            return StartApplicationDetached(applications.at(chosen), path);
        return opener.Open(path);
    }

} // namespace

void MVC_Model::SetDocumentOpener(std::shared_ptr<IDocumentOpener> opener)
{
    documentOpener_ = std::move(opener);
}

QString MVC_Model::CopyToTemporaryFile(int fileId)
{
    const QString stored = StoredFileName(fileId);
    const QFileInfo name(SafeFileNameComponent(stored, TemplateRoom(stored)));
    const QString folder = QString::fromStdU16String(Platform::GetSystemTempPath());
    // Nothing is put between folder and name, so the folder must come with its closing separator.
    QTemporaryFile file(QDir::toNativeSeparators(
        folder + QStringLiteral("XXXXXX_") + name.completeBaseName() + QLatin1Char('.') + name.suffix()));
    if (!file.open())
        return QString();
    // The copy must outlive this object, so the failure path below has to remove it by hand.
    file.setAutoRemove(false);
    bool copied = false;
    try {
        Model::BinaryDataStream stream(database_.get(), fileId, Model::BinaryDataStream::ReadMode);
        // Flushed before it counts as copied, because another program reads the file from disk.
        copied = stream.WriteToDevice(&file) && file.flush();
    } catch (const std::exception& error) {
        Tracer::PrintError("The stored file %d could not be read: %s", fileId, error.what());
    }
    if (copied)
        return file.fileName();
    Tracer::PrintError("File hasn't been copied.");
    file.remove();
    ShowCopyFailedMessage();
    return QString();
}

void MVC_Model::slotOpenFileWith(int id)
{
    TRACE_METHOD("ModelViewController::MVC_Model::slotOpenFileWith");
    if (!database_)
        return;
    Tracer::PrintLevel1("File has been found");
    try {
        const QString path = CopyToTemporaryFile(id);
        if (path.isEmpty())
            return;
        Tracer::PrintLevel1("File has been copied.");
        // Recorded before the dialog runs, so the path is kept also when the choice is cancelled.
        temporaryFiles_.append(path);
        if (!documentOpener_)
            documentOpener_ = std::make_shared<DesktopDocumentOpener>();
        const bool started = ChooseAndStart(path, SafeFileNameComponent(StoredFileName(id)), mainWindow_, *documentOpener_);
        Tracer::PrintLevel1("Result Run: %d", started ? 1 : 0);
    } catch (const std::exception& error) {
        Tracer::PrintError("Opening the stored file %d failed: %s", id, error.what());
    }
}

} // namespace ModelViewController
