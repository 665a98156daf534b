/*
 * Makes the steps that drive the program's window through a case: welcome page, device,
 * acquisition, content checks and closing. Each function only builds a closure; nothing happens
 * until the run calls it with the window. What the closures capture by reference, such as the
 * scenario, the counters and the screenshots, must therefore outlive the run. Checks that later
 * actions depend on are fatal and end the run, while comparisons of content are mostly non-fatal,
 * so that one run reports several differences.
 */
#include "tests/mvc/start/endtoend/EditionSteps.h"

#include "mainwindow/FormPages.h"
#include "mainwindow/VelmoraKR.h"
#include "mvc/MVC_Constants.h"
#include "tests/mvc/start/endtoend/AppFolder.h"
#include "tests/mvc/start/endtoend/CaseScenario.h"
#include "tests/mvc/start/endtoend/UpdateQuestion.h"
#include "tests/mvc/start/endtoend/WindowDriving.h"
#include "tests/support/DialogDescription.h"
#include "widgets/PasswordDialogWidget.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QTest>

#include <algorithm>

namespace EditionSteps {

namespace {

    // Records a non-fatal failure and declines the dialog, so the program gets an answer and does
    // not stay blocked in it.
    int Unexpected(QDialog& dialog, const char* expected)
    {
        ADD_FAILURE() << "a dialog other than " << expected << " came: " << DescribeWidget(dialog).toStdString();
        return int(QDialog::Rejected);
    }

    // Sorting makes the comparison independent of the order in which the tree lists its buttons;
    // the expected list must be ascending.
    QList<int> SortedKinds(QWidget& window)
    {
        QList<int> kinds = TreeKinds(window);
        std::sort(kinds.begin(), kinds.end());
        return kinds;
    }

    QMap<QString, int> GridRows(const QList<CaseScenario::Grid>& grids)
    {
        QMap<QString, int> rows;
        for (const CaseScenario::Grid& grid : grids)
            rows.insert(grid.name, grid.rows);
        return rows;
    }

    void ExpectGrids(QWidget& window, int kind, const QList<CaseScenario::Grid>& grids)
    {
        SelectCategory(window, kind);
        const QMap<QString, int> expected = GridRows(grids);
        // The wait's result is dropped on purpose: after a timeout the comparison below fails and
        // prints both maps, which says more than a bare false.
        static_cast<void>(QTest::qWaitFor([&] { return GridTabs(window) == expected; }, ProgramWaitMs));
        EXPECT_EQ(GridTabs(window), expected) << "category " << kind;
    }

    // Captions are compared as a list, so their order and number count as well as the names.
    void ExpectGallery(QWidget& window, int kind, const char* gallery, const QStringList& expected)
    {
        SelectCategory(window, kind);
        static_cast<void>(QTest::qWaitFor([&] { return GalleryCaptions(window, gallery) == expected; }, ProgramWaitMs));
        EXPECT_EQ(GalleryCaptions(window, gallery), expected) << "category " << kind;
    }

