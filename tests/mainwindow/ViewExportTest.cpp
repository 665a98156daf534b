/*
 * Drives the main window's Excel export from page to finish: opening the page, browsing for a
 * destination, starting, progress, abort and the result page. The tests call the view's slots or
 * click its buttons, then read back the form's widgets, the calls recorded by the controller and
 * the view's page history. Modal dialogs are answered by a handler that has to be in scope before
 * the slot that opens them runs. The export tests hand a script to a fake exporter first, choose a
 * destination, click save, and then wait in the event loop for the finish page. The last test
 * leaves that path and checks the progress labels of the item galleries instead.
 */
#include "mainwindow/FormPages.h"
#include "platform/settings/Settings.h"
#include "resources/EditionResources.h"
#include "tests/mainwindow/BoxWatch.h"
#include "tests/mainwindow/ViewWindow.h"
#include "tests/support/TempFolder.h"
#include "tests/support/WidgetTestSupport.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QTest>

#include <utility>
#include <vector>

#include <sys/stat.h>

namespace {

using namespace FormPages;

using Pages = std::pair<int, int>;

// The main page and the toolbar are two separate stacks, so where the window stands is known only
// from both indexes together.
Pages ShownPages(ViewWindow& window)
{
    return { window.Form().stackedMainPage->currentIndex(), window.Form().stackedToolBar->currentIndex() };
}

// Sets the two stacks directly and not through the view's slots, so the page history gets no
// entry: after this call and one slotOnExport the tests expect a depth of 1.
void ShowPages(ViewWindow& window, Pages pages)
{
    window.Form().stackedMainPage->setCurrentIndex(pages.first);
    window.Form().stackedToolBar->setCurrentIndex(pages.second);
}

// Every action of the four header menus, separators included.
std::vector<QAction*> MenuActions(ViewWindow& window)
{
    std::vector<QAction*> actions;
    Ui::VelmoraKRClass& form = window.Form();
    // The menus belong to push buttons, so the actions are reached through each button's menu,
    // which must already be set or the call on it would go through null.
    for (QPushButton* button : { form.pushButtonFile, form.pushButtonEdit, form.pushButtonTools, form.pushButtonHelp }) {
        for (QAction* action : button->menu()->actions())
            actions.push_back(action);
    }
    return actions;
}

// Holds only if each action has the state asked for. With some actions on and some off it is false
// for both values of enabled, so a test for disabled menus must pass false and not negate a call
// with true.
bool AllMenuActions(ViewWindow& window, bool enabled)
{
    for (QAction* action : MenuActions(window)) {
        if (action->isEnabled() != enabled)
            return false;
    }
    return true;
}

// Answers the destination dialog pass after pass with the names given, typed as an examiner types them, then cancels
// it; notes each pass's folder and the line shown on the page meanwhile, and answers each box with OK.
struct DestinationDialogs {
    // Each name serves one pass and is used up by it. With an empty list the first file dialog is
    // already cancelled, which lets a test look at where the dialog opens without choosing
    // anything.
    explicit DestinationDialogs(ViewWindow& window, QStringList names)
        : window_(window)
        , names_(std::move(names))
    {
    }

