/*
 * Drives one edition's main-window view and checks what it does through the calls a fake
 * controller records, the page shown and the dialogs raised. A test triggers a button, slot or
 * signal and then filters the recorded calls by slot name. Modal dialogs would wait for a user, so
 * helper objects install a handler that answers them and notes what they showed. Such a helper has
 * to exist before the step that opens the dialog, and its notes are read once that step has
 * returned.
 */
#include "mainwindow/FormPages.h"
#include "mvc/MVC_Constants.h"
#include "platform/settings/Settings.h"
#include "tests/mainwindow/BoxWatch.h"
#include "tests/mainwindow/EditionViewWindow.h"
#include "tests/support/TempFolder.h"
#include "widgets/MessageBoxWithCheck.h"
#include "widgets/ModalSeam.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStackedWidget>
#include <QTextBrowser>

#include <optional>

namespace {

using namespace FormPages;

class ViewQfpTest : public ::testing::Test {
protected:
    // GoogleTest builds a new fixture for each test, so the window, its recorded calls and its
    // current page start fresh every time.
    void SetUp() override { window = MakeEditionWindow<QfpWindow>(Resources::EditionQFP); }

    Ui::VelmoraKRClass& Form() { return window->Form(); }
    QfpTestView& View() { return window->View(); }
    // The filter keeps each recorded string that contains the given text, so a part of a name such
    // as "StartImport" is enough and arguments recorded after the name do no harm.
    QStringList Calls(const QString& slot) { return window->Controller().Calls().filter(slot); }

    std::unique_ptr<QfpWindow> window;
};

TEST_F(ViewQfpTest, PickingADeviceStartsAnAllDataAcquisitionWithoutTheFeaturePage)
{
    // The device has to be announced first, since the next step picks the first entry of the
    // connected-devices list.
    emit window->Controller().devices.signalAppearedDevice(
        Autodetect::DeviceInfo(u"/dev/iphone", u"", 37, PluginManager::ConnectionInfo()));
    Form().widgetConnectedDevices->slotItemSelected(Form().widgetConnectedDevices->GetDevices().value(0));
    EXPECT_EQ(Calls("slotDeviceSelected").size(), 1);
    EXPECT_EQ(Calls("slotStartAcquisitionAllData").size(), 1);
    EXPECT_NE(Form().stackedMainPage->currentIndex(), MainPage::SelectFeature);
}

// Answers the backup dialog with the path (empty: cancelled) and notes every dialog that comes up.
struct BackupDialog {
    explicit BackupDialog(QString path)
        : path_(std::move(path))
    {
    }