    void CloseWindow(QWidget& window)
    {
        window.close();
        EXPECT_TRUE(QTest::qWaitFor([&window] { return !window.isVisible(); }, ProgramWaitMs)) << "the window stayed open";
    }

} // namespace

EndToEndRun::StepBody WelcomePage(int startButtonsPage)
{
    return [startButtonsPage](VelmoraKR& window) {
        ASSERT_TRUE(window.isVisible());
        EXPECT_EQ(CurrentPage(window, "stackedMainPage"), FormPages::MainPage::Welcome);
        EXPECT_EQ(CurrentPage(window, "stackedWidget"), startButtonsPage);
    };
}

// The scenario is held by reference and the path by copy. The device is placed only when the step
// runs, with the program already started, and the count must become exactly 1, which relies on the
// devices folder having been emptied before the start.
EndToEndRun::StepBody DeviceAppears(const CaseScenario& scenario, const QString& trackPath)
{
    return [&scenario, trackPath](VelmoraKR& window) {
        scenario.PlaceDevice(AppFolder::Subfolder(QStringLiteral("devices")), trackPath);
        ASSERT_TRUE(QTest::qWaitFor([&window] { return DeviceCount(window) == 1; }, ProgramWaitMs))
            << "the device did not appear";
    };
}

// The pointer is kept, not the text, so pass a string literal or a name that lives until the step
// runs. The page is checked without waiting, so it has to change within the click.
EndToEndRun::StepBody StartAcquisition(const char* startButton)
{
    return [startButton](VelmoraKR& window) {
        Click(window, startButton);
        ASSERT_EQ(CurrentPage(window, "stackedMainPage"), FormPages::MainPage::SelectDevice);
    };
}

EndToEndRun::StepBody DevicePicked()
{
    return [](VelmoraKR& window) {
        PickDevice(window, 0);
        ASSERT_EQ(CurrentPage(window, "stackedMainPage"), FormPages::MainPage::SelectFeature);
    };
}

EndToEndRun::StepBody AllDataAcquired(const CaseScenario& scenario, int& passwordAsked, StepScreenshots& pictures)
{
    return [&scenario, &passwordAsked, &pictures](VelmoraKR& window) {
        // Installed before the click and kept until the step ends, so it covers the password
        // dialog whenever it comes during the acquisition.
        const ScopedModalHandler password(AnswerPassword(scenario.password, passwordAsked, pictures));
        Click(window, "pushButtonAcquireAllFeatures");
        ASSERT_TRUE(AcquisitionCompletes(window)) << "the acquisition did not complete";
    };
}

bool AcquisitionCompletes(QWidget& window)
{
    return QTest::qWaitFor(
        [&window] { return LabelText(window, "label_Acquisition_Details") == QLatin1String("Acquisition completed"); },
        ProgramWaitMs);
}

EndToEndRun::StepBody CategoriesShowTheirContent(const CaseScenario& scenario)
{
    return [&scenario](VelmoraKR& window) {
        // Ascending, to match SortedKinds, and equal to the feature masks of the scenario taken
        // apart: 640 appears here as 128 and 512.
        const QList<int> kinds { ContactsKind, MessagesKind, PicturesKind, MultimediaKind, RecoveredKind, TrackingHistoryKind };
        static_cast<void>(QTest::qWaitFor([&window, &kinds] { return SortedKinds(window) == kinds; }, ProgramWaitMs));
        ASSERT_EQ(SortedKinds(window), kinds);

        ExpectGrids(window, ContactsKind, scenario.contactGrids);
        ExpectGrids(window, MessagesKind, scenario.messageGrids);
        QStringList firstPage;
        const int perPage = ModelViewController::MVC_Constants::Instance()->picturesPerPage;
        // Only the first page is shown, so the expected names stop at the page size, or at all 120
        // pictures if a page holds more.
        for (int index = 0; index < std::min(perPage, CaseScenario::PictureCount); ++index)
            firstPage << CaseScenario::PictureName(index);
        ExpectGallery(window, PicturesKind, "GraphicsViewWidgetClass", firstPage);
        ExpectGallery(window, MultimediaKind, "MultimediaViewWidgetClass", { scenario.videoName });
        // A recovered item is captioned by its own name, not by the folder it came from.
        ExpectGallery(window, RecoveredKind, "RecoveryDataViewWidgetClass", { scenario.recoveredName });

        SelectCategory(window, TrackingHistoryKind);
        // Fatal, because the placemark checks below dereference the map.
        ASSERT_TRUE(QTest::qWaitFor([&window] { return ShownMap(window) != nullptr; }, ProgramWaitMs)) << "no map";
        for (const QString& placemark : scenario.placemarks)
            EXPECT_TRUE(QTest::qWaitFor([&] { return MapHasPlacemark(*ShownMap(window), placemark); }, ProgramWaitMs))
                << placemark.toStdString();
    };
}

EndToEndRun::StepBody CloseAnsweringSaveQuestion(int button, int& asked, StepScreenshots& pictures)
{
    return [button, &asked, &pictures](VelmoraKR& window) {
        // In place before the window is closed, since the question comes up while closing. The
        // dialog is recognised by its text, and any other one fails the test without being counted
        // in asked.
        const ScopedModalHandler answer([button, &asked, &pictures](QDialog& dialog) {
            if (!ShowsText(dialog, ModelViewController::MVC_Constants::Instance()->questionSaveDataBeforeClose))
                return Unexpected(dialog, "the save question");
            ++asked;
            pictures.TakeWithDialog(dialog, QStringLiteral("save question"));
            return button;
        });
        CloseWindow(window);
    };
}

// The password is copied into the handler, but asked and pictures are references and must outlive
// it. The field is filled before the picture is taken, so the screenshot shows the dialog as it is
// accepted.
ModalHandler AnswerPassword(const QString& password, int& asked, StepScreenshots& pictures)
{
    return [password, &asked, &pictures](QDialog& dialog) {
        if (!qobject_cast<PasswordDialogWidget*>(&dialog))
            return Unexpected(dialog, "the password's");
        ++asked;
        FindPart<QLineEdit>(dialog, "lineEditEnterPassword").setText(password);
        pictures.TakeWithDialog(dialog, QStringLiteral("password"));
        return int(QDialog::Accepted);
    };
}

} // namespace EditionSteps