    // Counts file dialogs and not message boxes. With one name that is refused and asked for again
    // the count is 2: the first pass accepts the name, the second finds the list empty and
    // cancels.
    int passes = 0;
    QStringList folders;
    QStringList pageLines;
    QStringList boxes;
    // Grows in step with boxes and boxParents, one entry for each message box, so the same index
    // in the three lists means the same box.
    std::vector<QMessageBox::Icon> icons;
    // Kept for comparing addresses; the box itself is not kept, so nothing else of it can be asked
    // for once it has closed.
    std::vector<const QWidget*> boxParents;

private:
    ViewWindow& window_;
    QStringList names_;
    // Declared last so that the lists and names the lambda uses exist before the handler can run,
    // and the handler is the first member to go. The lambda holds this, so the object has to stay
    // at its address while it lives.
    ScopedModalHandler handler_ { [this](QDialog& dialog) {
        // A message box is a QDialog as well, so it is sorted out first; what is left over must be
        // the file dialog.
        if (auto* box = qobject_cast<QMessageBox*>(&dialog)) {
            boxes << box->windowTitle() + " | " + box->text();
            icons.push_back(box->icon());
            boxParents.push_back(box->parentWidget());
            return int(QMessageBox::Ok);
        }
        auto* files = qobject_cast<QFileDialog*>(&dialog);
        // EXPECT and a return of its own, since gtest's ASSERT macros return nothing and would not
        // compile in a lambda that returns int.
        EXPECT_NE(files, nullptr) << dialog.metaObject()->className();
        if (!files)
            return int(QDialog::Rejected);
        ++passes;
        // Read before the name is applied, so this is the folder the dialog opened in and not the
        // one the answer moves it to.
        folders << files->directory().absolutePath();
        pageLines << window_.Form().ExportLineEdit->text();
        if (names_.isEmpty())
            return int(QDialog::Rejected);
        const QString name = names_.takeFirst();
        // Into the folder first, where there is one, as a click through the folders does.
        if (QFileInfo(QFileInfo(name).path()).isDir())
            files->selectFile(name);
        // The text is set after selectFile so that the full path stands in the line exactly as
        // typed. The child with this object name belongs to Qt's own file dialog; a native dialog
        // has none, and findChild would return null.
        files->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->setText(name);
        return int(QDialog::Accepted);
    } };
};

// Each case goes from a start page, perhaps over options or about, to the export page and out
// again. Both ways out must lead to the start page itself, never to the options or about page in
// between.
TEST(ViewExportTest, ThePageOpensOverThePageShownAndLeavesBackToIt)
{
    const Pages welcome { MainPage::Welcome, ToolBarPage::BackToWelcome };
    const Pages viewData { MainPage::ViewData, ToolBarPage::MainToolbar };
    const Pages exportPage { MainPage::ExportToExcel, ToolBarPage::BackToCase };
    const struct {
        const char* name;
        Pages start;
        // Options or about, opened from the start page first.
        void (TestView::*between)();
        void (TestView::*leave)();
    } cases[] = {
        { "from welcome, cancelled", welcome, nullptr, &TestView::slotOnCancelExport },
        { "from the case, hidden after the export", viewData, nullptr, &TestView::slotOnExportFinished },
        { "from options", welcome, &TestView::slotOptions, &TestView::slotOnCancelExport },
        { "from about", viewData, &TestView::slotAbout, &TestView::slotOnExportFinished },
    };
    ASSERT_TRUE(InstallEditionTranslator(Resources::EditionVKR));
    ViewWindow window;
    TestView& view = window.View();
    Ui::VelmoraKRClass& form = window.Form();
    // One window serves all the cases, so each has to end with a history depth of 0; an entry left
    // behind would make the next case find 2 where it expects 1.
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        ShowPages(window, testCase.start);
        if (testCase.between)
            (view.*testCase.between)();
        // The fields are filled with old values and the finish page is set, so that the checks
        // after slotOnExport prove a reset and not merely the state of a new form.
        form.ExportLineEdit->setText("earlier");
        form.labelState->setText("earlier");
        form.lineEditSavedTo->setText("earlier");
        form.OpenAfterSaveCheckBox->setChecked(true);
        form.stackedWidgetExport->setCurrentIndex(ExportPage::Finish);
        view.slotOnExport();
        EXPECT_EQ(ShownPages(window), exportPage);
        EXPECT_EQ(form.stackedWidgetExport->currentIndex(), ExportPage::Start);
        // One entry even when options or about was opened first: the export page takes over the
        // way back to the start page and does not add a second step.
        EXPECT_EQ(view.PageHistoryDepth(), 1u);
        EXPECT_TRUE(form.ExportLineEdit->text().isEmpty());
        EXPECT_TRUE(form.labelState->text().isEmpty());
        EXPECT_TRUE(form.lineEditSavedTo->text().isEmpty());
        EXPECT_FALSE(form.OpenAfterSaveCheckBox->isChecked());

        // The entry again while the page is shown changes nothing.
        form.ExportLineEdit->setText("chosen");
        // A second reset would empty the line just set, and a second push would raise the depth to
        // 2.
        view.slotOnExport();
        EXPECT_EQ(form.ExportLineEdit->text(), "chosen");
        EXPECT_EQ(view.PageHistoryDepth(), 1u);

        (view.*testCase.leave)();
        EXPECT_EQ(ShownPages(window), testCase.start);
        EXPECT_EQ(view.PageHistoryDepth(), 0u);
    }

