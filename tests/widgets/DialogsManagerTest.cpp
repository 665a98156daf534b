/*
 * Checks which cases folder DialogsManager picks, stores and creates for a mode and edition, and
 * how it prepares its file dialogs for opening, saving, browsing and fetching a backup file. The
 * fixture puts process-wide state (application name, translator, shared constants, settings) into
 * a first-run condition before a manager is built, because the constructor already reads the
 * settings and makes the folder. Table tests repeat that reset for each row. Dialog tests then
 * read the state of the shared QFileDialog after a preparation call, or inspect the modal backup
 * dialog through a handler installed beforehand.
 */
#include "widgets/DialogsManager.h"

#include "mvc/MVC_Constants.h"
#include "resources/EditionResources.h"
#include "tests/support/ScopedUmask.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestLog.h"
#include "tests/support/WidgetTestSupport.h"
#include "tests/widgets/ModalAnswers.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QLineEdit>
#include <QListView>
#include <QPointer>
#include <QSettings>
#include <QStandardPaths>
#include <QTest>

#include <ostream>
#include <set>

using ModelViewController::DialogsManager;

// Paths in failure messages as text.
void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}

namespace {

// An edition as the program starts it: its translation file and its product name, which picks mode 2's folder.
struct EditionStart {
    const Resources::Edition& edition;
    // UTF-8, decoded in StartAs. It also decides which QSettings store is in use, since a
    // default-constructed QSettings is keyed by the application name.
    const char* applicationName;
};

const EditionStart BaseStart { Resources::EditionVKR, "VelmoraKR" };
const EditionStart QfpStart { Resources::EditionQFP, "Halvorn's Quenfel Vazud" };
const EditionStart KrboxStart { Resources::EditionKRBOX, "KR Box" };
const EditionStart TkStart { Resources::EditionTK, "Halvorn's Talvik Phone" };
// Same edition as QfpStart, so the same language, with only the case of one letter in the name
// changed. In mode 2 that moves the expected folder from Documents/Quenfel/Workspace to
// Documents/Workspace.
const EditionStart LowerCaseQfpStart { Resources::EditionQFP, "Halvorn's quenfel" };

// Compared for equality with the chooser's options, so an extra flag fails the test as much as a
// missing one.
const QFileDialog::Options FolderChooserOptions
    = QFileDialog::ShowDirsOnly | QFileDialog::DontResolveSymlinks | QFileDialog::DontUseNativeDialog;

QString Home()
{
    return QDir::homePath();
}

QString Documents()
{
    return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
}

QString BackupFolder()
{
    return Home() + "/Application Data/Apple Computer/MobileSync/Backup";
}

// Leaves an empty file and truncates one already there. QFile makes no folders, so the parent must
// exist. A failed assertion ends this helper but not the test that called it.
void MakeFile(const QString& path)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
}

// The names the dialog's list shows once its folder has been read (the file system model reads on a thread).
std::set<QString> ListedNames(QFileDialog& dialog)
{
    // "listView" is the object name Qt gives the list inside its own widget dialog, so this works
    // only with the non-native one. If the view is not found, the result is an empty set.
    auto* view = dialog.findChild<QListView*>(QStringLiteral("listView"));
    std::set<QString> names;
    if (!view)
        return names;
    // The root index stands for the folder on display. Counting rows below it keeps the rest of
    // the file system model out of the result.
    const QModelIndex root = view->rootIndex();
    for (int row = 0; row < view->model()->rowCount(root); ++row)
        names.insert(view->model()->index(row, 0, root).data().toString());
    return names;
}

// Polls for up to 5 seconds while events are processed, which the model needs to deliver what its
// thread has read. The sets must be equal, so an unwanted name fails the wait just as a missing
// one does.
bool WaitForListing(QFileDialog& dialog, const std::set<QString>& expected)
{
    return QTest::qWaitFor([&] { return ListedNames(dialog) == expected; }, 5000);
}

// Every test starts as a first run in the test main's temporary home, with the default Cases folder made in a
// folder of its own instead of beside the executable, which every test binary shares.
class DialogsManagerTest : public ::testing::Test {
protected:
    void SetUp() override { StartAs(BaseStart); }

    void TearDown() override
    {
        // Must come before the name is put back: afterwards QSettings() would open the original
        // application's store and leave the test's entries behind.
        QSettings().clear();
        QCoreApplication::setApplicationName(originalName_);
        ModelViewController::MVC_Constants::Destroy();
        RemoveMadeFolders();
    }

