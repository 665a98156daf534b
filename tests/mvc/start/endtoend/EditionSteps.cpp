#include "tests/mvc/start/endtoend/EditionSteps.h"

#include "mainwindow/FormPages.h"
#include "mainwindow/VelmoraKR.h"
#include "mvc/MVC_Constants.h"
#include "tests/mvc/start/endtoend/AppFolder.h"
#include "tests/mvc/start/endtoend/CaseScenario.h"
#include "tests/mvc/start/endtoend/UpdateQuestion.h"
#include "tests/mvc/start/endtoend/WindowDriving.h"
#include "tests/support/DialogDescription.h"
#include "tests/support/EventWait.h"
#include "widgets/PasswordDialogWidget.h"

#include <gtest/gtest.h>

#include <QLineEdit>

namespace EditionSteps {

namespace {

    int Unexpected(QDialog& dialog, const char* expected)
    {
        ADD_FAILURE() << "a dialog other than " << expected << " came: " << DescribeWidget(dialog).toStdString();
        return int(QDialog::Rejected);
    }

    void CloseWindow(QWidget& window)
    {
        window.close();
        EXPECT_TRUE(WaitUntil([&window] { return !window.isVisible(); }, ProgramWaitMs)) << "the window stayed open";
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

EndToEndRun::StepBody DeviceAppears(const CaseScenario& scenario, const QString& trackPath)
{
    return [&scenario, trackPath](VelmoraKR& window) {
        scenario.PlaceDevice(AppFolder::Subfolder(QStringLiteral("devices")), trackPath);
        ASSERT_TRUE(WaitUntil([&window] { return DeviceCount(window) == 1; }, ProgramWaitMs))
            << "the device did not appear";
    };
}

bool AcquisitionCompletes(QWidget& window)
{
    return WaitUntil(
        [&window] { return LabelText(window, "label_Acquisition_Details") == QLatin1String("Acquisition completed"); },
        ProgramWaitMs);
}

EndToEndRun::StepBody CloseWithoutQuestion()
{
    return [](VelmoraKR& window) { CloseWindow(window); };
}

EndToEndRun::StepBody CloseAnsweringSaveQuestion(int button, int& asked, StepScreenshots& pictures)
{
    return [button, &asked, &pictures](VelmoraKR& window) {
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
