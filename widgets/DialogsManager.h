#pragma once

#include "platform/settings/Settings.h"

#include <QObject>
#include <QString>

#include <memory>

class QFileDialog;
class QWidget;

namespace ModelViewController {

// The view's holder of the one file dialog that opening and saving cases, choosing folders and choosing an iPhone
// backup share, and of the options record that the controller reads and writes. It also chooses the default cases
// folder on the first run. The dialog is shared: a caller finishes with one prepared dialog before asking for the
// next. GUI thread only.
class DialogsManager : public QObject {
    Q_OBJECT

public:
    // Folder mode 0 (and any value but 1 and 2): the folder Cases beside the executable; 1: the home folder's
    // case-word folder; 2: the Documents folder's edition folder with the case-word folder in it.
    DialogsManager(QWidget* parent, int mode);
    ~DialogsManager() override;

    // On the first run stores the mode's default folder; in every case creates the cases folder when missing.
    void InitCasesFolder(int mode);

    // Each prepares the shared dialog and hands it out; the caller runs it and stores what it leaves behind.
    std::shared_ptr<QFileDialog> GetOpenCaseDialog();
    std::shared_ptr<QFileDialog> GetSaveDataDialog();
    std::shared_ptr<QFileDialog> GetBrowseDirectoryDialog(const QString& startDir);

    // Runs the dialog for an iPhone backup file: the chosen file, or an empty text when cancelled.
    QString GetIPhoneBackupFile();

    Settings& GetSettings();

private:
    void CreateFileDialog();
    // What every preparation but the folder chooser starts with.
    void PrepareForFiles();
    QString DefaultFolderOfMode(int mode) const;
    QString BackupStartFolder() const;

    Settings settings;
    std::shared_ptr<QFileDialog> fileDialog;
    QWidget* parentWidget;
    // Nothing fills it yet; the backup dialog falls back to its folder.
    QString lastBackupFile;
};

} // namespace ModelViewController
