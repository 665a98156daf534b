/*
 * Maps each option to one key of the default QSettings store through Read and Write, which open a
 * store object for each call. The getters of the two log flags and of the cases folder pass what
 * they read to their setters, so a read also refreshes the record's field and stores the value in
 * force; the getters of the other options only read. ChooseDefaultCasesFolder supplies the path
 * when no cases folder is given. The parent folder it tries first is process-wide state, which
 * ScopedDefaultCasesParent swaps and puts back.
 */
#include "platform/settings/Settings.h"

#include "platform/io/PathJoin.h"
#include "platform/io/UserFolders.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>
#include <QVariant>

namespace {

// These texts are the stored format: under a changed key, a value saved earlier reads as absent.
const char* const PluginLogsKey = "PLUGIN_LOGS";
const char* const SerialLogsKey = "SERIAL_LOGS";
const char* const CasesFolderKey = "CASES_FOLDER";
const char* const OpenDialogStateKey = "OPEN_DIALOG_STATE";
const char* const SaveDialogStateKey = "SAVE_DIALOG_STATE";
const char* const ShowMessageOpenCaseKey = "SHOW_MESSAGE_OPEN_CASE_STATE";
const char* const ShowNeedUpdateKey = "SHOW_NEED_UPDATE_STATE";
const char* const ShowMessageChangeCaseFolderKey = "SHOW_MESSAGE_CHANGE_CASE_FOLDER_STATE";
const char* const LastOpenDirKey = "LAST_OPEN_DIR";
const char* const LastSaveDirKey = "LAST_SAVE_DIR";

const char* const DefaultCasesFolderName = "Cases";

QVariant Read(const char* key, const QVariant& fallback)
{
    return QSettings().value(key, fallback);
}

// The store object writes the change through when it is dropped, and syncs the file to disk, which can take a second
// on a busy disk. A value the store already holds is not written again: reading a setting writes back what it read.
void Write(const char* key, const QVariant& value)
{
    QSettings store;
    if (store.contains(key) && store.value(key) == value)
        return;
    store.setValue(key, value);
}

// Empty: the executable's folder.
QString& DefaultCasesParentOverride()
{
    static QString folder;
    return folder;
}

// The program's folder in the user's documents, for an install that its user cannot write.
const char* const UsersProgramFolderName = "VelmoraKR";

QString UsersOwnCasesFolder()
{
    return QString::fromLatin1(UsersProgramFolderName) + '/' + DefaultCasesFolderName;
}

// Works out the path only; SetCasesFolder creates it. With no override and no writable place
// beside the executable, a documents folder /home/u/Documents gives
// /home/u/Documents/VelmoraKR/Cases.
QString ChooseDefaultCasesFolder()
{
    const QString& parentOverride = DefaultCasesParentOverride();
    if (!parentOverride.isEmpty())
        return QString::fromStdString(Platform::JoinPath(parentOverride.toStdString(), DefaultCasesFolderName));
    const std::string beside = Platform::WritableFolderBesideExecutable(DefaultCasesFolderName);
    if (!beside.empty())
        return QString::fromStdString(beside);
    QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // Qt answers with an empty text when it cannot determine the location, and a QDir made from
    // that would mean the current directory.
    if (documents.isEmpty())
        documents = QDir::homePath();
    return QDir(documents).filePath(UsersOwnCasesFolder());
}

} // namespace

Settings::Settings() = default;

bool Settings::GetPluginLogs()
{
    SetPluginLogs(Read(PluginLogsKey, true).toBool());
    return pluginLogs_;
}

void Settings::SetPluginLogs(bool enabled)
{
    pluginLogs_ = enabled;
    Write(PluginLogsKey, enabled);
}

bool Settings::GetSerialLogs()
{
    SetSerialLogs(Read(SerialLogsKey, true).toBool());
    return serialLogs_;
}

void Settings::SetSerialLogs(bool enabled)
{
    serialLogs_ = enabled;
    Write(SerialLogsKey, enabled);
}

