/*
 * Checks the header menus of a main window built through ViewWindow: which entries are enabled in
 * which model state, what each menu lists, where it opens and where its entries lead. Read folds
 * many enabled flags into one Enabled value, so that a table row can state a whole outcome, and
 * the rows build their steps from Disable and DisableThenEnable. Tests that compare entry texts
 * install an edition's translator before they create the window. Results are read from the
 * widgets, from signal spies or from the call log of window.Controller().
 */
#include "mainwindow/FormPages.h"
#include "resources/EditionResources.h"
#include "tests/mainwindow/ViewWindow.h"
#include "tests/support/WidgetTestSupport.h"
#include "widgets/ModalSeam.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QCursor>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <functional>
#include <vector>

namespace {

using ModelViewController::DataBaseModelState;

// Which entries and widgets are enabled, by the groups that the operations treat alike.
struct Enabled {
    bool openAndExit;
    bool caseInfo;
    bool options;
    bool startButtons;
    // The two caption groups are folded differently in Read: this one is true when both small
    // labels are on, largeCaptions when at least one of its three is. An expected true here with
    // false there therefore pins all five labels.
    bool smallCaptions;
    bool largeCaptions;
    bool caseWidgets;
};

// Mixed groups are reported with EXPECT rather than ASSERT, because a fatal assertion needs a
// function that returns void and the caller wants the value in either case.
Enabled Read(ViewWindow& window)
{
    TestView& view = window.View();
    Ui::VelmoraKRClass& form = window.Form();
    const auto all = [](std::initializer_list<bool> values) {
        for (bool value : values) {
            if (!value)
                return false;
        }
        return true;
    };
    const auto any = [](std::initializer_list<bool> values) {
        for (bool value : values) {
            if (value)
                return true;
        }
        return false;
    };
    // Exit is never disabled: a group reads off only when its other members are.
    EXPECT_TRUE(view.ExitAction()->isEnabled());
    const bool startButtons
        = all({ form.pushButtonOpenCase_VKR_page->isEnabled(), form.pushButtonOpenCase_VKR_page_Small->isEnabled(),
            form.pushButtonStartAcquisition_VKR_page->isEnabled(), form.pushButtonStartAcquisition_VKR_page_Small->isEnabled() });
    // All and any agree only when the four buttons share one state. With three on and one off, all
    // gives false and any gives true, so the check fails instead of the group passing as off.
    EXPECT_EQ(startButtons,
        any({ form.pushButtonOpenCase_VKR_page->isEnabled(), form.pushButtonOpenCase_VKR_page_Small->isEnabled(),
            form.pushButtonStartAcquisition_VKR_page->isEnabled(),
            form.pushButtonStartAcquisition_VKR_page_Small->isEnabled() }));
    const bool caseWidgets = all({ form.pushButtonBackToCase->isEnabled(), form.pushButtonBackToWelcomeViewPage->isEnabled(),
        form.lineEditSearch->isEnabled(), form.pushButtonSearch->isEnabled(), form.pushButtonSearchAdvanced->isEnabled() });
    EXPECT_EQ(caseWidgets,
        any({ form.pushButtonBackToCase->isEnabled(), form.pushButtonBackToWelcomeViewPage->isEnabled(),
            form.lineEditSearch->isEnabled(), form.pushButtonSearch->isEnabled(), form.pushButtonSearchAdvanced->isEnabled() }));
    // The values follow the field order of Enabled. They are all bool, so a swapped pair would
    // still compile and be compared with the wrong expectation.
    return { view.OpenAction()->isEnabled(), view.CaseInfoAction()->isEnabled(), view.OptionsAction()->isEnabled(), startButtons,
        form.labelStartAcquisition_2->isEnabled() && form.labelOpenCase_3->isEnabled(),
        form.labelStartAcquisition->isEnabled() || form.labelOpenCase->isEnabled() || form.labelOpenCase_2->isEnabled(),
        caseWidgets };
}

struct ActionsCase {
    const char* name;
    std::function<void(TestView&)> steps;
    Enabled expected;
};

const std::function<void(TestView&)> Disable = [](TestView& view) { view.DisableActions(); };

// Returns the steps without running them. The states are captured by copy, as the parameter is
// gone when the row runs; { 1, 2 } gives DisableActions, EnableActions(1), EnableActions(2).
std::function<void(TestView&)> DisableThenEnable(std::vector<int> states)
{
    return [states](TestView& view) {
        view.DisableActions();
        for (int state : states)
            view.EnableActions(state);
    };
}

// All rows share one window, so each starts with DisableActions to shed what the row before left.
// States 0 and 2 add the same entries after a disable, but neither takes away what state 1 has
// given: { 1, 2 } and { 1, 0 } both still read as newData.
TEST(ViewMenusTest, EnablingAndDisablingFollowTheModelState)
{
    // Read these by position: the third value is options, which stays enabled even after
    // DisableActions.
    const Enabled off { false, false, true, false, false, false, false };
    const Enabled noCase { true, false, true, true, true, false, false };
    const Enabled newData { true, true, true, true, true, false, true };
    const ActionsCase cases[] = {
        { "disabled", Disable, off },
        { "no case", DisableThenEnable({ 0 }), noCase },
        { "case open", DisableThenEnable({ 2 }), noCase },
        { "new data", DisableThenEnable({ 1 }), newData },
        { "another state counts as new data", DisableThenEnable({ 7 }), newData },
        { "case open after new data keeps them", DisableThenEnable({ 1, 2 }), newData },
        { "no case after new data keeps them", DisableThenEnable({ 1, 0 }), newData },
        { "disabled after new data",
            [](TestView& view) {
                // DisableThenEnable only builds the function, so the second pair of parentheses is
                // what runs it on the view.
                DisableThenEnable({ 1 })(view);
                view.DisableActions();
            },
            off },
        { "an opened case, then case open",
            [](TestView& view) {
                view.DisableActions();
                // Opening a model takes the place of EnableActions(1) here: the case entries it
                // turns on must survive the state 2 that follows, as they do in the { 1, 2 } row.
                view.slotModelOpened(nullptr);
                view.EnableActions(2);
            },
            newData },
    };
    ASSERT_TRUE(InstallEditionTranslator(Resources::EditionVKR));
    ViewWindow window;
    for (const ActionsCase& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        testCase.steps(window.View());
        const Enabled read = Read(window);
        EXPECT_EQ(read.openAndExit, testCase.expected.openAndExit);
        EXPECT_EQ(read.caseInfo, testCase.expected.caseInfo);
        EXPECT_EQ(read.options, testCase.expected.options);
        EXPECT_EQ(read.startButtons, testCase.expected.startButtons);
        EXPECT_EQ(read.smallCaptions, testCase.expected.smallCaptions);
        EXPECT_EQ(read.largeCaptions, testCase.expected.largeCaptions);
        EXPECT_EQ(read.caseWidgets, testCase.expected.caseWidgets);
        // Back to the start for the next row, which begins with DisableActions.
        window.View().EnableActions(0);
    }
}

TEST(ViewMenusTest, TheEnableRequestReachesTheOperationThroughTheView)
{
    ASSERT_TRUE(InstallEditionTranslator(Resources::EditionVKR));
    ViewWindow window;
    // Case Information has to be off first, or finding it on below would prove nothing. No events
    // are processed after the emit, so the request must be handled within it.
    window.View().DisableActions();
    emit window.View().signalEnableActions(ModelViewController::CaseWithNewData);
    EXPECT_TRUE(window.View().CaseInfoAction()->isEnabled());
}

// Separators are listed as "-" so that their places are compared too. A button without a menu
// yields a marker entry, which makes the comparison fail with a readable list instead of
// dereferencing null.
QStringList Entries(const QPushButton* button)
{
    QStringList entries;
    if (!button->menu())
        return { QStringLiteral("(no menu)") };
    for (const QAction* action : button->menu()->actions())
        entries << (action->isSeparator() ? QStringLiteral("-") : action->text());
    return entries;
}

TEST(ViewMenusTest, EachButtonOwnsItsMenuWithTheTranslatedEntries)
{
    ASSERT_TRUE(InstallEditionTranslator(Resources::EditionVKR));
    ViewWindow window;
    Ui::VelmoraKRClass& form = window.Form();
    for (QPushButton* button : { form.pushButtonFile, form.pushButtonEdit, form.pushButtonTools, form.pushButtonHelp }) {
        // Fatal, since the next line and the later menu lookups dereference the menu.
        ASSERT_NE(button->menu(), nullptr) << button->objectName().toStdString();
        EXPECT_EQ(button->menu()->parent(), button);
    }
    // The entries of later pages join at their places between the separators.
    EXPECT_EQ(Entries(form.pushButtonFile),
        (QStringList { "Open Case...", "Save As...", "Case Information", "-", "Start Acquisition", "-",
            "Export to Microsoft Excel...", "Open in Korvath...", "-", "Exit" }));
    EXPECT_EQ(Entries(form.pushButtonEdit),
        (QStringList { "Properties", "Bookmarks", "Acquisition Details", "Extended View", "Search Results" }));
    EXPECT_EQ(Entries(form.pushButtonTools), (QStringList { "Validate Case...", "-", "Options..." }));
    EXPECT_EQ(Entries(form.pushButtonHelp), (QStringList { "Help", "-", "About Qt", "About" }));
    // Separators count as actions: index 1 is the "-" after Help, so 2 is About Qt and 3 is About.
    const QList<QAction*> help = form.pushButtonHelp->menu()->actions();
    EXPECT_EQ(help[0]->toolTip(), "View User Manual");
    EXPECT_EQ(help[0]->shortcut(), QKeySequence(Qt::Key_F1));
    EXPECT_FALSE(help[2]->icon().isNull());
    EXPECT_TRUE(help[3]->icon().isNull());
    EXPECT_EQ(window.View().OpenAction()->toolTip(), "Open a previously created case");
    // The action's parent is the view, whereas the menu's parent is its button; destroying a menu
    // therefore doesn't destroy this action.
    EXPECT_EQ(window.View().OpenAction()->parent(), &window.View());
    EXPECT_FALSE(window.View().CaseInfoAction()->isEnabled());
}

// While a header menu is open its button hears nothing of the pointer leaving for another header button; once the
// menu has gone, the button stays highlighted only when the pointer is over it.
TEST(ViewMenusTest, AClosedMenuLeavesItsButtonHighlightedOnlyUnderThePointer)
{
    ViewWindow window;
    window.Window().resize(1200, 800);
    window.Window().show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window.Window()));
    QPushButton* file = window.Form().pushButtonFile;
    QPushButton* tools = window.Form().pushButtonTools;
    // With the pointer over tools, the highlight forced on below has to be gone after the menu
    // closes. The file round guards the other side, where clearing it regardless would be wrong.
    for (QPushButton* pointed : { tools, file }) {
        SCOPED_TRACE(pointed->objectName().toStdString());
        QCursor::setPos(pointed->mapToGlobal(pointed->rect().center()));
        // Handles the pointer's move now, so that its enter and leave events don't overwrite the
        // attribute set by hand next.
        QCoreApplication::processEvents();
        // As the pointer's entry before the click that opened the menu left it.
        file->setAttribute(Qt::WA_UnderMouse, true);
        file->menu()->popup(file->mapToGlobal(QPoint(0, file->height())));
        file->menu()->hide();
        EXPECT_EQ(file->underMouse(), pointed == file);
    }
}