    // The back-to-case button leaves the page without popping its pair.
    ShowPages(window, welcome);
    view.slotOnExport();
    // click() does nothing on a disabled button, so it is enabled by hand here.
    form.pushButtonBackToCase->setEnabled(true);
    form.pushButtonBackToCase->click();
    // The start was the welcome page, yet the button leads to the case data: it goes to a fixed
    // page and does not use the stored pair, which is why the depth stays 1.
    EXPECT_EQ(ShownPages(window), viewData);
    EXPECT_EQ(view.PageHistoryDepth(), 1u);
}

// Browses twice with the same answers, so the second opening shows what the first choice left
// behind. The properties of the dialog are checked on both openings.
TEST(ViewExportTest, TheDestinationDialogIsTheExportsOwnAndOpensWhereTheLastChoiceWas)
{
    ASSERT_TRUE(InstallEditionTranslator(Resources::EditionVKR));
    TempFolder folder;
    ViewWindow window;
    TestView& view = window.View();
    view.slotOnExport();
    QStringList seen;
    {
        // A handler of the test's own, because DestinationDialogs notes only folders and page
        // lines, while this test needs the dialog itself with its flags, filters and options.
        ScopedModalHandler look([&](QDialog& dialog) {
            auto* files = qobject_cast<QFileDialog*>(&dialog);
            EXPECT_NE(files, nullptr);
            if (!files)
                return int(QDialog::Rejected);
            EXPECT_EQ(files->parentWidget(), &window.Window());
            EXPECT_FALSE(files->windowFlags().testFlag(Qt::WindowContextHelpButtonHint));
            EXPECT_TRUE(files->windowFlags().testFlag(Qt::WindowTitleHint));
            EXPECT_TRUE(files->windowFlags().testFlag(Qt::WindowSystemMenuHint));
            EXPECT_EQ(files->windowTitle(), "Save As");
            EXPECT_EQ(files->nameFilters(), QStringList { "Excel Workbook(*.xlsx)" });
            // The lookup of the name line below depends on this option too, since only Qt's own
            // dialog has that child.
            EXPECT_TRUE(files->testOption(QFileDialog::DontUseNativeDialog));
            EXPECT_EQ(files->acceptMode(), QFileDialog::AcceptSave);
            EXPECT_EQ(files->fileMode(), QFileDialog::AnyFile);
            EXPECT_EQ(files->sidebarUrls(), Settings::GetSidebarUrls());
            // Noted before selectFile changes the folder, so the list holds the opening folders.
            seen << files->directory().absolutePath();
            files->selectFile(folder.Path() + "/report");
            files->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->setText(folder.Path() + "/report");
            return int(QDialog::Accepted);
        });
        view.slotOnExportBrowse();
        view.slotOnExportBrowse();
    }
    // With no earlier choice the dialog opens in the application's folder; after report was
    // accepted it opens in the folder that name lies in.
    EXPECT_EQ(seen, (QStringList { QDir(QCoreApplication::applicationDirPath()).absolutePath(), folder.Path() }));
    // A choice is a name only: nothing is created.
    EXPECT_FALSE(QFile::exists(folder.Path() + "/report.xlsx"));
}