    void StartAs(const EditionStart& start)
    {
        // Settings are cleared twice because the name changes in between: here the store of the
        // previous name is emptied, at the end that of the new one. A leftover CASES_FOLDER would
        // make the next manager take the stored path instead of choosing a default.
        QSettings().clear();
        ASSERT_TRUE(InstallEditionTranslator(start.edition));
        // The shared constants are built in the language installed at their first use.
        ModelViewController::MVC_Constants::Destroy();
        QCoreApplication::setApplicationName(QString::fromUtf8(start.applicationName));
        QSettings().clear();
    }

    // What the modes make in the shared home.
    static void RemoveMadeFolders()
    {
        // Folders that do not exist are passed over without error. The default Cases folder is not
        // in this list, so a test that reuses it within its own loop has to remove it itself.
        for (const QString& folder : { Home() + "/Case", Home() + "/Workspace", Home() + "/Application Data",
                 Documents() + "/Quenfel", Documents() + "/pTalvik", Documents() + "/Case", Documents() + "/Workspace" })
            QDir(folder).removeRecursively();
    }

    // Only builds the path; the folder appears when a manager creates it.
    QString DefaultCases() const { return casesParent_.File(QStringLiteral("Cases")); }

    // Read while the fixture is constructed, before SetUp changes the name.
    const QString originalName_ = QCoreApplication::applicationName();
    // Declared before defaultParent_, which is initialised from its path. Destruction runs in
    // reverse, so the override ends before the folder it points to is gone.
    TempFolder casesParent_;
    Settings::ScopedDefaultCasesParent defaultParent_ { casesParent_.Path() };
    QWidget parent_;
};

TEST_F(DialogsManagerTest, FirstStartStoresAndMakesTheModesDefaultFolder)
{
    struct Row {
        const EditionStart& start;
        int mode;
        QString expected;
    };
    // Modes 0, 7 and -1 share one result: a number other than 1 or 2 falls back to the default
    // Cases folder. Mode 1 is the home folder plus the edition's word, "Case" or "Workspace". Mode
    // 2 is Documents, then the folder picked by the product name, then that word: QfpStart gives
    // Documents + "/Quenfel" + "/Workspace".
    const Row rows[] = {
        { BaseStart, 0, DefaultCases() },
        { BaseStart, 7, DefaultCases() },
        { BaseStart, -1, DefaultCases() },
        { KrboxStart, 0, DefaultCases() },
        { BaseStart, 1, Home() + "/Case" },
        { QfpStart, 1, Home() + "/Workspace" },
        { QfpStart, 2, Documents() + "/Quenfel/Workspace" },
        { TkStart, 2, Documents() + "/pTalvik/Workspace" },
        // Neither word in the product name: no edition folder; the word is looked for case-sensitively.
        { KrboxStart, 2, Documents() + "/Case" },
        { LowerCaseQfpStart, 2, Documents() + "/Workspace" },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.start.applicationName) + ", mode " + std::to_string(row.mode));
        StartAs(row.start);
        // Without this the isDir check below could pass on a folder left by an earlier row.
        ASSERT_FALSE(QFileInfo::exists(row.expected));

        DialogsManager manager(&parent_, row.mode);

        // Reads the raw key as well as the getter further down, which pins the stored key name and
        // not just the value the manager reports.
        EXPECT_EQ(QSettings().value("CASES_FOLDER").toString(), row.expected);
        EXPECT_TRUE(QFileInfo(row.expected).isDir());
        EXPECT_EQ(QSettings().value("SHOW_MESSAGE_OPEN_CASE_STATE"), QVariant(false));
        EXPECT_EQ(manager.GetSettings().GetCasesFolder(), row.expected);
        // Several rows expect the same default Cases folder, and RemoveMadeFolders does not cover
        // it. Left in place, it would trip the next row's precondition.
        QDir(row.expected).removeRecursively();
        RemoveMadeFolders();
    }
}