// The header's buttons sit at the window's right edge: each menu opens inside the window, ending at its button's
// right edge when it is wider than the room beside its button.
TEST(ViewMenusTest, EachMenuOpensInsideTheWindow)
{
    ViewWindow window;
    QWidget& main = window.Window();
    // With the left edge at -600, a width of 1024 puts the right edge near x = 424, frame aside.
    main.resize(1024, 700);
    // The window's right edge lies far left of the screen's, so that only the window can hold a menu back.
    main.move(-600, 0);
    main.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&main));
    // Measured once the window is exposed, because a window manager may place or size it
    // differently from what was asked.
    const int windowLeft = main.mapToGlobal(QPoint(0, 0)).x();
    const int windowRight = windowLeft + main.width();
    Ui::VelmoraKRClass& form = window.Form();
    for (QPushButton* button : { form.pushButtonFile, form.pushButtonEdit, form.pushButtonTools, form.pushButtonHelp }) {
        SCOPED_TRACE(button->objectName().toStdString());
        QMenu* menu = button->menu();
        ASSERT_NE(menu, nullptr);
        // Where the button drops its menu.
        menu->popup(button->mapToGlobal(QPoint(0, button->height())));
        ASSERT_TRUE(menu->isVisible());
        const QRect shown = menu->geometry();
        // Uses x + width, as QRect::right() is one less than the true edge.
        EXPECT_LE(shown.x() + shown.width(), windowRight);
        EXPECT_GE(shown.x(), windowLeft);
        // Only the horizontal position may be adjusted; the menu still starts right below its
        // button.
        EXPECT_EQ(shown.y(), button->mapToGlobal(QPoint(0, button->height())).y());
        menu->hide();
    }
}