// Each name is typed into the dialog once and must come out as the destination path, or leave it
// empty with one message box. The extension cases together describe a case-sensitive search for
// .xls in the whole path: REPORT.XLS still gets .xlsx, while report in the folder cases.xls.d gets
// nothing added.
TEST(ViewExportTest, TheChosenNameBecomesTheDestinationByTheWorkbookAndPathRules)
{
    ASSERT_TRUE(InstallEditionTranslator(Resources::EditionVKR));
    TempFolder folder;
    const QString base = folder.Path() + "/";
    // The folder must exist, as DestinationDialogs enters a folder only where there is one.
    ASSERT_TRUE(QDir().mkpath(base + "cases.xls.d"));
    // Names whose whole path, extension included, has the length given.
    const auto sized = [&](int length) { return base + QString(length - base.size() - 5, QLatin1Char('n')); };
    const QString networkText = "Invalid path | Can not open and save file from a network drive. Please, choose folder on "
                                "your local drive.";
    // The limit counts the extension that is added. sized(218) gives 213 characters, 218 with
    // .xlsx, and is accepted; sized(219) gives 214, 219 with .xlsx, and is refused.
    const QString tooLongText = "Error | The path you entered is too long. Enter a shorter path.";
    // The passes tell the two refusals apart: a path that is too long brings the dialog back, so
    // there is a second pass, while a network path ends the browsing after the first.
    const struct {
        const char* name;
        QString typed;
        QString destination;
        int passes;
        QString box;
    } cases[] = {
        { "a plain name", base + "report", base + "report.xlsx", 1, {} },
        { "the older extension in capitals", base + "REPORT.XLS", base + "REPORT.XLS.xlsx", 1, {} },
        { "a folder named like a workbook", base + "cases.xls.d/report", base + "cases.xls.d/report", 1, {} },
        { "the newer extension", base + "report.xlsx", base + "report.xlsx", 1, {} },
        { "the older extension", base + "report.xls", base + "report.xls", 1, {} },
        { "218 characters", sized(218), sized(218) + ".xlsx", 1, {} },
        { "219 characters", sized(219), {}, 2, tooLongText },
        { "a backslash share", "\\\\srv\\x", {}, 1, networkText },
        { "a slash share", "//srv/x", {}, 1, networkText },
    };
    ViewWindow window;
    TestView& view = window.View();
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        view.slotOnExport();
        // Lives for one round of the loop, so the next case gets fresh lists and a handler with
        // its own name to type.
        DestinationDialogs dialogs(window, { testCase.typed });
        view.slotOnExportBrowse();
        EXPECT_EQ(view.ExportPath(), testCase.destination);
        // The page shows the path with the platform's separators while ExportPath keeps forward
        // slashes, so the two are compared in different forms.
        EXPECT_EQ(window.Form().ExportLineEdit->text(), QDir::toNativeSeparators(testCase.destination));
        EXPECT_EQ(dialogs.passes, testCase.passes);
        EXPECT_EQ(dialogs.boxes, testCase.box.isEmpty() ? QStringList() : QStringList { testCase.box });
        // front() needs an element, so the icon and the parent are looked at only where a box is
        // expected.
        if (!testCase.box.isEmpty()) {
            const bool network = testCase.box == networkText;
            EXPECT_EQ(dialogs.icons.front(), network ? QMessageBox::Critical : QMessageBox::Information);
            EXPECT_EQ(dialogs.boxParents.front(), network ? &window.Window() : nullptr);
        }
        // Needed before the next round: while the export page is shown slotOnExport changes
        // nothing, and the last case's destination would stay in place.
        view.slotOnCancelExport();
    }
}

// A file that refuses being opened for writing even to root: a read-only attribute of the kernel's.
QString UnwritableSystemFile()
{
    const QString path = "/sys/devices/system/cpu/online";
    QFile file(path);
    // The existence check keeps a missing file from passing as a refused one, since open fails for
    // both. An empty result tells the caller to skip the test.
    return QFileInfo::exists(path) && !file.open(QIODevice::ReadWrite) ? path : QString();
}

