/*
 * Checks the core of the main window's view: construction and what it logs, the refusal of a wrong
 * parent, the page history, the removal of grid tab pages, the order of destruction, the logs
 * folder and style sheet loading. Most tests build a ViewWindow, call its view directly and read
 * the result back from the form's widgets. Where log lines are counted, the TestLog is created
 * before the code that writes them, since much of the logging happens in constructors. The two
 * refusal tests set up their windows by hand, because there the view's constructor throws.
 */
#include "platform/tracing/Tracer.h"
#include "platform/utils/ModuleFolder.h"
#include "tests/mainwindow/BoxWatch.h"
#include "tests/mainwindow/ViewWindow.h"
#include "tests/support/TestLog.h"
#include "widgets/DialogsManager.h"

#include <gtest/gtest.h>

#include <QMainWindow>
#include <QPointer>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

#include <cerrno>
#include <stdexcept>

namespace {

const char WrongParentLine[] = "Function: ModelViewController::MVC_View::MVC_View. velmoraKR pointer is 0.";

TEST(ViewCoreTest, AParentOtherThanTheMainWindowIsLoggedAndRefused)
{
    TestLog log("view-plain-parent");
    QMainWindow plain;
    Ui::VelmoraKRClass form;
    form.setupUi(&plain);
    try {
        TestView view(&form, &plain, 0);
        // Reached only if the constructor returns; without it, an accepted parent would skip the
        // catch block and the check of the message.
        ADD_FAILURE() << "the view was made";
    } catch (const std::runtime_error& error) {
        EXPECT_STREQ(error.what(), "velmoraKR pointer is 0.");
    }
    EXPECT_EQ(log.Count(WrongParentLine), 1u);
    // The BEGIN line is written even though construction fails, so the parent is refused inside
    // the logged part of the constructor.
    EXPECT_EQ(log.Count("ModelViewController::MVC_View::MVC_View [BEGIN]"), 1u);
    EXPECT_EQ(log.Count("[ERROR]: DETECT EXCEPTION IN [ModelViewController::MVC_View::MVC_View]"), 1u);
}

TEST(ViewCoreTest, AMainWindowWhoseViewRefusesItsParentReportsItOnceAndLivesOn)
{
    TestLog log("view-refused-in-window");
    QMainWindow plain;
    // Has to exist before the window, because the error box appears while the window is being
    // constructed.
    BoxWatch watch;
    bool controllerMade = false;
    EditionTable table;
    // Ignores the window it is offered and passes the plain one, so the view throws inside
    // VelmoraKR's own constructor. The plain window is captured by reference and is declared
    // first, so it outlives its use here.
    table[0].makeView = [&plain](Ui::VelmoraKRClass* form, VelmoraKR*) { return std::make_shared<TestView>(form, &plain, 0); };
    table[0].makeController = [&controllerMade](Ui::VelmoraKRClass*, VelmoraKR*, ModelViewController::IView*) {
        controllerMade = true;
        return ControllerHandle();
    };
    VelmoraKR window(0, nullptr, Qt::WindowFlags(), table);
    EXPECT_EQ(watch.boxes, 1);
    EXPECT_EQ(watch.icon, QMessageBox::Critical);
    EXPECT_EQ(watch.parent, &window);
    EXPECT_FALSE(controllerMade);
    EXPECT_EQ(log.Count(WrongParentLine), 1u);
    EXPECT_EQ(log.Count("VelmoraKR::Error initializing ModelViewController::MVC_Controller. Error=velmoraKR pointer is 0."), 1u);
    // The window now has neither view nor controller, and showing and closing it must still work;
    // close() returns true only when the window really closed.
    window.show();
    EXPECT_TRUE(window.close());
}

TEST(ViewCoreTest, ConstructionLeavesTheTimerIdleAndSizesTheWindow)
{
    TestLog log("view-construction");
    ViewWindow window;
    const QTimer* timer = window.View().TotalSizeTimer();
    ASSERT_NE(timer, nullptr);
    // The timer's parent is the main window and not the view, although it has to go together with
    // the view, as the release test further down checks.
    EXPECT_EQ(timer->parent(), &window.Window());
    EXPECT_EQ(timer->interval(), 2000);
    EXPECT_FALSE(timer->isActive());
    EXPECT_EQ(window.Window().minimumHeight(), 760);
    EXPECT_EQ(window.Form().labelDeviceImage->minimumSize(), QSize(170, 170));
    EXPECT_EQ(window.Form().labelDeviceImage->maximumSize(), QSize(170, 170));
    // isHidden() reads the widget's own hidden state, so the check holds whether or not the window
    // around it has been shown.
    EXPECT_TRUE(window.Form().widgetRecoveredDataViewer->isHidden());
    EXPECT_TRUE(window.Form().pushButtonBackToThumbnails->isHidden());
    EXPECT_NE(window.View().GetDialogsManager(), nullptr);
    // Compares addresses: the view hands out the dialogs manager's own settings object, not a copy
    // that could drift apart from it.
    EXPECT_EQ(window.View().GetSettings(), &window.View().GetDialogsManager()->GetSettings());
    EXPECT_EQ(log.Count("ModelViewController::MVC_View::MVC_View [BEGIN]"), 1u);
    EXPECT_EQ(log.Count("ModelViewController::MVC_View::MVC_View [END]"), 1u);
    EXPECT_EQ(log.Count("ModelViewController::MVC_View::SetupWidgets [END]"), 1u);
}

TEST(ViewCoreTest, ThePageHistoryGoesBackTwiceAndThenRefuses)
{
    ViewWindow window;
    Ui::VelmoraKRClass& form = window.Form();
    TestView& view = window.View();
    const auto pages
        = [&form] { return std::make_pair(form.stackedMainPage->currentIndex(), form.stackedToolBar->currentIndex()); };
    // The two stacks get different indexes, so mixing them up would show. The states pushed are
    // (3, 2) and (4, 3), and (5, 1) is left unpushed; the pops give (4, 3), then (3, 2), and the
    // third returns false and leaves (3, 2) in place.
    form.stackedMainPage->setCurrentIndex(3);
    form.stackedToolBar->setCurrentIndex(2);
    view.PushPageState();
    form.stackedMainPage->setCurrentIndex(4);
    form.stackedToolBar->setCurrentIndex(3);
    view.PushPageState();
    form.stackedMainPage->setCurrentIndex(5);
    form.stackedToolBar->setCurrentIndex(1);

    EXPECT_TRUE(view.PopPageState());
    EXPECT_EQ(pages(), std::make_pair(4, 3));
    EXPECT_TRUE(view.PopPageState());
    EXPECT_EQ(pages(), std::make_pair(3, 2));
    EXPECT_FALSE(view.PopPageState());
    EXPECT_EQ(pages(), std::make_pair(3, 2));
}

TEST(ViewCoreTest, DeletingTheGridTabPagesKeepsTheirTablesAliveAndParentless)
{
    ViewWindow window;
    std::vector<std::unique_ptr<QTableWidget>> tables;
    std::vector<QPointer<QWidget>> pages;
    for (int i = 0; i < 3; ++i) {
        auto* page = new QWidget;
        auto* layout = new QVBoxLayout(page);
        tables.push_back(std::make_unique<QTableWidget>());
        // The layout makes the table a child of the page, so page and unique_ptr both own it for
        // now. A page deleted with its table still inside would leave the unique_ptr to delete the
        // table a second time.
        layout->addWidget(tables.back().get());
        pages.emplace_back(page);
        window.View().GridTabPages().push_back(page);
    }
    window.View().DeleteGridTabPages();
    for (int i = 0; i < 3; ++i) {
        // The QPointer is null only once the page is destroyed, so the pages must be deleted
        // within the call and not left to the event loop.
        EXPECT_TRUE(pages[i].isNull()) << i;
        EXPECT_EQ(tables[i]->parent(), nullptr) << i;
        EXPECT_TRUE(tables[i]->isHidden()) << i;
    }
    EXPECT_TRUE(window.View().GridTabPages().empty());
    // A second call finds an empty list and must do nothing.
    window.View().DeleteGridTabPages();
    EXPECT_TRUE(window.View().GridTabPages().empty());
}

TEST(ViewCoreTest, TheWindowReleasesTheViewFirstAndTheTimerWithIt)
{
    bool controllerAlive = true;
    bool viewGoneBeforeController = false;
    bool timerGoneWithView = false;
    QPointer<QTimer> timer;
    {
        ViewWindow window;
        timer = window.View().TotalSizeTimer();
        QObject::connect(&window.Controller(), &QObject::destroyed, [&] { controllerAlive = false; });
        // QObject emits destroyed from its base destructor, when the view's own destructor has
        // already run. A timer that is null here was therefore deleted by the view and not later
        // by its parent window.
        QObject::connect(&window.View(), &QObject::destroyed, [&] {
            viewGoneBeforeController = controllerAlive;
            timerGoneWithView = timer.isNull();
        });
    }
    EXPECT_FALSE(controllerAlive);
    EXPECT_TRUE(viewGoneBeforeController);
    EXPECT_TRUE(timerGoneWithView);
}

TEST(ViewCoreTest, TheLogsFolderIsTheTracersFolder)
{
    ViewWindow window;
    const QString folder = window.View().GetLogsFolder();
    EXPECT_EQ(folder, QString::fromStdString(Utilities::Common::GetModuleFolder()) + QStringLiteral("/logs/"));
    EXPECT_EQ(QString::fromStdString(Tracer::GetLogFilePath("GUI.log")), folder + QStringLiteral("GUI.log"));
}

TEST(ViewCoreTest, TheEditionHooksOfTheBaseView)
{
    ViewWindow window;
    EXPECT_EQ(window.View().GetEditionFolder(), QStringLiteral("VKR/"));
    EXPECT_EQ(window.View().GetManualFileName(), u"Velmora Korvath manual.pdf");
}

TEST(ViewCoreTest, AStyleSheetThatCannotBeOpenedIsLoggedAndTheWidgetKeepsItsSheet)
{
    ViewWindow window;
    const struct {
        QString path;
        const char* lastError;
    } cases[] = {
        // Qt's resource files set no errno; the file's own error says it could not be opened.
        { QStringLiteral(":/VelmoraKR/Resources/Stylesheets/VKR/Missing.qss"), "Last Error = 5" },
        { QStringLiteral("/nonexistent/Missing.qss"), "Last Error = 2" },
    };
    for (const auto& row : cases) {
        // A new log for each row, so that the comparison below sees just this row's lines and
        // fails on any extra one.
        TestLog log("view-style-sheet");
        QWidget widget;
        widget.setStyleSheet(QStringLiteral("QWidget { color: red; }"));
        // Plants a stale error: if the view reported a leftover errno for the resource file, the
        // log would show this value instead of 5.
        errno = EACCES;
        window.View().LoadStyleSheet(&widget, row.path);
        const std::vector<std::string> expected { "Error can't open the " + row.path.toStdString(), row.lastError };
        EXPECT_EQ(log.Lines(), expected);
        EXPECT_EQ(widget.styleSheet(), QStringLiteral("QWidget { color: red; }"));
    }
}

} // namespace