// The entries whose slots belong to the export and validation pages: how each is made and where it leads.
TEST(ViewMenusTest, TheExportAndValidationEntriesLeadToTheirSlots)
{
    ASSERT_TRUE(InstallEditionTranslator(Resources::EditionVKR));
    ViewWindow window;
    Ui::VelmoraKRClass& form = window.Form();
    // Indices include separators: 3 and 5 are separators, so 4 is Start Acquisition and 6 is the
    // Excel export.
    const QList<QAction*> file = form.pushButtonFile->menu()->actions();
    QAction* validate = form.pushButtonTools->menu()->actions().at(0);
    const struct {
        QAction* action;
        const char* toolTip;
        QKeySequence shortcut;
        const char* call;
    } entries[] = {
        { file[1], "Rename the currently opened case", QKeySequence(Qt::CTRL + Qt::Key_S), "controller slotSaveCase" },
        { file[4], "Start data acquisition from the device", QKeySequence(Qt::Key_F5), "controller slotAcquisitionStarted" },
        { file[6], "Export the acquired data to Microsoft Excel Workbook", QKeySequence(), nullptr },
        { file[7], "Open the acquired data in Halvorn Corporation's Velmora Korvath", QKeySequence(),
            "controller slotOnExportToKorvath" },
        { validate, "Validate Case", QKeySequence(Qt::CTRL + Qt::Key_L), "controller slotOnValidate" },
    };
    // Off until a case offers them; the acquisition is on from the start.
    for (const auto& entry : entries)
        EXPECT_EQ(entry.action->isEnabled(), entry.action == file[4]) << entry.toolTip;
    // Comes after the loop above, which has to see the entries as they are before a case is
    // opened.
    window.View().slotModelOpened(nullptr);
    // The validation dialog shows at once; here it is closed at once.
    ScopedModalHandler close([](QDialog&) { return int(QDialog::Rejected); });
    for (const auto& entry : entries) {
        SCOPED_TRACE(entry.toolTip);
        EXPECT_EQ(entry.action->toolTip(), entry.toolTip);
        EXPECT_EQ(entry.action->shortcut(), entry.shortcut);
        EXPECT_EQ(entry.action->parent(), &window.View());
        // Emptied for each entry, so that the exact comparison below also fails on a surplus call.
        // A null call expects an empty log, as for the Excel entry.
        window.Controller().ClearCalls();
        entry.action->trigger();
        EXPECT_EQ(window.Controller().Calls(), entry.call ? QStringList { entry.call } : QStringList());
    }
    // The Excel entry opens the export page.
    EXPECT_EQ(form.stackedMainPage->currentIndex(), FormPages::MainPage::ExportToExcel);
}