QString Settings::GetCasesFolder()
{
    // An absent key reads as an empty text, which the setter replaces by the default, so a first
    // read can create a folder and store its path.
    SetCasesFolder(GetStoredCasesFolder());
    return casesFolder_;
}

QString Settings::GetStoredCasesFolder() const
{
    return Read(CasesFolderKey, QString()).toString();
}

void Settings::SetCasesFolder(const QString& folder)
{
    casesFolder_ = folder;
    // Only the default folder is created here; one named by the caller is stored as given, whether
    // it exists or not.
    if (casesFolder_.isEmpty()) {
        casesFolder_ = ChooseDefaultCasesFolder();
        Platform::MakePrivateFolders(QFile::encodeName(casesFolder_).toStdString());
    }
    Write(CasesFolderKey, casesFolder_);
}

QString Settings::DefaultCasesFolder()
{
    return ChooseDefaultCasesFolder();
}

QByteArray Settings::GetOpenDialogState() const
{
    return Read(OpenDialogStateKey, QByteArray()).toByteArray();
}

void Settings::SetOpenDialogState(const QByteArray& state)
{
    Write(OpenDialogStateKey, state);
}

QByteArray Settings::GetSaveDialogState() const
{
    return Read(SaveDialogStateKey, QByteArray()).toByteArray();
}

void Settings::SetSaveDialogState(const QByteArray& state)
{
    Write(SaveDialogStateKey, state);
}

bool Settings::GetShowMessageOpenCase() const
{
    return Read(ShowMessageOpenCaseKey, true).toBool();
}

void Settings::SetShowMessageOpenCase(bool show)
{
    Write(ShowMessageOpenCaseKey, show);
}

bool Settings::GetShowNeedUpdate() const
{
    return Read(ShowNeedUpdateKey, true).toBool();
}

void Settings::SetShowNeedUpdate(bool show)
{
    Write(ShowNeedUpdateKey, show);
}

bool Settings::GetShowMessageChangeCaseFolder() const
{
    return Read(ShowMessageChangeCaseFolderKey, true).toBool();
}

void Settings::SetShowMessageChangeCaseFolder(bool show)
{
    Write(ShowMessageChangeCaseFolderKey, show);
}

QString Settings::GetLastOpenDir() const
{
    // Empty until a folder has been stored.
    return Read(LastOpenDirKey, QString()).toString();
}

void Settings::SetLastOpenDir(const QString& folder)
{
    Write(LastOpenDirKey, folder);
}

QString Settings::GetLastSaveDir() const
{
    return Read(LastSaveDirKey, QString()).toString();
}

void Settings::SetLastSaveDir(const QString& folder)
{
    Write(LastSaveDirKey, folder);
}

QList<QUrl> Settings::GetSidebarUrls()
{
    QList<QUrl> urls;
    // A temporary record is enough, as the folder comes from the store; this call too may create
    // and store the default.
    urls << QUrl::fromLocalFile(Settings().GetCasesFolder());
    urls << QUrl::fromLocalFile(QStandardPaths::writableLocation(QStandardPaths::DesktopLocation));
    urls << QUrl::fromLocalFile(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation));
    // On Unix systems Qt lists the root directory alone.
    for (const QFileInfo& drive : QDir::drives())
        urls << QUrl::fromLocalFile(drive.absolutePath());
    return urls;
}

// Both old values are taken before the override changes, which is what lets scopes nest: with A
// set outside and B inside, the end of the inner scope brings A back. The key is read directly
// because GetCasesFolder would store a default in its place.
Settings::ScopedDefaultCasesParent::ScopedDefaultCasesParent(const QString& folder)
    : previous_(DefaultCasesParentOverride())
    , previousStored_(QSettings().value(CasesFolderKey))
{
    DefaultCasesParentOverride() = folder;
}

Settings::ScopedDefaultCasesParent::~ScopedDefaultCasesParent()
{
    DefaultCasesParentOverride() = previous_;
    // An invalid variant records that the key was absent when the scope began, so the key is
    // removed again, not written back with an empty value.
    if (previousStored_.isValid())
        Write(CasesFolderKey, previousStored_);
    else
        QSettings().remove(CasesFolderKey);
}