// Each edition's first start makes its cases folder and whatever is missing above it, each the user's alone whatever
// the umask: the evidence in it is no other user's to read. A folder that was there keeps its mode.
TEST_F(DialogsManagerTest, TheFoldersEachEditionMakesForItsCasesAreTheUsersAloneWhateverTheUmask)
{
    struct Row {
        const EditionStart& start;
        int mode;
        QString expected;
    };
    const Row rows[] = {
        { BaseStart, 0, DefaultCases() },
        { QfpStart, 2, Documents() + "/Quenfel/Workspace" },
        { KrboxStart, 0, DefaultCases() },
        { TkStart, 2, Documents() + "/pTalvik/Workspace" },
    };
    const std::string documents = QFile::encodeName(Documents()).toStdString();
    // Documents is made up front with mode 0755 to serve as the folder that was already there; the
    // loop checks that its mode survives.
    QDir().mkpath(Documents());
    ASSERT_EQ(::chmod(documents.c_str(), 0755), 0);
    for (const mode_t mask : TestedUmasks) {
        for (const Row& row : rows) {
            SCOPED_TRACE(testing::Message() << row.start.applicationName << ", umask 0" << std::oct << mask);
            StartAs(row.start);
            {
                // The umask is narrowed to the manager's lifetime, so the reset before and the
                // clean-up after run under the normal one.
                const ScopedUmask umask(mask);
                DialogsManager manager(&parent_, row.mode);
            }
            // Walks upwards from the cases folder to the first folder that existed before. For
            // QfpStart it checks Documents/Quenfel/Workspace, then Documents/Quenfel, and stops at
            // Documents; for the default folder it checks Cases alone. Both stop conditions are
            // needed because the rows start under different parents.
            for (QString folder = row.expected; folder != Documents() && folder != casesParent_.Path();
                 folder = QFileInfo(folder).path())
                EXPECT_EQ(PermissionsOf(QFile::encodeName(folder).toStdString()), 0700) << folder.toStdString();
            EXPECT_EQ(PermissionsOf(documents), 0755);
            // Existing folders keep their mode, so the next row or umask proves something only if
            // the folders have to be made afresh.
            QDir(row.expected).removeRecursively();
            RemoveMadeFolders();
        }
    }
}

TEST_F(DialogsManagerTest, LaterCallFindsTheStoredFolderAndOnlyMakesItWhenMissing)
{
    StartAs(QfpStart);
    DialogsManager manager(&parent_, 2);
    const QString workspace = Documents() + "/Quenfel/Workspace";
    ASSERT_EQ(manager.GetSettings().GetStoredCasesFolder(), workspace);
    // The examiner asked to see the open-case message again; a later call leaves that alone.
    manager.GetSettings().SetShowMessageOpenCase(true);

    // For this edition mode 1 would choose Workspace in the home folder. That this folder does not
    // appear shows that the stored path wins over the mode.
    manager.InitCasesFolder(1);
    EXPECT_EQ(manager.GetSettings().GetStoredCasesFolder(), workspace);
    EXPECT_FALSE(QFileInfo::exists(Home() + "/Workspace"));
    EXPECT_TRUE(manager.GetSettings().GetShowMessageOpenCase());

    // A stored folder that was deleted comes back at the next start, whatever the mode.
    ASSERT_TRUE(QDir(Documents() + "/Quenfel").removeRecursively());
    // Built without StartAs, so the stored path is still there. Mode 0 alone would lead to the
    // default Cases folder, which must stay absent.
    DialogsManager nextStart(&parent_, 0);
    EXPECT_TRUE(QFileInfo(workspace).isDir());
    EXPECT_EQ(nextStart.GetSettings().GetStoredCasesFolder(), workspace);
    EXPECT_FALSE(QFileInfo::exists(DefaultCases()));
}

TEST_F(DialogsManagerTest, FolderThatCannotBeMadeIsLogged)
{
    TempFolder folder;
    // A plain file where a parent folder is needed makes creation fail whatever rights the user
    // has, which a permission bit would not do for root.
    MakeFile(folder.File("plain"));
    const QString impossible = folder.File("plain/Cases");
    // Stored before the manager exists, so its constructor finds this path and does not choose a
    // default. The path stays in the settings although it could not be made.
    QSettings().setValue("CASES_FOLDER", impossible);
    const TestLog log("dialogs-manager");

    DialogsManager manager(&parent_, 0);

    EXPECT_FALSE(QFileInfo::exists(impossible));
    EXPECT_EQ(manager.GetSettings().GetCasesFolder(), impossible);
    EXPECT_EQ(log.CountLinesWith("The cases folder was not created: " + impossible.toStdString()), 1u);
}

