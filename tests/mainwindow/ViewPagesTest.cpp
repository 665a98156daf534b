/*
 * Drives the main window's pages: options, about, welcome, the case life cycle, the cases folder
 * and the case information dialog. A position is a pair of indexes, main page first and tool bar
 * page second, which ShowPages sets and ShownPages reads. The view keeps a history of positions
 * that PushPageState adds to and leaving a page goes back through; PageHistoryDepth shows that
 * entries neither pile up nor get lost. Model events are emitted from window.Controller(), so they
 * reach the view through its connections. Handlers for modal dialogs are installed before the step
 * that opens the dialog, since that step waits for the answer.
 */
#include "mainwindow/FormPages.h"
#include "platform/links/SymbolicLinkHelper.h"
#include "platform/settings/Settings.h"
#include "resources/EditionResources.h"
#include "tests/mainwindow/BoxWatch.h"
#include "tests/mainwindow/ViewWindow.h"
#include "tests/support/TempFolder.h"
#include "tests/support/WidgetTestSupport.h"
#include "widgets/CaseInfoDialogWidget.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QSignalSpy>

#include <functional>
#include <utility>
#include <vector>

namespace {

using namespace FormPages;
using ModelViewController::IView;

// Switches the widgets directly and leaves the history alone, so a test that wants a way back
// calls PushPageState itself.
void ShowPages(ViewWindow& window, int mainPage, int toolBarPage)
{
    window.Form().stackedMainPage->setCurrentIndex(mainPage);
    window.Form().stackedToolBar->setCurrentIndex(toolBarPage);
}

std::pair<int, int> ShownPages(ViewWindow& window)
{
    return { window.Form().stackedMainPage->currentIndex(), window.Form().stackedToolBar->currentIndex() };
}

struct PageCase {
    const char* name;
    // The pages shown before the first page was opened, if one was.
    std::vector<std::pair<int, int>> history;
    // Shown but not pushed by the test; whether it enters the history is up to the slot in open.
    std::pair<int, int> start;
    void (TestView::*open)();
    std::pair<int, int> opened;
    void (TestView::*leave)();
    std::pair<int, int> left;
};

// Opening from welcome or the case pushes that page, so the depth goes from 0 to 1. Options, about
// and export give up their place instead: started from about with viewData in the history, the
// depth stays 1 and cancelling leads to viewData, not back to about.
TEST(ViewPagesTest, OptionsAndAboutTakeEachOthersPlaceAndLeaveToThePageBefore)
{
    const std::pair<int, int> welcome { MainPage::Welcome, ToolBarPage::BackToCase };
    const std::pair<int, int> viewData { MainPage::ViewData, ToolBarPage::MainToolbar };
    const std::pair<int, int> options { MainPage::Options, ToolBarPage::Empty };
    const std::pair<int, int> about { MainPage::About, ToolBarPage::Empty };
    const std::pair<int, int> exportPage { MainPage::ExportToExcel, ToolBarPage::Empty };
    const PageCase cases[] = {
        { "options from welcome, cancelled", {}, welcome, &TestView::slotOptions, options, &TestView::slotOptionsCancel,
            welcome },
        { "options from welcome, saved", {}, welcome, &TestView::slotOptions, options, &TestView::slotOptionsChanged, welcome },
        { "options from about", { viewData }, about, &TestView::slotOptions, options, &TestView::slotOptionsCancel, viewData },
        { "options from export", { viewData }, exportPage, &TestView::slotOptions, options, &TestView::slotOptionsChanged,
            viewData },
        { "about from the case", {}, viewData, &TestView::slotAbout, about, &TestView::slotAboutClosed, viewData },
        { "about from options", { welcome }, options, &TestView::slotAbout, about, &TestView::slotAboutClosed, welcome },
        { "about from export", { viewData }, exportPage, &TestView::slotAbout, about, &TestView::slotAboutClosed, viewData },
    };
    ASSERT_TRUE(InstallEditionTranslator(Resources::EditionVKR));
    ViewWindow window;
    TestView& view = window.View();
    for (const PageCase& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        // The rows share one view, so positions left by a failed row are dropped here;
        // PopPageState returns false when nothing is left to pop.
        while (view.PopPageState()) { }
        for (const auto& pages : testCase.history) {
            ShowPages(window, pages.first, pages.second);
            view.PushPageState();
        }
        // Set after the history loop, which would otherwise have pushed this position too.
        ShowPages(window, testCase.start.first, testCase.start.second);
        (view.*testCase.open)();
        EXPECT_EQ(ShownPages(window), testCase.opened);
        EXPECT_EQ(view.PageHistoryDepth(), 1u);
        (view.*testCase.leave)();
        EXPECT_EQ(ShownPages(window), testCase.left);
        EXPECT_EQ(view.PageHistoryDepth(), 0u);
    }
}

TEST(ViewPagesTest, OptionsRoundTripThroughTheControllerAndASecondOpeningKeepsTheEdits)
{
    // Declared first and so destroyed last, after the settings scope and the window that use its
    // path.
    TempFolder folder;
    // The cases folder stored below goes with the test.
    const Settings::ScopedDefaultCasesParent casesScope { folder.Path() };
    {
        Settings stored;
        // The two flags get opposite values, so that check boxes filled from each other's setting
        // would show.
        stored.SetPluginLogs(false);
        stored.SetSerialLogs(true);
        stored.SetCasesFolder(folder.Path() + "/cases");
    }
    ASSERT_TRUE(InstallEditionTranslator(Resources::EditionVKR));
    ViewWindow window;
    TestView& view = window.View();
    Ui::VelmoraKRClass& form = window.Form();
    // Counts how often the view asks for the stored options, which is what tells a first opening
    // from a repeated one.
    QSignalSpy restore(&view, &IView::signalOptionsRestore);
    view.slotOptions();
    EXPECT_EQ(restore.count(), 1);
    EXPECT_FALSE(form.checkBoxPluginLogs->isChecked());
    EXPECT_TRUE(form.checkBoxSerialLogs->isChecked());
    EXPECT_EQ(form.lineEditCasesFolder->text(), QDir::toNativeSeparators(folder.Path() + "/cases"));

    // A text that is stored nowhere: a second request for the options would overwrite it. The
    // count staying at 1 and the depth at 1 show that reopening neither reloads the form nor
    // pushes the options page onto its own history.
    form.lineEditCasesFolder->setText("unsaved");
    view.slotOptions();
    EXPECT_EQ(restore.count(), 1);
    EXPECT_EQ(form.lineEditCasesFolder->text(), "unsaved");
    EXPECT_EQ(view.PageHistoryDepth(), 1u);

    form.checkBoxPluginLogs->setChecked(true);
    form.lineEditCasesFolder->setText(folder.Path() + "/other");
    view.slotOptionsChanged();
    // The logged call carries both flags as 1, the plugin box having just been ticked, and then
    // the folder as typed.
    EXPECT_TRUE(
        window.Controller().Calls().contains(QStringLiteral("controller slotSaveOptions 1|1|%1/other").arg(folder.Path())))
        << window.Controller().Calls().join('\n').toStdString();
    // The log shows only that saving was requested; a separate Settings object shows that the
    // values were stored.
    Settings saved;
    EXPECT_TRUE(saved.GetPluginLogs());
    EXPECT_EQ(saved.GetStoredCasesFolder(), folder.Path() + "/other");
}

TEST(ViewPagesTest, TheWelcomePageEnablesTheStateBeforeItShows)
{
    ASSERT_TRUE(InstallEditionTranslator(Resources::EditionVKR));
    ViewWindow window;
    // The state the controller answers with when the welcome page is asked for; the recorded
    // request below has to carry it.
    window.Controller().welcomeState = ModelViewController::CaseWithNewData;
    ShowPages(window, MainPage::ViewData, ToolBarPage::MainToolbar);
    window.View().PushPageState();
    std::vector<std::pair<int, int>> pagesAtRequest;
    std::vector<int> states;
    QObject::connect(
        &window.View(), &ModelViewController::MVC_View::signalEnableActions, [&](ModelViewController::DataBaseModelState state) {
            // Records the pages at the moment of the request. Looking after the click would show
            // the welcome page whatever the order was.
            pagesAtRequest.push_back(ShownPages(window));
            states.push_back(state);
        });
    window.View().DisableActions();
    // DisableActions has just turned this button off, and click() does nothing on a disabled
    // button.
    window.Form().pushButtonBackToWelcomeViewPage->setEnabled(true);
    window.Form().pushButtonBackToWelcomeViewPage->click();
    // Fatal, because front() on the next line needs a recorded entry. The exact comparison also
    // rules out a second request.
    ASSERT_EQ(states, std::vector<int> { ModelViewController::CaseWithNewData });
    EXPECT_EQ(pagesAtRequest.front(), std::make_pair(int(MainPage::ViewData), int(ToolBarPage::MainToolbar)));
    EXPECT_EQ(ShownPages(window), std::make_pair(int(MainPage::Welcome), int(ToolBarPage::BackToCase)));
    // Off since DisableActions, so it can be on only because the enable request was carried out.
    EXPECT_TRUE(window.Form().pushButtonBackToCase->isEnabled());
    EXPECT_EQ(window.View().PageHistoryDepth(), 1u);
}

struct FolderCase {
    const char* name;
    QString path;
    // From 0 up, the value is handed to the view as the result of its link check; -1 makes the
    // test run the real check instead.
    int linkSupport;
    // Null when the folder is to be accepted without a message box; text is then null as well.
    const char* title;
    const char* text;
};

TEST(ViewPagesTest, AChosenCasesFolderPassesItsChecksInOrder)
{
    TempFolder folder;
    const QString cyrillic = folder.Path() + QString::fromUtf8("/Дела");
    ASSERT_TRUE(QDir().mkpath(cyrillic));
    const char* invalid = "Invalid path";
    const char* network = "Can not open and save file from a network drive. Please, choose folder on your local drive.";
    const char* unicode = "The cases default directory path must not contain Unicode symbols.";
    // In the source each backslash is doubled, so the third path is a single backslash and x,
    // which is already refused as a network path. The Cyrillic folder passes or fails by the link
    // check alone, while the plain folder is accepted even with VolumeNotSupported: links matter
    // just for paths outside ASCII.
    const FolderCase cases[] = {
        { "native network path", "\\\\srv\\share", 0, invalid, network },
        { "forward network path", "//srv/share", 0, invalid, network },
        { "single backslash", "\\x", 0, invalid, network },
        { "missing folder", folder.Path() + "/missing", 0, invalid, "Access Denied" },
        { "folder that refuses mkdir", "/sys/kernel", 0, "Locked Folder",
            "Access to the specified folder is denied. Please check that you have enough permissions or select another "
            "folder" },
        { "Cyrillic folder where links can be made", cyrillic, SymbolicLinkHelper::Supported, nullptr, nullptr },
        { "Cyrillic folder where they cannot", cyrillic, -1, invalid, unicode },
        { "plain writable folder", folder.Path(), SymbolicLinkHelper::VolumeNotSupported, nullptr, nullptr },
    };
    ASSERT_TRUE(InstallEditionTranslator(Resources::EditionVKR));
    ViewWindow window;
    for (const FolderCase& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        // -1: the real check over a folder where no link can be made.
        window.View().SetLinkCheck(testCase.linkSupport >= 0
                ? std::function<int()>([support = testCase.linkSupport] { return support; })
                : std::function<int()>([] { return SymbolicLinkHelper::CheckSupport(u"/sys/kernel"); }));
        // Created anew for each row, so that boxes counts this row's messages alone.
        BoxWatch watch;
        EXPECT_EQ(window.View().AcceptCasesFolder(testCase.path), testCase.title == nullptr);
        EXPECT_EQ(watch.boxes, testCase.title ? 1 : 0);
        if (testCase.title) {
            EXPECT_EQ(watch.icon, QMessageBox::Critical);
            EXPECT_EQ(watch.buttons, QMessageBox::Ok);
            EXPECT_EQ(watch.parent, &window.Window());
            EXPECT_EQ(watch.title, testCase.title);
            EXPECT_EQ(watch.text, testCase.text);
        }
    }
}

TEST(ViewPagesTest, TheChooserFillsTheFolderOnlyWhenAFolderIsTaken)
{
    TempFolder folder;
    ASSERT_TRUE(InstallEditionTranslator(Resources::EditionVKR));
    ViewWindow window;
    QLineEdit* line = window.Form().lineEditCasesFolder;
    line->setText("kept");
    {
        // Lives only in this block, so that the handler installed further down is the one that
        // answers the second click.
        ScopedModalHandler cancel([](QDialog&) { return int(QDialog::Rejected); });
        window.Form().pushButtonBrowseFolder->click();
    }
    EXPECT_EQ(line->text(), "kept");
    QString startFolder;
    {
        ScopedModalHandler choose([&](QDialog& dialog) {
            // The cast to a reference throws if the dialog is not a QFileDialog, so another dialog
            // can't pass for the chooser.
            auto& chooser = dynamic_cast<QFileDialog&>(dialog);
            // Read before selectFile, which can change the chooser's directory.
            startFolder = chooser.directory().absolutePath();
            chooser.selectFile(folder.Path());
            return int(QDialog::Accepted);
        });
        // Set before the click, because the chooser is expected to start in the folder that the
        // line names.
        line->setText(folder.Path());
        window.Form().pushButtonBrowseFolder->click();
    }
    EXPECT_EQ(startFolder, folder.Path());
    EXPECT_EQ(line->text(), QDir::toNativeSeparators(folder.Path()));
}

TEST(ViewPagesTest, TheSizeLabelShowsWholeMebibytes)
{
    TempFolder folder;
    ASSERT_TRUE(InstallEditionTranslator(Resources::EditionVKR));
    ViewWindow window;
    // The division by 1048576 drops the remainder: 1048575 is one byte short of it and gives 0,
    // while 5242880 is exactly five times it. For -1 no file is created, and the missing file must
    // read as 0 MB.
    const std::pair<qint64, const char*> sizes[] = { { 1048575, "0 MB" }, { 5242880, "5 MB" }, { -1, "0 MB" } };
    for (const auto& size : sizes) {
        SCOPED_TRACE(size.second);
        const QString path = folder.Path() + QStringLiteral("/case-%1.kr").arg(size.first);
        if (size.first >= 0) {
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            // Sets the length without writing the data.
            ASSERT_TRUE(file.resize(size.first));
        }
        window.View().slotCaseCreated(path);
        EXPECT_EQ(window.Form().labelTotalStored_2->text(), size.second);
    }
}

TEST(ViewPagesTest, TheCaseLifeCycleMovesPagesAndEntries)
{
    TempFolder folder;
    ASSERT_TRUE(InstallEditionTranslator(Resources::EditionVKR));
    ViewWindow window;
    TestView& view = window.View();
    Ui::VelmoraKRClass& form = window.Form();
    ShowPages(window, MainPage::Welcome, ToolBarPage::BackToCase);
    view.PushPageState();
    ShowPages(window, MainPage::SelectDevice, ToolBarPage::BackToWelcome);
    // The device page shown last was not pushed, so opening moves on to the data page while the
    // pushed welcome position stays the single entry in the history.
    emit window.Controller().model.signalModelOpened(nullptr);
    EXPECT_EQ(ShownPages(window), std::make_pair(int(MainPage::ViewData), int(ToolBarPage::MainToolbar)));
    EXPECT_EQ(form.stackedWidgetData->currentIndex(), DataPage::Empty);
    EXPECT_TRUE(view.CaseInfoAction()->isEnabled());
    EXPECT_TRUE(form.pushButtonBackToCase->isEnabled());
    EXPECT_EQ(view.PageHistoryDepth(), 1u);

    // Connected after the opening, so the list covers only the creation and the closings that
    // follow.
    std::vector<int> enable;
    QObject::connect(&view, &ModelViewController::MVC_View::signalEnableActions,
        [&enable](ModelViewController::DataBaseModelState state) { enable.push_back(state); });
    // No such file is created; the title needs just the base name, "no-such-case".
    const QString casePath = folder.Path() + "/no-such-case.kr";
    emit window.Controller().model.signalCaseCreated(casePath);
    // Creating a case turns off the entries that opening the model had turned on, and they stay
    // off through the close that follows while a creation page is set.
    EXPECT_FALSE(view.CaseInfoAction()->isEnabled());
    EXPECT_FALSE(view.OpenAction()->isEnabled());
    EXPECT_TRUE(window.Window().windowTitle().contains(QFileInfo(casePath).completeBaseName()))
        << window.Window().windowTitle().toStdString();

    // A case being created keeps its page and title.
    view.SetCaseCreationPage(MainPage::SelectFeature);
    emit window.Controller().model.signalModelClosed();
    EXPECT_TRUE(enable.empty());
    EXPECT_FALSE(view.OpenAction()->isEnabled());
    EXPECT_EQ(ShownPages(window), std::make_pair(int(MainPage::ViewData), int(ToolBarPage::MainToolbar)));
    EXPECT_TRUE(window.Window().windowTitle().contains(QFileInfo(casePath).completeBaseName()));

    // Closed with nothing coming (a refused open, a discarded case): the welcome page and the bare title.
    view.SetCaseCreationPage(-1);
    emit window.Controller().model.signalModelClosed();
    // Exactly one request in total: the close during creation sent none, and this one sent
    // NoCaseOpen.
    EXPECT_EQ(enable, std::vector<int> { ModelViewController::NoCaseOpen });
    EXPECT_TRUE(view.OpenAction()->isEnabled());
    EXPECT_FALSE(view.CaseInfoAction()->isEnabled());
    EXPECT_FALSE(form.pushButtonViewProperties->isEnabled());
    EXPECT_EQ(ShownPages(window), std::make_pair(int(MainPage::Welcome), int(ToolBarPage::Empty)));
    EXPECT_FALSE(window.Window().windowTitle().contains(QFileInfo(casePath).completeBaseName()))
        << window.Window().windowTitle().toStdString();
    EXPECT_EQ(view.PageHistoryDepth(), 1u);

    // Hiding the properties must not bring the data page back once the case is closed.
    view.slotViewHidePropertiesAndPanel(nullptr);
    EXPECT_EQ(ShownPages(window), std::make_pair(int(MainPage::Welcome), int(ToolBarPage::Empty)));

    // Closed while another page is shown (the options page): that page stays.
    ShowPages(window, MainPage::Options, ToolBarPage::Empty);
    emit window.Controller().model.signalModelClosed();
    EXPECT_EQ(ShownPages(window), std::make_pair(int(MainPage::Options), int(ToolBarPage::Empty)));
}

TEST(ViewPagesTest, TheCaseInformationDialogEditsTheRecordOnlyWhenAccepted)
{
    ASSERT_TRUE(InstallEditionTranslator(Resources::EditionVKR));
    ViewWindow window;
    Model::CaseInfo info;
    info.caseNumber = "C-17";
    info.examiner = "Dana";
    // The rejected round makes the same edit as the accepted one, so the missing signal comes from
    // the answer and not from an unchanged record.
    for (const bool accept : { false, true }) {
        SCOPED_TRACE(accept ? "accepted" : "rejected");
        window.Controller().ClearCalls();
        ShowPages(window, MainPage::ViewData, ToolBarPage::MainToolbar);
        QSignalSpy changed(&window.View(), &IView::signalCaseInfoChanged);
        // Starts as false and is set inside the handler, so the check after the block also fails
        // if the dialog never opened.
        bool withoutParent = false;
        {
            ScopedModalHandler answer([&](QDialog& dialog) {
                auto& caseInfo = dynamic_cast<CaseInfoDialogWidget&>(dialog);
                withoutParent = caseInfo.parentWidget() == nullptr;
                // The position is pushed while the dialog is up and popped by the time it has
                // closed, whichever way it was answered.
                EXPECT_EQ(window.View().PageHistoryDepth(), 1u);
                Model::CaseInfo edited = caseInfo.GetCaseInfo();
                EXPECT_EQ(edited.caseNumber, "C-17");
                edited.examiner = "Robin";
                caseInfo.SetCaseInfo(edited, {});
                return int(accept ? QDialog::Accepted : QDialog::Rejected);
            });
            // No case is open in this window, so the entry is switched on by hand.
            window.View().CaseInfoAction()->setEnabled(true);
            window.View().CaseInfoAction()->trigger();
            // The entry only sends a request to the model. The test then plays the model's part by
            // emitting the answer, and that emit returns after the dialog has been answered.
            ASSERT_TRUE(window.Controller().Calls().contains("model slotOnShowCaseInfo"));
            emit window.Controller().model.signalOnShowCaseInfo(info, {});
        }
        EXPECT_TRUE(withoutParent);
        EXPECT_EQ(window.View().PageHistoryDepth(), 0u);
        // Fatal, as the accepted round goes on to read the first recorded signal.
        ASSERT_EQ(changed.count(), accept ? 1 : 0);
        if (accept) {
            EXPECT_EQ(changed.at(0).at(0).value<Model::CaseInfo>().examiner, "Robin");
        }
    }
}

TEST(ViewPagesTest, TheGalleryChoosesTheBackButton)
{
    ASSERT_TRUE(InstallEditionTranslator(Resources::EditionVKR));
    ViewWindow window;
    Ui::VelmoraKRClass& form = window.Form();
    window.View().slotChangeToolbarButton(true);
    // Tests isHidden, not isVisible: the window is never shown here, so isVisible would be false
    // for both buttons.
    EXPECT_TRUE(form.pushButtonBackToWelcomeViewPage->isHidden());
    EXPECT_FALSE(form.pushButtonBackToThumbnails->isHidden());
    window.View().slotChangeToolbarButton(false);
    EXPECT_FALSE(form.pushButtonBackToWelcomeViewPage->isHidden());
    EXPECT_TRUE(form.pushButtonBackToThumbnails->isHidden());
}

} // namespace