// An earlier accepted choice is set up first, so the test can show that a refusal leaves both the
// path and the line on the page as they were.
TEST(ViewExportTest, AnExistingFileThatCannotBeWrittenIsRefusedAndTheDialogShowsAgainInItsFolder)
{
    const QString systemFile = UnwritableSystemFile();
    if (systemFile.isEmpty())
        GTEST_SKIP() << "no read-only kernel attribute refuses writing here";
    ASSERT_TRUE(InstallEditionTranslator(Resources::EditionVKR));
    TempFolder folder;
    ASSERT_TRUE(QDir().mkpath(folder.Path() + "/locked"));
    const QString locked = folder.Path() + "/locked/locked.xlsx";
    // Opening follows the link, so the name ends in .xlsx and lies in a folder of the test's own
    // while the write is refused by the file behind it. Changing permission bits instead would not
    // stop root.
    ASSERT_TRUE(QFile::link(systemFile, locked));
    const QString earlier = folder.Path() + "/earlier.xlsx";
    ViewWindow window;
    TestView& view = window.View();
    view.slotOnExport();
    {
        // In a block of its own so that this handler is gone before the one for the refused name
        // is installed.
        DestinationDialogs dialogs(window, { earlier });
        view.slotOnExportBrowse();
    }
    ASSERT_EQ(view.ExportPath(), earlier);

    DestinationDialogs dialogs(window, { locked });
    view.slotOnExportBrowse();
    EXPECT_EQ(dialogs.boxes,
        QStringList { "Error | The file " + QDir::toNativeSeparators(locked) + " cannot be written. Choose another file." });
    ASSERT_EQ(dialogs.icons.size(), 1u);
    EXPECT_EQ(dialogs.icons.front(), QMessageBox::Critical);
    EXPECT_EQ(dialogs.boxParents.front(), &window.Window());
    // The locked name is refused in the first pass; the second finds no more names and cancels.
    EXPECT_EQ(dialogs.passes, 2);
    // value(1) is the second pass. It gives an empty string if there was none, so a missing pass
    // fails the comparison and does not stop the whole run.
    EXPECT_EQ(dialogs.folders.value(1), folder.Path() + "/locked");
    // While the dialog is open again, the page still shows the earlier destination and not the
    // refused name.
    EXPECT_EQ(dialogs.pageLines.value(1), QDir::toNativeSeparators(earlier));
    EXPECT_EQ(view.ExportPath(), earlier);
    EXPECT_EQ(window.Form().ExportLineEdit->text(), QDir::toNativeSeparators(earlier));

    // The refused file's folder is remembered for the next choice.
    DestinationDialogs next(window, {});
    view.slotOnExportBrowse();
    // The choice was cancelled after the refusal, so the folder must have been stored by then;
    // ExportPath still lies one folder above.
    EXPECT_EQ(next.folders, QStringList { folder.Path() + "/locked" });
}

// The check that a file can be written must neither empty it nor touch its time, because choosing
// a destination is not yet an export.
TEST(ViewExportTest, AnExistingWritableFileIsChosenUnchanged)
{
    ASSERT_TRUE(InstallEditionTranslator(Resources::EditionVKR));
    TempFolder folder;
    const QString existing = folder.Path() + "/kept.xlsx";
    {
        QFile file(existing);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("workbook bytes");
        file.close();
        // Opened again because setFileTime needs an open file, and with ReadWrite because
        // WriteOnly would cut the content to nothing. The first close comes before this so that no
        // buffered write can renew the time afterwards.
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        // A time far in the past makes even a write of the same bytes visible.
        ASSERT_TRUE(file.setFileTime(QDateTime::fromSecsSinceEpoch(1000000000), QFileDevice::FileModificationTime));
    }
    ViewWindow window;
    TestView& view = window.View();
    view.slotOnExport();
    DestinationDialogs dialogs(window, { existing });
    view.slotOnExportBrowse();
    EXPECT_EQ(view.ExportPath(), existing);
    EXPECT_TRUE(dialogs.boxes.isEmpty());
    // Built only after the browsing, since QFileInfo keeps what it has read and an earlier object
    // could report the old state.
    const QFileInfo after(existing);
    // The text written above has 14 characters, one byte each.
    EXPECT_EQ(after.size(), 14);
    EXPECT_EQ(after.lastModified().toSecsSinceEpoch(), 1000000000);
}

// The page opened and a destination in the folder chosen.
QString ChooseDestination(ViewWindow& window, const TempFolder& folder)
{
    // Where the page is already shown this changes nothing, so callers may have opened it
    // themselves. Otherwise it clears the page, and anything a test sets on it must be set after
    // this helper.
    window.View().slotOnExport();
    DestinationDialogs dialogs(window, { folder.Path() + "/report" });
    window.View().slotOnExportBrowse();
    // Spelled out here and not read from the view, so that callers compare the view with an
    // independent value.
    return folder.Path() + "/report.xlsx";
}

