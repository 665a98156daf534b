#include "widgets/DialogsManager.h"

#include "mvc/MVC_Constants.h"
#include "platform/io/PathJoin.h"
#include "platform/io/UserFolders.h"
#include "platform/tracing/Tracer.h"
#include "platform/tracing/Tracing.h"
#include "widgets/ModalSeam.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QListView>
#include <QPointer>
#include <QSplitter>
#include <QStandardPaths>

namespace ModelViewController {

namespace {

    const char* const BackupFolderUnderHome = "Application Data/Apple Computer/MobileSync/Backup";
    const char* const BackupFileFilter = "*.plist *.mbdb *.mbdx";

    QString Join(const QString& folder, const QString& name)
    {
        return QString::fromStdString(Platform::JoinPath(folder.toStdString(), name.toStdString()));
    }

    // The edition's folder in the Documents location, told by the product name.
    QString EditionFolderWord()
    {
        const QString product = QCoreApplication::applicationName();
        if (product.contains(QLatin1String("Quenfel"), Qt::CaseSensitive))
            return QStringLiteral("Quenfel");
        if (product.contains(QLatin1String("Phone"), Qt::CaseSensitive))
            return QStringLiteral("pTalvik");
        return QString();
    }

    // Qt sizes the sidebar by its first entry alone, which cuts longer folder names short; the widest shows whole.
    void WidenSidebarToItsEntries(QFileDialog& dialog)
    {
        auto* sidebar = dialog.findChild<QListView*>(QStringLiteral("sidebar"));
        auto* splitter = dialog.findChild<QSplitter*>(QStringLiteral("splitter"));
        if (!sidebar || !splitter)
            return;
        const int sidebarWidth = sidebar->sizeHintForColumn(0) + 2 * sidebar->frameWidth();
        splitter->setSizes({ sidebarWidth, qMax(dialog.width() - sidebarWidth, sidebarWidth) });
    }

} // namespace

DialogsManager::DialogsManager(QWidget* parent, int mode)
    : parentWidget(parent)
{
    TRACE_METHOD("ModelViewController::DialogsManager::DialogsManager");
    InitCasesFolder(mode);
    CreateFileDialog();
}

DialogsManager::~DialogsManager() = default;

void DialogsManager::InitCasesFolder(int mode)
{
    TRACE_METHOD("ModelViewController::DialogsManager::InitCasesFolder");
    if (settings.GetStoredCasesFolder().isEmpty()) {
        settings.SetCasesFolder(DefaultFolderOfMode(mode));
        settings.SetShowMessageOpenCase(false);
    }
    const QString folder = settings.GetCasesFolder();
    // The controller checks the folder again before it creates a case and tells the examiner then.
    if (!Platform::MakePrivateFolders(QFile::encodeName(QFileInfo(folder).absoluteFilePath()).toStdString()))
        Tracer::PrintError("The cases folder was not created: %s", folder.toUtf8().constData());
}

QString DialogsManager::DefaultFolderOfMode(int mode) const
{
    switch (mode) {
    case 1:
        return Join(QDir::homePath(), MVC_Constants::Instance()->CaseWord());
    case 2: {
        const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
        return Join(Join(documents, EditionFolderWord()), MVC_Constants::Instance()->CaseWord());
    }
    default:
        // The settings record makes the empty text its own default folder.
        return QString();
    }
}

void DialogsManager::CreateFileDialog()
{
    auto* dialog = new QFileDialog(parentWidget, Qt::WindowTitleHint | Qt::WindowSystemMenuHint);
    // The parent deletes the dialog when it goes first; the last holder then has nothing left to delete.
    fileDialog.reset(dialog, [guard = QPointer<QFileDialog>(dialog)](QFileDialog*) { delete guard.data(); });
    // A desktop's native dialog is no widget tree of ours: the modal seam cannot reach it, and it may ignore the
    // sidebar and the restored state.
    dialog->setOption(QFileDialog::DontUseNativeDialog, true);
    dialog->setSidebarUrls(Settings::GetSidebarUrls());
    WidenSidebarToItsEntries(*dialog);
    dialog->setViewMode(QFileDialog::List);
    // This filter alone lists nothing; each preparation's file mode adds files, folders and drives to it, so it
    // must come before any file mode, and is never set again.
    dialog->setFilter(QDir::Hidden | QDir::NoDotAndDotDot);
}

void DialogsManager::PrepareForFiles()
{
    // One by one: setting the options as a whole would drop the non-native one.
    fileDialog->setOption(QFileDialog::ShowDirsOnly, false);
    fileDialog->setOption(QFileDialog::DontResolveSymlinks, false);
}

std::shared_ptr<QFileDialog> DialogsManager::GetOpenCaseDialog()
{
    TRACE_METHOD("ModelViewController::DialogsManager::GetOpenCaseDialog");
    PrepareForFiles();
    fileDialog->setWindowTitle(tr("Model.OpenCaseDialog.Title", "Database"));
    const QByteArray state = settings.GetOpenDialogState();
    if (!state.isEmpty() && fileDialog->restoreState(state)) {
        const QString lastFolder = settings.GetLastOpenDir();
        if (!lastFolder.isEmpty())
            fileDialog->setDirectory(lastFolder);
    } else {
        fileDialog->setDirectory(settings.GetCasesFolder());
    }
    fileDialog->setFileMode(QFileDialog::ExistingFile);
    fileDialog->setNameFilter(MVC_Constants::Instance()->caseFileFilter);
    fileDialog->setAcceptMode(QFileDialog::AcceptOpen);
    return fileDialog;
}

std::shared_ptr<QFileDialog> DialogsManager::GetSaveDataDialog()
{
    TRACE_METHOD("ModelViewController::DialogsManager::GetSaveDataDialog");
    PrepareForFiles();
    fileDialog->setWindowTitle(tr("Model.SaveDataDialog.Title", "Database"));
    const QByteArray state = settings.GetSaveDialogState();
    if (!state.isEmpty())
        fileDialog->restoreState(state);
    const QString lastFolder = settings.GetLastSaveDir();
    fileDialog->setDirectory(lastFolder.isEmpty() ? settings.GetCasesFolder() : lastFolder);
    fileDialog->setFileMode(QFileDialog::AnyFile);
    fileDialog->setNameFilter(MVC_Constants::Instance()->caseFileFilter);
    fileDialog->setAcceptMode(QFileDialog::AcceptSave);
    return fileDialog;
}

std::shared_ptr<QFileDialog> DialogsManager::GetBrowseDirectoryDialog(const QString& startDir)
{
    TRACE_METHOD("ModelViewController::DialogsManager::GetBrowseDirectoryDialog");
    fileDialog->setWindowTitle(tr("Options.BrowseExistingDirectory.DialogTitle", "Options"));
    fileDialog->setDirectory(startDir);
    // The directory mode switches ShowDirsOnly off, so the options come after it.
    fileDialog->setFileMode(QFileDialog::Directory);
    fileDialog->setOptions(QFileDialog::ShowDirsOnly | QFileDialog::DontResolveSymlinks | QFileDialog::DontUseNativeDialog);
    return fileDialog;
}

QString DialogsManager::GetIPhoneBackupFile()
{
    TRACE_METHOD("ModelViewController::DialogsManager::GetIPhoneBackupFile");
    PrepareForFiles();
    fileDialog->setWindowTitle(tr("MVC_View_QFP.Open"));
    fileDialog->setDirectory(BackupStartFolder());
    fileDialog->setFileMode(QFileDialog::AnyFile);
    fileDialog->setNameFilter(QString::fromLatin1(BackupFileFilter));
    fileDialog->setAcceptMode(QFileDialog::AcceptOpen);
    if (RunModal(*fileDialog) != QDialog::Accepted)
        return QString();
    return fileDialog->selectedFiles().value(0);
}

QString DialogsManager::BackupStartFolder() const
{
    const QString backups = Join(QDir::homePath(), QString::fromLatin1(BackupFolderUnderHome));
    if (QFileInfo(backups).isDir())
        return backups;
    const QString previousFolder = lastBackupFile.isEmpty() ? QString() : QFileInfo(lastBackupFile).absolutePath();
    return previousFolder.isEmpty() ? QCoreApplication::applicationDirPath() : previousFolder;
}

Settings& DialogsManager::GetSettings()
{
    return settings;
}

} // namespace ModelViewController