TEST(ViewMenusTest, AboutQtShowsQtsOwnBox)
{
    ViewWindow window;
    QString shown;
    // Qt's static box runs its own loop: close it from there.
    QTimer closer;
    // The timer repeats, so a tick that comes before the box is up finds no modal widget and
    // leaves the work to a later one. The title is read before close, while the box certainly
    // exists.
    QObject::connect(&closer, &QTimer::timeout, [&shown] {
        if (QWidget* box = QApplication::activeModalWidget()) {
            shown = box->windowTitle();
            box->close();
        }
    });
    // Has to run before the trigger, which returns only once the box is closed.
    closer.start(10);
    window.Form().pushButtonHelp->menu()->actions().at(2)->trigger();
    EXPECT_EQ(shown, "About Qt");
}

TEST(ViewMenusTest, TheWorkspaceEditionsNameTheirEntries)
{
    // The order and the separators are the same as in the case edition; the open, information and
    // start entries carry other words.
    ASSERT_TRUE(InstallEditionTranslator(Resources::EditionQFP));
    ViewWindow window(1);
    EXPECT_EQ(Entries(window.Form().pushButtonFile),
        (QStringList { "Open Workspace...", "Save As...", "Workspace Information", "-", "Start Recovery", "-",
            "Export to Microsoft Excel...", "Open in Korvath...", "-", "Exit" }));
}

TEST(ViewMenusTest, ShortcutsReachTheirSlotsWhileTheirEntriesAreEnabled)
{
    ASSERT_TRUE(InstallEditionTranslator(Resources::EditionVKR));
    ViewWindow window;
    VelmoraKR& mainWindow = window.Window();
    mainWindow.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&mainWindow));
    mainWindow.activateWindow();
    // Qt matches window shortcuts against the active window, so the window is shown, exposed and
    // made active before the first key.
    QApplication::setActiveWindow(&mainWindow);
    TestView& view = window.View();
    QSignalSpy open(&view, &ModelViewController::IView::signalPushButtonOpenCaseClicked);
    QSignalSpy close(&view, &ModelViewController::IView::signalOnClose);
    QSignalSpy options(&view, &ModelViewController::IView::signalOptionsRestore);
    QSignalSpy caseInfo(&view, &ModelViewController::IView::signalOnShowCaseInfo);
    QTest::keyClick(&mainWindow, Qt::Key_O, Qt::ControlModifier);
    QTest::keyClick(&mainWindow, Qt::Key_F12, Qt::ControlModifier);
    QTest::keyClick(&mainWindow, Qt::Key_I, Qt::ControlModifier);
    EXPECT_EQ(open.count(), 1);
    EXPECT_EQ(options.count(), 1);
    EXPECT_EQ(caseInfo.count(), 0);
    view.slotModelOpened(nullptr);
    QTest::keyClick(&mainWindow, Qt::Key_I, Qt::ControlModifier);
    EXPECT_EQ(caseInfo.count(), 1);
    QTest::keyClick(&mainWindow, Qt::Key_Q, Qt::ControlModifier);
    EXPECT_EQ(close.count(), 1);
    EXPECT_TRUE(window.Controller().Calls().contains("controller slotOnClose"));
}

} // namespace