// Export looks at the destination again before anything starts: none chosen, or one that has since become
// something no workbook can be written to, is refused with the reason and the page stays where it is.
TEST(ViewExportTest, ExportToNoUsableDestinationIsRefusedWithTheReasonBeforeItStarts)
{
    ASSERT_TRUE(InstallEditionTranslator(Resources::EditionVKR));
    TempFolder folder;
    const struct {
        const char* name;
        bool choose;
        bool replaceByFifo;
        QString box;
    } cases[] = {
        { "none chosen", false, false, "Error | No file is chosen for the workbook. Choose one with Browse." },
        { "a FIFO since it was chosen", true, true,
            "Error | " + QDir::toNativeSeparators(folder.Path() + "/report.xlsx")
                + " is not a file that a workbook can be written to. Choose another file." },
    };
    // A window for each case, so that no destination or history is carried over.
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        ViewWindow window;
        window.View().slotOnExport();
        if (testCase.choose) {
            const QString destination = ChooseDestination(window, folder);
            // mkfifo fails if the name is taken, so its success also shows that choosing the
            // destination created no file.
            ASSERT_EQ(mkfifo(destination.toUtf8().constData(), 0600), 0);
        }
        // Drops what opening and browsing may have recorded, so that the empty list below speaks
        // for the click alone.
        window.Controller().ClearCalls();
        DestinationDialogs dialogs(window, {});
        window.Form().pushButtonSaveReport->click();
        EXPECT_EQ(dialogs.boxes, QStringList { testCase.box });
        EXPECT_TRUE(window.Controller().Calls().isEmpty());
        EXPECT_EQ(window.Form().stackedWidgetExport->currentIndex(), ExportPage::Start);
        // The menus are turned off once an export starts; an action still enabled shows that it
        // did not get that far.
        EXPECT_TRUE(window.View().OptionsAction()->isEnabled());
    }
}

// The controller refuses the export during the click itself, so everything is checked without
// waiting in the event loop.
TEST(ViewExportTest, AnEmptyCaseShowsTheRefusalAtOnceWithTheMenusBack)
{
    ASSERT_TRUE(InstallEditionTranslator(Resources::EditionVKR));
    TempFolder folder;
    ViewWindow window;
    Ui::VelmoraKRClass& form = window.Form();
    window.Window().show();
    window.Controller().exportRefusal = "There is no data to export.";
    const QString destination = ChooseDestination(window, folder);
    form.pushButtonSaveReport->click();
    // The last field is the box for opening the file after saving: 0 as slotOnExport left it, 1
    // where a test checks it. The controller is asked even though it then refuses.
    EXPECT_TRUE(window.Controller().Calls().contains("controller slotOnExport " + destination + "|0"));
    EXPECT_EQ(form.stackedWidgetExport->currentIndex(), ExportPage::Finish);
    EXPECT_EQ(form.stackedToolBar->currentIndex(), ToolBarPage::Empty);
    EXPECT_EQ(form.labelState->text(), "There is no data to export.");
    EXPECT_TRUE(AllMenuActions(window, true));
    EXPECT_TRUE(form.lineEditSavedTo->text().isEmpty());
    // Nothing was exported: the page shows no destination line.
    EXPECT_TRUE(form.labelExportedTo->isHidden());
    EXPECT_TRUE(form.lineEditSavedTo->isHidden());
    EXPECT_FALSE(window.Controller().exporter.isRunning());
}

// Checks the page twice: right after the click, when nothing scripted has arrived, and after the
// event loop has run to the finish page.
TEST(ViewExportTest, AnExportShowsItsProgressAndEndsWithTheDestinationAndTheMenusBack)
{
    ASSERT_TRUE(InstallEditionTranslator(Resources::EditionVKR));
    TempFolder folder;
    ViewWindow window;
    Ui::VelmoraKRClass& form = window.Form();
    // isVisible is true only when the parents are shown too, so the check of the destination line
    // needs a shown window.
    window.Window().show();
    FakeExportManager& exporter = window.Controller().exporter;
    exporter.SetScript({ { "Contacts", "Messages" }, {}, false });
    const Pages viewData { MainPage::ViewData, ToolBarPage::MainToolbar };
    ShowPages(window, viewData);
    const QString destination = ChooseDestination(window, folder);
    // Set after ChooseDestination, because opening the page clears this box.
    form.OpenAfterSaveCheckBox->setChecked(true);
    form.pushButtonSaveReport->click();
    EXPECT_TRUE(window.Controller().Calls().contains("controller slotOnExport " + destination + "|1"));
    EXPECT_EQ(form.stackedWidgetExport->currentIndex(), ExportPage::Progress);
    EXPECT_EQ(form.stackedToolBar->currentIndex(), ToolBarPage::Empty);
    EXPECT_TRUE(AllMenuActions(window, false));

    // Runs the event loop, through which the progress and the end reach the form, and gives up
    // after 10000 milliseconds.
    ASSERT_TRUE(QTest::qWaitFor([&] { return form.stackedWidgetExport->currentIndex() == ExportPage::Finish; }, 10000));
    // Each progress line replaces the one before, so the last of the two scripted lines remains.
    EXPECT_EQ(form.labelEportProgressText->text(), "Messages");
    EXPECT_EQ(form.labelExportingToExcel->text(), "Exporting data...");
    EXPECT_EQ(form.labelState->text(), "Success");
    EXPECT_EQ(form.lineEditSavedTo->text(), QDir::toNativeSeparators(destination));
    EXPECT_TRUE(form.labelExportedTo->isVisible());
    EXPECT_TRUE(AllMenuActions(window, true));
    EXPECT_EQ(form.pushButtonExportingCancel->text(), "Abort");
    EXPECT_TRUE(form.pushButtonExportingCancel->isEnabled());

    form.pushButtonExportOk->click();
    EXPECT_EQ(ShownPages(window), viewData);
}