    QStringList fileDialogs;
    QStringList boxes;
    std::vector<QMessageBox::Icon> icons;

private:
    QString path_;
    // Declared last on purpose: members are built in order and destroyed in reverse, so the lists
    // and the path exist for as long as the handler can run. The lambda holds this object's
    // address, so the object must stay where it was built.
    ScopedModalHandler handler_ { [this](QDialog& dialog) {
        if (auto* box = qobject_cast<QMessageBox*>(&dialog)) {
            boxes << box->windowTitle() + " | " + box->text();
            icons.push_back(box->icon());
            return int(QMessageBox::Ok);
        }
        auto* files = qobject_cast<QFileDialog*>(&dialog);
        EXPECT_NE(files, nullptr) << dialog.metaObject()->className();
        // EXPECT does not stop the function, and ASSERT cannot be used in a lambda that returns a
        // value, so an unexpected dialog is rejected here by hand.
        if (!files)
            return int(QDialog::Rejected);
        fileDialogs << files->windowTitle();
        if (path_.isEmpty())
            return int(QDialog::Rejected);
        files->selectFile(path_);
        // This relies on Qt's own widget dialog, whose name field carries this object name. The
        // full path is written there, whatever folder the dialog is showing.
        files->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->setText(path_);
        return int(QDialog::Accepted);
    } };
};

TEST_F(ViewQfpTest, ABackupPathGoesToTheImportOnlyWhenLatin1HoldsIt)
{
    TempFolder folder;
    // Latin-1 ends at U+00FF and Cyrillic begins at U+0400, so the last path has no Latin-1 form.
    // The temporary folder's path is part of both real paths, so it must itself fit Latin-1 for
    // the middle case to pass.
    const struct {
        const char* name;
        QString path;
        bool imported;
        bool refused;
    } cases[] = {
        { "cancelled", QString(), false, false },
        { "Latin-1", folder.Path() + QString::fromUtf8("/Sauvegarde \xc3\xa9t\xc3\xa9/Manifest.plist"), true, false },
        { "Cyrillic", folder.Path() + QString::fromUtf8("/\xd0\xa0\xd0\xb5\xd0\xb7\xd0\xb5\xd1\x80\xd0\xb2/Manifest.plist"),
            false, true },
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        // One window serves all three cases. Without clearing, the import recorded for the Latin-1
        // path would still be found in the Cyrillic case, which expects none.
        window->Controller().ClearCalls();
        if (!test.path.isEmpty()) {
            // Only the folder part goes to mkpath; the empty file is then created by opening it
            // for writing. The cancelled case has no path and creates nothing.
            ASSERT_TRUE(QDir().mkpath(QFileInfo(test.path).path()));
            QFile file(test.path);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        }
        BackupDialog dialogs(test.path);
        View().slotOnImportIPhone();
        EXPECT_EQ(dialogs.fileDialogs.size(), 1);
        const QStringList imports = Calls("StartImport");
        if (test.imported) {
            // ASSERT guards the index below: with no recorded call it leaves the whole test, later
            // cases included.
            ASSERT_EQ(imports.size(), 1);
            EXPECT_TRUE(imports[0].contains(test.path)) << imports[0].toStdString();
            EXPECT_TRUE(imports[0].endsWith("|8198")) << imports[0].toStdString();
        } else {
            EXPECT_TRUE(imports.isEmpty());
        }
        if (test.refused) {
            ASSERT_EQ(dialogs.boxes.size(), 1);
            EXPECT_TRUE(dialogs.boxes[0].startsWith("Error | ")) << dialogs.boxes[0].toStdString();
            EXPECT_TRUE(dialogs.boxes[0].contains('"' + test.path + '"')) << dialogs.boxes[0].toStdString();
            EXPECT_EQ(dialogs.icons[0], QMessageBox::Critical);
        } else {
            EXPECT_TRUE(dialogs.boxes.isEmpty());
        }
    }
}

TEST_F(ViewQfpTest, TheStartPageAndTheImportEntryLeadToTheirFlows)
{
    // With a fixed-disk answer the change-folder warning stays away, so the start button further
    // down reaches the controller although no handler is there to answer a box.
    View().SetRemovableDriveCheck([](const QString&) { return false; });
    {
        // The braces matter: with parentheses around QString() this line would declare a function.
        // The empty path cancels both file dialogs, and the block ends the handler before the
        // other buttons are clicked.
        BackupDialog dialogs { QString() };
        Form().pushButtonImport->click();
        View().ActionMembers().at("Import")->trigger();
        EXPECT_EQ(dialogs.fileDialogs.size(), 2);
    }
    Form().pushButtonOpenCase->click();
    EXPECT_EQ(Calls("slotOpenFile").size(), 1);
    Form().pushButtonStartAcquisition->click();
    EXPECT_EQ(Calls("slotAcquisitionStarted").size(), 1);
}

// What the change-folder warning looked like, and how the examiner answered it.
struct WarningBox {
    WarningBox(int answer, bool tick)
        : answer_(answer)
        , tick_(tick)
    {
    }

