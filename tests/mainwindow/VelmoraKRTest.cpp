/*
 * Checks how the main window builds, uses and releases the view and controller that its edition
 * table supplies, and how it behaves when a factory throws or the edition has no entry. Most of
 * these tests pass in a table whose factories write to a recorder, then compare the recorded order
 * or drive the fake controller. The recorder and the log are declared before the window, because
 * construction already writes to them and destruction still does. The remaining tests look at the
 * window alone: its form, title, dragging and status table.
 */
#include "mainwindow/VelmoraKR.h"
#include "mvc/IView.h"
#include "tests/mainwindow/BoxWatch.h"
#include "tests/mvc/support/FakeController.h"
#include "tests/support/TestLog.h"
#include "tests/support/WidgetTestSupport.h"
#include "widgets/ModalSeam.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QMessageBox>
#include <QMouseEvent>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTableWidget>
#include <QTest>

#include <stdexcept>
#include <string>
#include <vector>

namespace {

// What a test edition table did, in order: "view <code>", "controller <code>", "view released",
// "controller released". The views are stand-ins at a marked address that nobody dereferences; only their release
// is watched.
struct Recorder {
    std::vector<std::string> events;
    // Weak, so that the recorder does not keep the controller alive and its release is seen when
    // the window lets go of it.
    std::weak_ptr<FakeController> controller;
    const ModelViewController::IView* viewGivenToController = nullptr;
};

// Lends its address as a non-null value that can be compared for identity. No view object exists
// there, so a call through it would be undefined.
char viewMark;
ModelViewController::IView* const MarkedView = reinterpret_cast<ModelViewController::IView*>(&viewMark);

// Fills each slot of the table with factories that record their own code. They hold the recorder
// by reference, so it must outlive the window built from the table.
EditionTable RecordingTable(Recorder& recorder)
{
    EditionTable table;
    for (size_t code = 0; code < table.size(); ++code) {
        // Captured by value below, since this string ends with its loop pass while the factories
        // run later.
        const std::string number = std::to_string(code);
        table[code].makeView = [&recorder, number](Ui::VelmoraKRClass* form, VelmoraKR* window) {
            EXPECT_NE(form, nullptr);
            // The window must already know its edition when it asks for the view.
            EXPECT_EQ(std::to_string(window->GetEdition()), number);
            recorder.events.push_back("view " + number);
            // A shared pointer made from null with a deleter still runs that deleter when its last
            // owner goes, which gives a release event without any object to delete.
            const std::shared_ptr<void> release(nullptr, [&recorder](void*) { recorder.events.push_back("view released"); });
            // Shares ownership with the release pointer but points at the mark: the window sees
            // the marked address, and dropping the last copy records the release.
            return std::shared_ptr<ModelViewController::IView>(release, MarkedView);
        };
        table[code].makeController = [&recorder, number](Ui::VelmoraKRClass* form, VelmoraKR*, ModelViewController::IView* view) {
            EXPECT_NE(form, nullptr);
            recorder.events.push_back("controller " + number);
            recorder.viewGivenToController = view;
            // The fake is given no view, because the marked address must not be used as one; the
            // address received is kept in the recorder for comparison instead.
            auto controller
                = std::make_shared<FakeController>(nullptr, [&recorder] { recorder.events.push_back("controller released"); });
            recorder.controller = controller;
            return FakeController::Handle(controller);
        };
    }
    return table;
}

TEST(VelmoraKRTest, BuildsItsFormUnderItsTracerAndKeepsTheEdition)
{
    // Opened before the window, so that the lines its constructor writes are counted.
    TestLog log("velmorakr-construction");
    // The form alone: an empty edition table makes no view and no controller.
    const VelmoraKR window(2, nullptr, Qt::WindowFlags(), EditionTable());
    EXPECT_EQ(window.GetEdition(), 2);
    EXPECT_EQ(window.objectName(), QStringLiteral("VelmoraKRClass"));
    EXPECT_EQ(window.size(), QSize(1024, 682));
    EXPECT_EQ(window.minimumSize(), QSize(1024, 560));
    EXPECT_EQ(window.locale(), QLocale(QLocale::English, QLocale::UnitedStates));
    EXPECT_EQ(window.font().family(), QStringLiteral("Trebuchet MS"));
    EXPECT_NE(window.findChild<QStackedWidget*>(QStringLiteral("stackedMainPage")), nullptr);
    EXPECT_EQ(log.Count("VelmoraKR::VelmoraKR [BEGIN]"), 1u);
    EXPECT_EQ(log.Count("VelmoraKR::VelmoraKR [END]"), 1u);
}

TEST(VelmoraKRTest, TakesItsParentAndWindowFlags)
{
    QWidget parent;
    // Declared after its parent and so destroyed first, which takes it off the parent's list of
    // children; otherwise the parent would delete an object that lives on the stack.
    const VelmoraKR window(0, &parent, Qt::Tool, EditionTable());
    EXPECT_EQ(window.parentWidget(), &parent);
    EXPECT_EQ(window.windowType(), Qt::Tool);
}

TEST(VelmoraKRTest, EachEditionMakesItsViewAndThenItsControllerOverThatView)
{
    for (int code = 0; code < 4; ++code) {
        Recorder recorder;
        const VelmoraKR window(code, nullptr, Qt::WindowFlags(), RecordingTable(recorder));
        const std::string number = std::to_string(code);
        EXPECT_EQ(recorder.events, (std::vector<std::string> { "view " + number, "controller " + number }));
        EXPECT_EQ(recorder.viewGivenToController, MarkedView);
    }
}

TEST(VelmoraKRTest, EditionsOutsideTheTableBuildNothingAndCloseAtOnce)
{
    // The codes just past each end of the table: 0 to 3 have entries. The calls below must cope
    // with having no controller to pass anything to.
    for (const int code : { 4, -1 }) {
        Recorder recorder;
        VelmoraKR window(code, nullptr, Qt::WindowFlags(), RecordingTable(recorder));
        window.OpenCaseFile(QStringLiteral("/cases/none.kr"));
        window.ScheduleUpdateQuestion();
        window.show();
        EXPECT_TRUE(window.close()) << code;
        EXPECT_FALSE(window.isVisible());
        // The table has recording factories in all its slots, so an empty list shows that no
        // neighbouring slot was used instead.
        EXPECT_TRUE(recorder.events.empty()) << code;
    }
}

TEST(VelmoraKRTest, AFailingViewIsReportedOnceAndNoControllerIsMade)
{
    // One failure is a standard exception, whose text ends the log line; the other throws an int,
    // which carries no text, so the line stops before the error part.
    const struct {
        std::function<void()> fail;
        const char* logLine;
    } cases[] = {
        { [] { throw std::runtime_error("no form here"); },
            "VelmoraKR::Error initializing ModelViewController::MVC_Controller. Error=no form here" },
        { [] { throw 7; }, "VelmoraKR::Error initializing ModelViewController::MVC_Controller" },
    };
    // The box text is compared with its English wording below, so the translation must be
    // installed first.
    ASSERT_TRUE(InstallEditionTranslator(Resources::EditionVKR));
    for (const auto& row : cases) {
        TestLog log("velmorakr-failing-view");
        Recorder recorder;
        EditionTable table = RecordingTable(recorder);
        // Replaces the recording view factory and records nothing itself, so any event in the
        // recorder would come from a controller being made.
        table[0].makeView = [&row](Ui::VelmoraKRClass*, VelmoraKR*) -> std::shared_ptr<ModelViewController::IView> {
            row.fail();
            // Both rows throw before this; it is here for the declared return type.
            return nullptr;
        };
        // Must be watching before the next line, as the box appears inside the window's
        // constructor.
        BoxWatch watch;
        VelmoraKR window(0, nullptr, Qt::WindowFlags(), table);
        EXPECT_EQ(watch.boxes, 1) << row.logLine;
        EXPECT_EQ(watch.icon, QMessageBox::Critical);
        EXPECT_EQ(watch.title, QStringLiteral("Error"));
        EXPECT_EQ(watch.text,
            QStringLiteral(" Error detected during initializing of the application. Please, verify your "
                           "installation and send logs to Halvorn."));
        EXPECT_EQ(watch.buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
        EXPECT_EQ(watch.parent, &window);
        EXPECT_EQ(log.Count(row.logLine), 1u);
        // Counts by the shared phrase rather than the full line, so a second report of the same
        // failure with a different ending would show up.
        EXPECT_EQ(log.CountLinesWith("Error initializing"), 1u);
        EXPECT_EQ(log.Count("VelmoraKR::VelmoraKR [END]"), 1u);
        EXPECT_TRUE(recorder.events.empty());
        EXPECT_TRUE(window.close());
    }
}

TEST(VelmoraKRTest, AFailingControllerIsReportedOnceAndTheViewStaysUntilTheWindowGoes)
{
    TestLog log("velmorakr-failing-controller");
    Recorder recorder;
    EditionTable table = RecordingTable(recorder);
    // Throws without recording, so the events hold the view's entries alone.
    table[3].makeController = [](Ui::VelmoraKRClass*, VelmoraKR*, ModelViewController::IView*) -> ControllerHandle {
        throw std::runtime_error("no model");
    };
    {
        BoxWatch watch;
        VelmoraKR window(3, nullptr, Qt::WindowFlags(), table);
        EXPECT_EQ(watch.boxes, 1);
        EXPECT_EQ(log.Count("VelmoraKR::Error initializing ModelViewController::MVC_Controller. Error=no model"), 1u);
        window.show();
        EXPECT_TRUE(window.close());
        // Closing hides the window but does not release the view; that happens at the end of this
        // block, which is why the last check stands outside it.
        EXPECT_EQ(recorder.events, std::vector<std::string> { "view 3" });
    }
    EXPECT_EQ(recorder.events, (std::vector<std::string> { "view 3", "view released" }));
}

TEST(VelmoraKRTest, TheControllerDecidesTheCloseEventAndItsSignalClosesThroughTheSamePath)
{
    for (const bool accept : { true, false }) {
        Recorder recorder;
        VelmoraKR window(1, nullptr, Qt::WindowFlags(), RecordingTable(recorder));
        // Empty if no controller was made, or if the window did not keep it.
        const auto controller = recorder.controller.lock();
        ASSERT_TRUE(controller);
        controller->acceptClose = accept;
        window.show();
        EXPECT_EQ(window.close(), accept);
        EXPECT_EQ(window.isVisible(), !accept);
        EXPECT_EQ(controller->closeEvents, 1);

        // An accepted close has hidden the window, so it is shown again to let the signal start
        // from a visible window in both rows. The count then goes from 1 to 2, showing that the
        // signal led to a close event too.
        window.show();
        emit controller->signalOnClose();
        EXPECT_EQ(controller->closeEvents, 2);
        EXPECT_EQ(window.isVisible(), !accept);
    }
}

TEST(VelmoraKRTest, CaseFileAndUpdateQuestionGoToTheControllerOnceEach)
{
    Recorder recorder;
    VelmoraKR window(0, nullptr, Qt::WindowFlags(), RecordingTable(recorder));
    const auto controller = recorder.controller.lock();
    ASSERT_TRUE(controller);
    window.OpenCaseFile(QStringLiteral("/cases/Case 1.kr"));
    window.ScheduleUpdateQuestion();
    EXPECT_EQ(controller->openedCases, QStringList { QStringLiteral("/cases/Case 1.kr") });
    EXPECT_EQ(controller->updateQuestions, 1);
}

TEST(VelmoraKRTest, ReleasesTheViewBeforeTheControllerAfterItsTracer)
{
    TestLog log("velmorakr-destruction");
    Recorder recorder;
    {
        const VelmoraKR window(2, nullptr, Qt::WindowFlags(), RecordingTable(recorder));
        // Drops the two construction entries, leaving what the destructor causes.
        recorder.events.clear();
    }
    EXPECT_EQ(recorder.events, (std::vector<std::string> { "view released", "controller released" }));
    EXPECT_EQ(log.Count("VelmoraKR::~VelmoraKR [BEGIN]"), 1u);
    EXPECT_EQ(log.Count("VelmoraKR::~VelmoraKR [END]"), 1u);
}

TEST(VelmoraKRTest, TitleShowsTheProductNameAndThePathWithForwardSlashes)
{
    // Looked up here as well, so the comparison holds whether or not a translation is installed;
    // without one, translate returns the key itself.
    const QString product = QCoreApplication::translate("VelmoraKR", "VelmoraKR.Title");
    const struct {
        QString path;
        QString title;
    } cases[] = {
        { QStringLiteral("C:\\Cases\\Case 1.kr"), product + QStringLiteral(" - C:/Cases/Case 1.kr") },
        { QStringLiteral("/home/Examiner/Case\\2.KR"), product + QStringLiteral(" - /home/Examiner/Case/2.KR") },
        { QString(), product + QStringLiteral(" - ") },
    };
    // An edition outside the table makes no view or controller, which the title does not need. One
    // window serves all rows, so each title must replace the one before it.
    VelmoraKR window(-1);
    for (const auto& row : cases) {
        window.SetTitleFromPath(row.path);
        EXPECT_EQ(window.windowTitle(), row.title) << row.path.toStdString();
    }
}

void SendMouse(QWidget& widget, QEvent::Type type, QPoint position)
{
    // Qt reports the buttons held after the event: none once the left one is released, the left
    // one during a press or a drag.
    const Qt::MouseButtons buttons = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, position, widget.mapToGlobal(position), Qt::LeftButton, buttons, Qt::NoModifier);
    // Events start out accepted. Clearing that first makes the check below depend on a handler
    // having accepted the event.
    event.ignore();
    QApplication::sendEvent(&widget, &event);
    EXPECT_TRUE(event.isAccepted());
}

TEST(VelmoraKRTest, AnEmbeddedWindowMovesByADragAndATopLevelOneDoesNot)
{
    QWidget parent;
    parent.resize(1600, 1200);
    VelmoraKR embedded(-1);
    embedded.setParent(&parent); // a child widget now, no longer a window of its own
    embedded.move(100, 50);
    ASSERT_FALSE(embedded.isWindow());

    SendMouse(embedded, QEvent::MouseButtonPress, QPoint(10, 10));
    SendMouse(embedded, QEvent::MouseMove, QPoint(30, 25));
    // The cursor went from (10, 10) to (30, 25) inside the widget, a step of (20, 15), so the
    // position goes from (100, 50) to (120, 65).
    EXPECT_EQ(embedded.pos(), QPoint(120, 65));
    SendMouse(embedded, QEvent::MouseButtonRelease, QPoint(30, 25));
    // After the release the offset reads (0, 0): a move now lands where the cursor is.
    const QPoint before = embedded.pos();
    SendMouse(embedded, QEvent::MouseMove, QPoint(5, 7));
    EXPECT_EQ(embedded.pos(), before + QPoint(5, 7));

    VelmoraKR topLevel(-1);
    topLevel.move(200, 100);
    // Read back instead of assumed, since the platform may place a top-level window elsewhere than
    // asked.
    const QPoint origin = topLevel.pos();
    SendMouse(topLevel, QEvent::MouseButtonPress, QPoint(10, 10));
    SendMouse(topLevel, QEvent::MouseMove, QPoint(60, 40));
    SendMouse(topLevel, QEvent::MouseButtonRelease, QPoint(60, 40));
    EXPECT_EQ(topLevel.pos(), origin);
}

// The narrow status table of the acquisition panel shows a feature's name and its status icon without a scroll bar.
TEST(VelmoraKRTest, TheStatusTableShowsNameAndStatusWithoutScrollingSideways)
{
    VelmoraKR window(0, nullptr, Qt::WindowFlags(), EditionTable());
    // A widget on a page that is not current counts as invisible, and the scroll bar check would
    // then pass whatever the column widths were.
    window.findChild<QStackedWidget*>(QStringLiteral("stackedMainPage"))
        ->setCurrentWidget(window.findChild<QWidget*>(QStringLiteral("page_ViewData")));
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    auto* table = window.findChild<QTableWidget*>(QStringLiteral("tableWidgetStatuses"));
    ASSERT_NE(table, nullptr);
    table->insertRow(0);
    table->setItem(0, 0, new QTableWidgetItem(QStringLiteral(" Contacts")));
    QPixmap tick(16, 16);
    tick.fill(Qt::green);
    table->setItem(0, 1, new QTableWidgetItem(QIcon(tick), QString()));
    // Lets the table lay out the new row before its geometry is read.
    QApplication::processEvents();
    EXPECT_FALSE(table->horizontalScrollBar()->isVisible());
    const QRect status = table->visualItemRect(table->item(0, 1));
    // Both values are in viewport coordinates. The 16 pixels are the icon's width, so in a
    // viewport 120 wide the status cell may start at 104 at the latest.
    EXPECT_LE(status.left() + 16, table->viewport()->width());
}

} // namespace