// Stops an export halfway and then runs a second one in the same window, to show that the abort
// leaves no hidden labels or disabled button behind.
TEST(ViewExportTest, OneClickOnAbortRunsBothSlotsInOrderAndTheFinishPageShowsTheAbortWithoutTheDestination)
{
    ASSERT_TRUE(InstallEditionTranslator(Resources::EditionVKR));
    TempFolder folder;
    ViewWindow window;
    TestView& view = window.View();
    Ui::VelmoraKRClass& form = window.Form();
    window.Window().show();
    FakeExportManager& exporter = window.Controller().exporter;
    exporter.SetScript({ { "Contacts" }, "Aborted by the user.", true });
    const QString aborted = ChooseDestination(window, folder);
    form.pushButtonSaveReport->click();
    // The first progress line proves that the export is running; a click before that would test an
    // abort with nothing under way.
    ASSERT_TRUE(QTest::qWaitFor([&] { return form.labelEportProgressText->text() == "Contacts"; }, 10000));

    QStringList order;
    // Both signals write into one list, which records their order and would also show a signal
    // sent twice.
    QObject::connect(&view, &TestView::signalOnExportCancel, [&] { order << "cancel"; });
    QObject::connect(&view, &ModelViewController::IView::signalOnAbortExport, [&] { order << "abort"; });
    window.Controller().ClearCalls();
    form.pushButtonExportingCancel->click();
    EXPECT_EQ(order, (QStringList { "cancel", "abort" }));
    // Two signals leave the view, but a single call reaches the controller.
    EXPECT_EQ(window.Controller().Calls(), QStringList { "export slotOnAbortExport" });
    // Already disabled when click() returns, so a second click during the abort has no effect.
    EXPECT_FALSE(form.pushButtonExportingCancel->isEnabled());
    EXPECT_EQ(form.pushButtonExportingCancel->text(), "Aborting...");
    // The destination line goes at the abort itself, before the export has ended, and has to stay
    // hidden on the finish page.
    EXPECT_TRUE(form.labelExportedTo->isHidden());
    EXPECT_TRUE(form.lineEditSavedTo->isHidden());

    ASSERT_TRUE(QTest::qWaitFor([&] { return form.stackedWidgetExport->currentIndex() == ExportPage::Finish; }, 10000));
    // The page names what failed.
    EXPECT_EQ(
        form.labelState->text(), "The workbook " + QDir::toNativeSeparators(aborted) + " was not written: Aborted by the user.");
    EXPECT_TRUE(form.labelExportedTo->isHidden());
    EXPECT_TRUE(form.lineEditSavedTo->isHidden());
    EXPECT_TRUE(form.lineEditSavedTo->text().isEmpty());
    EXPECT_EQ(form.pushButtonExportingCancel->text(), "Abort");
    EXPECT_TRUE(form.pushButtonExportingCancel->isEnabled());
    form.pushButtonExportOk->click();

    // The next export shows the destination line again.
    exporter.SetScript({ { "Contacts" }, {}, false });
    const QString destination = ChooseDestination(window, folder);
    form.pushButtonSaveReport->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return form.stackedWidgetExport->currentIndex() == ExportPage::Finish; }, 10000));
    EXPECT_TRUE(form.labelExportedTo->isVisible());
    EXPECT_EQ(form.lineEditSavedTo->text(), QDir::toNativeSeparators(destination));
}