TEST_F(DialogsManagerTest, SharedDialogIsMadeNonNativeWithTheSidebarListViewAndBareFilter)
{
    // The sidebar shows only folders that exist.
    ASSERT_TRUE(QDir().mkpath(QStandardPaths::writableLocation(QStandardPaths::DesktopLocation)));
    ASSERT_TRUE(QDir().mkpath(Documents()));
    DialogsManager manager(&parent_, 0);
    const std::shared_ptr<QFileDialog> dialog = manager.GetSaveDataDialog();

    // The dialog is a Qt child of the widget, but the manager is not. Deleting the widget
    // therefore takes the dialog and leaves the manager alive.
    EXPECT_EQ(dialog->parentWidget(), &parent_);
    EXPECT_EQ(manager.parent(), nullptr);
    EXPECT_EQ(dialog->windowFlags(), Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint);
    EXPECT_TRUE(dialog->testOption(QFileDialog::DontUseNativeDialog));
    EXPECT_EQ(dialog->sidebarUrls(), Settings::GetSidebarUrls());
    EXPECT_EQ(dialog->sidebarUrls().value(0).toLocalFile(), DefaultCases());
    EXPECT_EQ(dialog->viewMode(), QFileDialog::List);
    // The sidebar is as wide as its widest entry ("Documents"), not only as its first ("Cases").
    dialog->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog.get()));
    auto* sidebar = dialog->findChild<QListView*>(QStringLiteral("sidebar"));
    ASSERT_NE(sidebar, nullptr);
    // sizeHintForColumn gives the widest entry's hint, so a viewport at least that wide cuts no
    // entry off. It is measured after the window is exposed, when the layout has its real sizes.
    EXPECT_GE(sidebar->viewport()->width(), sidebar->sizeHintForColumn(0));
    dialog->hide();
    // Every preparation hands out the one dialog.
    EXPECT_EQ(manager.GetOpenCaseDialog(), dialog);
    EXPECT_EQ(manager.GetBrowseDirectoryDialog(Home()), dialog);
}

TEST_F(DialogsManagerTest, BareFilterComesBeforeTheFileModesThatMakeItList)
{
    DialogsManager manager(&parent_, 0);
    // Relies on the constructor having made the cases folder. The three entries are a file
    // matching *.kr, a file that does not match, and a folder, which the name filter leaves
    // visible.
    MakeFile(DefaultCases() + "/evidence.kr");
    MakeFile(DefaultCases() + "/notes.txt");
    ASSERT_TRUE(QDir().mkpath(DefaultCases() + "/older"));

    std::shared_ptr<QFileDialog> dialog = manager.GetOpenCaseDialog();
    // Hidden and NoDotAndDotDot by themselves select neither files nor folders. The listing below
    // shows that the file mode has added both kinds.
    EXPECT_TRUE(dialog->filter().testFlag(QDir::Hidden));
    EXPECT_TRUE(dialog->filter().testFlag(QDir::NoDotAndDotDot));
    EXPECT_TRUE(WaitForListing(*dialog, { "evidence.kr", "older" })) << ListedNames(*dialog).size() << " names listed";

    dialog = manager.GetBrowseDirectoryDialog(DefaultCases());
    EXPECT_TRUE(WaitForListing(*dialog, { "older" })) << ListedNames(*dialog).size() << " names listed";

    // The folder chooser's options must not leave the next dialog showing folders only.
    dialog = manager.GetOpenCaseDialog();
    EXPECT_TRUE(WaitForListing(*dialog, { "evidence.kr", "older" })) << ListedNames(*dialog).size() << " names listed";
}

TEST_F(DialogsManagerTest, FolderChooserHasExactlyItsOptionsAndTheNextPreparationDropsThem)
{
    DialogsManager manager(&parent_, 0);
    // Prepared first to leave the save accept mode and the case filter on the shared dialog, which
    // the chooser is then expected not to touch.
    const std::shared_ptr<QFileDialog> save = manager.GetSaveDataDialog();

    const std::shared_ptr<QFileDialog> chooser = manager.GetBrowseDirectoryDialog(Home());
    EXPECT_EQ(chooser->options(), FolderChooserOptions);
    EXPECT_EQ(chooser->fileMode(), QFileDialog::Directory);
    EXPECT_EQ(chooser->directory().absolutePath(), Home());
    // Name filter and accept mode stay as the dialog before left them.
    EXPECT_EQ(chooser->acceptMode(), QFileDialog::AcceptSave);
    EXPECT_EQ(chooser->nameFilters(), QStringList { "Korvath Case (*.kr)" });

    // Goes through the chooser before each preparation, so its two folder options are really set
    // when the preparation has to drop them.
    for (const auto& prepare : { &DialogsManager::GetOpenCaseDialog, &DialogsManager::GetSaveDataDialog }) {
        manager.GetBrowseDirectoryDialog(Home());
        const std::shared_ptr<QFileDialog> next = (manager.*prepare)();
        EXPECT_FALSE(next->testOption(QFileDialog::ShowDirsOnly));
        EXPECT_FALSE(next->testOption(QFileDialog::DontResolveSymlinks));
        EXPECT_TRUE(next->testOption(QFileDialog::DontUseNativeDialog));
    }
}