    int shown = 0;
    QString title;
    QString text;
    QStringList buttons;
    bool everyButtonEnabled = true;
    bool startedUnticked = false;

private:
    int answer_;
    bool tick_;
    ScopedModalHandler handler_ { [this](QDialog& dialog) {
        ++shown;
        EXPECT_NE(qobject_cast<MessageBoxWithCheck*>(&dialog), nullptr) << dialog.metaObject()->className();
        title = dialog.windowTitle();
        if (const auto* label = dialog.findChild<QLabel*>(QStringLiteral("labelMainText")))
            text = label->text();
        auto* checks = dialog.findChild<QListWidget*>();
        // Exactly one check item is required, because the steps below read and set item 0 only.
        if (!checks || checks->count() != 1) {
            ADD_FAILURE() << "the warning has no single check box";
            return int(QDialog::Rejected);
        }
        // The initial state has to be read before the next line overwrites it.
        startedUnticked = checks->item(0)->checkState() == Qt::Unchecked;
        checks->item(0)->setCheckState(tick_ ? Qt::Checked : Qt::Unchecked);
        // The buttons are looked at after the tick is set, so a button that ticking disables would
        // be noticed. One disabled button turns the flag false for good.
        for (const QPushButton* button : dialog.findChildren<QPushButton*>()) {
            buttons << button->text();
            everyButtonEnabled = everyButtonEnabled && button->isEnabled();
        }
        return answer_;
    } };
};

// A plain TEST without the fixture, because each row builds its own window.
TEST(ViewQfpWarningTest, AcquiringOntoARemovableCasesFolderWarnsFirstWhileTheOptionIsOn)
{
    TempFolder cases;
    // An answer of 0 stands for no button pressed. For example, "continue, not again" answers
    // Apply with the tick set: the warning shows once, the acquisition starts and the option ends
    // up off. With Ok and the tick the option also goes off, but the Options page opens and
    // nothing starts.
    const struct {
        const char* name;
        // Unset: the platform's own answer about the temporary folder.
        std::optional<bool> removable;
        bool optionOn;
        int answer;
        bool tick;
        bool warned;
        bool started;
        bool optionAfter;
    } table[] = {
        { "fixed disk (the platform's answer)", std::nullopt, true, 0, false, false, true, true },
        { "fixed disk", false, true, 0, false, false, true, true },
        { "removable, warning switched off", true, false, 0, false, false, true, false },
        { "change the path", true, true, QMessageBox::Ok, false, true, false, true },
        { "change the path, not again", true, true, QMessageBox::Ok, true, true, false, false },
        { "continue, not again", true, true, QMessageBox::Apply, true, true, true, false },
        { "continue", true, true, QMessageBox::Apply, false, true, true, true },
        // Escape, the close button or the program's quit end the box without an answer: no consent, and the tick is
        // no choice to keep.
        { "escape, ticked", true, true, 0, true, true, false, true },
    };
    for (const auto& test : table) {
        SCOPED_TRACE(test.name);
        // A new window per row keeps recorded calls, the current page and an installed drive check
        // from reaching the next row.
        auto window = MakeEditionWindow<QfpWindow>(Resources::EditionQFP);
        Ui::VelmoraKRClass& form = window->Form();
        Settings settings;
        // Both settings are written before the acquisition is started, since the outcome depends
        // on them.
        settings.SetCasesFolder(cases.Path());
        settings.SetShowMessageChangeCaseFolder(test.optionOn);
        QStringList asked;
        if (test.removable) {
            window->View().SetRemovableDriveCheck([&asked, removable = *test.removable](const QString& folder) {
                asked << folder;
                return removable;
            });
        }
        WarningBox box(test.answer, test.tick);
        window->View().slotStartAcquisition();
        EXPECT_EQ(box.shown, test.warned ? 1 : 0);
        EXPECT_EQ(window->Controller().Calls().filter("slotAcquisitionStarted").size(), test.started ? 1 : 0);
        // Compares two truths, so it also fails when the Options page opens after any answer other
        // than Ok.
        EXPECT_EQ(form.stackedMainPage->currentIndex() == MainPage::Options, test.answer == QMessageBox::Ok);
        // Read through a second Settings object, so the choice must have been stored where both
        // objects see it.
        EXPECT_EQ(Settings().GetShowMessageChangeCaseFolder(), test.optionAfter);
        if (test.removable && test.optionOn) {
            // Comparing the whole list demands exactly one question, about the cases folder. Rows
            // with the option off make no demand on whether the drive is checked.
            EXPECT_EQ(asked, QStringList { cases.Path() });
        }
        if (test.warned) {
            EXPECT_EQ(box.title, "Warning");
            EXPECT_EQ(box.text, ModelViewController::MVC_Constants::Instance()->questionChangeDefaultFolder);
            // Without this, an empty box would match an empty constant in the comparison above.
            EXPECT_FALSE(box.text.isEmpty());
            EXPECT_TRUE(box.buttons.contains("Change Default Path")) << box.buttons.join('|').toStdString();
            EXPECT_TRUE(box.buttons.contains("Continue Acquisition")) << box.buttons.join('|').toStdString();
            EXPECT_TRUE(box.startedUnticked);
            EXPECT_TRUE(box.everyButtonEnabled);
        }
    }
}

TEST_F(ViewQfpTest, AnImportWithoutDataIsReported)
{
    BoxWatch watch;
    emit window->Controller().acquisition.signalCaseIsEmpty();
    EXPECT_EQ(watch.boxes, 1);
    EXPECT_EQ(watch.icon, QMessageBox::Information);
    EXPECT_EQ(watch.title, "Empty backup file");
    EXPECT_TRUE(watch.text.startsWith("There is no available data in the selected backup file.")) << watch.text.toStdString();
    EXPECT_EQ(watch.parent, &window->Window());
}

TEST_F(ViewQfpTest, CancellingTheImportPluginChoiceShowsTheWelcomePage)
{
    // Starting on another page makes the check meaningful: the Welcome page must come from the
    // slot.
    Form().stackedMainPage->setCurrentIndex(MainPage::About);
    View().slotOnCancelSelectImportPlugin();
    EXPECT_EQ(Form().stackedMainPage->currentIndex(), MainPage::Welcome);
}

TEST_F(ViewQfpTest, TheWelcomePageOffersTheEditionsStartButtonsAndTexts)
{
    EXPECT_EQ(Form().stackedWidget->currentIndex(), StartButtonsPage::Quenfel);
    EXPECT_EQ(Form().labelStartAcquisition_Quenfel->text(), "Start Recovery");
    EXPECT_EQ(Form().labelLogsOptionFolderText->text(), "Default folder for workspace");
    for (const QLabel* label : { Form().page_Welcome_ProductName, Form().page_Welcome_Text, Form().page_About_ProductName,
             Form().page_About_Text, Form().page_Export_Text }) {
        // The object name tells which of the five labels failed, as an empty text could not.
        EXPECT_FALSE(label->text().isEmpty()) << label->objectName().toStdString();
        EXPECT_FALSE(label->text().contains(".Text")) << label->text().toStdString();
    }
    EXPECT_EQ(View().GetManualFileName(), u"Quenfel Vazud Manual.pdf");
    EXPECT_EQ(View().GetEditionFolder(), "Quenfel/");
}

} // namespace