// Starting an export does not clear the progress label, so the old text stands until the first
// line of the new run replaces it.
TEST(ViewExportTest, ASecondExportShowsTheFirstOnesLastProgressUntilItsOwnArrives)
{
    ASSERT_TRUE(InstallEditionTranslator(Resources::EditionVKR));
    TempFolder folder;
    ViewWindow window;
    Ui::VelmoraKRClass& form = window.Form();
    FakeExportManager& exporter = window.Controller().exporter;
    exporter.SetScript({ { "first 1", "first 2" }, {}, false });
    ChooseDestination(window, folder);
    form.pushButtonSaveReport->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return form.stackedWidgetExport->currentIndex() == ExportPage::Finish; }, 10000));
    form.pushButtonExportOk->click();

    exporter.SetScript({ { "second" }, {}, false });
    ChooseDestination(window, folder);
    form.pushButtonSaveReport->click();
    // Nothing of the second run has been delivered yet.
    EXPECT_EQ(form.stackedWidgetExport->currentIndex(), ExportPage::Progress);
    // Between the click and this check the test does not wait in the event loop, so the label
    // still holds the last line of the first script.
    EXPECT_EQ(form.labelEportProgressText->text(), "first 2");
    EXPECT_EQ(form.labelExportingToExcel->text(), "Exporting data...");
    ASSERT_TRUE(QTest::qWaitFor([&] { return form.stackedWidgetExport->currentIndex() == ExportPage::Finish; }, 10000));
    EXPECT_EQ(form.labelEportProgressText->text(), "second");
}

// The three galleries follow the same rules, so one sequence of signals runs over a table of
// signal pairs and labels.
TEST(ViewExportTest, BulkItemExportsShowTheirLinesOnTheirPagesLabels)
{
    ASSERT_TRUE(InstallEditionTranslator(Resources::EditionVKR));
    ViewWindow window;
    FakeCaseModel& model = window.Controller().model;
    Ui::VelmoraKRClass& form = window.Form();
    // The signals are held as member pointers; Qt declares signals as public methods, so they can
    // be called through such a pointer.
    const struct {
        const char* name;
        void (FakeCaseModel::*begin)(int);
        void (FakeCaseModel::*progress)(int, int);
        QLabel* label;
    } families[] = {
        { "graphics", &FakeCaseModel::signalExportGraphicsBegin, &FakeCaseModel::signalExportGraphicsProgress,
            form.labelLoadingImages },
        { "multimedia", &FakeCaseModel::signalExportMultimediasBegin, &FakeCaseModel::signalExportMultimediasProgress,
            form.labelLoadingImagesMultimedia },
        { "recovered data", &FakeCaseModel::signalExportRecoveredDataBegin, &FakeCaseModel::signalExportRecoveredDataProgress,
            form.labelLoadingRecoveryData },
    };
    for (const auto& family : families) {
        SCOPED_TRACE(family.name);
        (model.*family.begin)(0);
        EXPECT_EQ(family.label->text(), "Exporting... (Item  0  of 0)");
        (model.*family.begin)(1);
        EXPECT_EQ(family.label->text(), "Exporting... (Item  0  of 1)");
        (model.*family.progress)(0, 1);
        // The index counts from zero, so the item shown is the index plus one. When that reaches
        // the count the text changes to the total: index 0 of 1 gives 1 Items, while index 0 of 3
        // gives Item 1 of 3.
        EXPECT_EQ(family.label->text(), "1 Items");
        (model.*family.begin)(3);
        (model.*family.progress)(0, 3);
        EXPECT_EQ(family.label->text(), "Exporting... (Item 1 of 3)");
        (model.*family.progress)(1, 3);
        EXPECT_EQ(family.label->text(), "Exporting... (Item 2 of 3)");
        (model.*family.progress)(2, 3);
        EXPECT_EQ(family.label->text(), "3 Items");
    }
}

} // namespace