TEST_F(DialogsManagerTest, EveryEditionsPreparationsCarryTheirTitleModeFilterAndAcceptMode)
{
    struct Row {
        const EditionStart& start;
        const char* openTitle;
        const char* saveTitle;
        const char* caseFilter;
    };
    // The word in the open title and filter does not decide the save title: KrboxStart says "Case"
    // like BaseStart, yet expects "Saving data" instead of "Save As".
    const Row rows[] = {
        { BaseStart, "Open Case", "Save As", "Korvath Case (*.kr)" },
        { QfpStart, "Open Workspace", "Saving data", "Korvath Workspace (*.kr)" },
        { KrboxStart, "Open Case", "Saving data", "Korvath Case (*.kr)" },
        { TkStart, "Open Workspace", "Saving data", "Korvath Workspace (*.kr)" },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.start.applicationName);
        StartAs(row.start);
        DialogsManager manager(&parent_, 0);

        std::shared_ptr<QFileDialog> dialog = manager.GetOpenCaseDialog();
        EXPECT_EQ(dialog->windowTitle(), row.openTitle);
        EXPECT_EQ(dialog->fileMode(), QFileDialog::ExistingFile);
        EXPECT_EQ(dialog->nameFilters(), QStringList { row.caseFilter });
        EXPECT_EQ(dialog->acceptMode(), QFileDialog::AcceptOpen);

        dialog = manager.GetSaveDataDialog();
        EXPECT_EQ(dialog->windowTitle(), row.saveTitle);
        EXPECT_EQ(dialog->fileMode(), QFileDialog::AnyFile);
        EXPECT_EQ(dialog->nameFilters(), QStringList { row.caseFilter });
        EXPECT_EQ(dialog->acceptMode(), QFileDialog::AcceptSave);

        EXPECT_EQ(manager.GetBrowseDirectoryDialog(Home())->windowTitle(), "Browse");

        // Installed before the call below, since the modal dialog can be looked at only while that
        // call runs. The three backup patterns form one filter entry, so the expected list has a
        // single element.
        ScopedModalHandler look([](QDialog& shown) {
            auto& backup = static_cast<QFileDialog&>(shown);
            EXPECT_EQ(backup.windowTitle(), "Open");
            EXPECT_EQ(backup.fileMode(), QFileDialog::AnyFile);
            EXPECT_EQ(backup.nameFilters(), QStringList { "*.plist *.mbdb *.mbdx" });
            EXPECT_EQ(backup.acceptMode(), QFileDialog::AcceptOpen);
            EXPECT_EQ(backup.options(), QFileDialog::DontUseNativeDialog);
            return int(QDialog::Rejected);
        });
        manager.GetIPhoneBackupFile();
        ModelViewController::MVC_Constants::Destroy();
    }
}

// Three cases in order: without a saved state the cases folder is used, with a state the last
// folder wins, and with a state but an empty last folder the state's own folder remains.
TEST_F(DialogsManagerTest, OpenCaseDialogStartsWhereTheSavedStateAndLastFolderSay)
{
    TempFolder restored;
    TempFolder last;
    TempFolder elsewhere;
    DialogsManager manager(&parent_, 0);
    Settings& settings = manager.GetSettings();
    std::shared_ptr<QFileDialog> dialog = manager.GetOpenCaseDialog();

    // No state saved: the cases folder, whatever the last folder says.
    settings.SetLastOpenDir(last.Path());
    // Moves the shared dialog away first. Otherwise a folder left from the previous step could
    // pass for one the preparation had set.
    dialog->setDirectory(elsewhere.Path());
    EXPECT_EQ(manager.GetOpenCaseDialog()->directory().absolutePath(), DefaultCases());

    dialog->setDirectory(restored.Path());
    // saveState records the folder the dialog is in now, so the directory has to be set to the
    // restored folder before this.
    settings.SetOpenDialogState(dialog->saveState());
    dialog->setDirectory(elsewhere.Path());
    EXPECT_EQ(manager.GetOpenCaseDialog()->directory().absolutePath(), last.Path());

    // Qt restores the process's last visited folder when it has one; forgetting it lets the state's own folder
    // show, so that what the manager keeps is told apart from what it could have set.
    settings.SetLastOpenDir(QString());
    dialog->setDirectory(QString());
    EXPECT_EQ(manager.GetOpenCaseDialog()->directory().absolutePath(), restored.Path());
}

TEST_F(DialogsManagerTest, SaveDialogStartsInTheLastSaveFolderElseTheCasesFolder)
{
    TempFolder restored;
    TempFolder last;
    TempFolder elsewhere;
    DialogsManager manager(&parent_, 0);
    Settings& settings = manager.GetSettings();
    std::shared_ptr<QFileDialog> dialog = manager.GetSaveDataDialog();
    dialog->setDirectory(restored.Path());
    dialog->setViewMode(QFileDialog::Detail);
    settings.SetSaveDialogState(dialog->saveState());
    // Back to List after saving the state in Detail, so a Detail view later can have come only
    // from restoring that state.
    dialog->setViewMode(QFileDialog::List);

    settings.SetLastSaveDir(last.Path());
    dialog->setDirectory(elsewhere.Path());
    EXPECT_EQ(manager.GetSaveDataDialog()->directory().absolutePath(), last.Path());
    // The state was restored first: the examiner's view mode is back.
    EXPECT_EQ(dialog->viewMode(), QFileDialog::Detail);

    settings.SetLastSaveDir(QString());
    dialog->setDirectory(elsewhere.Path());
    // Unlike the open dialog, an empty last folder leads to the cases folder even though a saved
    // state names another one.
    EXPECT_EQ(manager.GetSaveDataDialog()->directory().absolutePath(), DefaultCases());
}

TEST_F(DialogsManagerTest, BackupDialogStartsInTheApplicationsFolderAndCancelGivesNothing)
{
    DialogsManager manager(&parent_, 0);
    QString startFolder;
    // The start folder is copied out while the dialog is running, because the call hands back
    // nothing but the chosen path. No backup folder is made in this test, which is why the
    // application's folder is expected.
    ScopedModalHandler cancel(AnswerInsideExec([&startFolder](QDialog& shown) {
        startFolder = static_cast<QFileDialog&>(shown).directory().absolutePath();
        PressEscape(shown);
    }));
    EXPECT_EQ(manager.GetIPhoneBackupFile(), QString());
    EXPECT_EQ(startFolder, QCoreApplication::applicationDirPath());
}

TEST_F(DialogsManagerTest, BackupDialogStartsInTheBackupFolderWhenItExistsAndGivesTheChosenFile)
{
    ASSERT_TRUE(QDir().mkpath(BackupFolder()));
    MakeFile(BackupFolder() + "/Manifest.plist");
    DialogsManager manager(&parent_, 0);
    QString startFolder;
    ScopedModalHandler choose(AnswerInsideExec([&startFolder](QDialog& shown) {
        auto& dialog = static_cast<QFileDialog&>(shown);
        startFolder = dialog.directory().absolutePath();
        // "fileNameEdit" is Qt's object name for the name field. Only the bare name is typed; the
        // dialog completes it with its current folder, so the result is a full path.
        dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->setText(QStringLiteral("Manifest.plist"));
        // As the Open button does: the file dialog checks the typed name first.
        shown.accept();
    }));
    EXPECT_EQ(manager.GetIPhoneBackupFile(), BackupFolder() + "/Manifest.plist");
    EXPECT_EQ(startFolder, BackupFolder());
}

TEST_F(DialogsManagerTest, DialogLivesUntilItsLastHolderOrItsParentGoes)
{
    std::shared_ptr<QFileDialog> held;
    {
        DialogsManager manager(&parent_, 0);
        // Copies the shared pointer out of the block. The manager is destroyed at its end, and the
        // title check below shows that the dialog outlives it.
        held = manager.GetOpenCaseDialog();
    }
    EXPECT_EQ(held->windowTitle(), "Open Case");
    // Drops the last holder while the parent widget is still alive. A destroyed QObject leaves its
    // parent's child list, so the widget does not delete it again later.
    held.reset();

    // The parent goes first and deletes its child; the holders then release nothing twice.
    auto* parent = new QWidget;
    auto manager = std::make_unique<DialogsManager>(parent, 0);
    held = manager->GetSaveDataDialog();
    // QPointer turns null when its object is destroyed, whereas the shared pointer keeps its old
    // address. From the parent's deletion on, held may be released but not dereferenced.
    const QPointer<QFileDialog> watch(held.get());
    delete parent;
    EXPECT_TRUE(watch.isNull());
    held.reset();
    manager.reset();
}

} // namespace
