/*
 * Plays the part of the controller and its fakes towards the main window: emits their signals and
 * reads what the form's widgets then show. A device appears in the list and is picked, a case is
 * created, the run reports progress and features, and an outcome ends it. The tests begin at
 * different points of that path, so many emit signalAcquisitionDataStarted themselves to put the
 * view into a running state first. They share one fixture, whose window is built anew for each
 * test. The last test sends the same signals from a worker thread and therefore waits for their
 * effects.
 */
#include "autodetect/SimulatedDevices.h"
#include "controls/DeviceItem.h"
#include "controls/DevicesView.h"
#include "controls/DevicesViewWidget.h"
#include "controls/MainTreeItem.h"
#include "controls/MainTreeView.h"
#include "controls/MainTreeWidget.h"
#include "pluginmanager/contract/InternalInfo.h"
#include "tests/mainwindow/MarkupPicture.h"
#include "tests/mainwindow/ViewWindow.h"
#include "tests/mvc/support/ScriptWorker.h"
#include "tests/support/TempFolder.h"
#include "tests/support/WidgetTestSupport.h"
#include "widgets/ModalSeam.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QDockWidget>
#include <QFile>
#include <QGraphicsTextItem>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTableWidget>
#include <QTest>
#include <QTextEdit>
#include <QTimer>

#include <functional>

namespace {

// Builds a device from the values the list depends on, with the name moved to the end because most
// callers leave it out. An Android device without a name is listed under its kind, as the first
// test shows.
Autodetect::DeviceInfo Device(const std::u16string& path, int pluginId, const std::u16string& name = u"")
{
    return Autodetect::DeviceInfo(path, name, pluginId, PluginManager::ConnectionInfo());
}

class ViewAcquisitionTest : public ::testing::Test {
protected:
    // The window is a member, so it is built before SetUp installs the translator and destroyed
    // after TearDown removes it. Texts the view sets during a test are translated, and the
    // expected strings below rely on that.
    void SetUp() override { ASSERT_TRUE(InstallEditionTranslator(Resources::EditionVKR)); }
    void TearDown() override { RemoveEditionTranslator(); }

    ViewWindow window;

    Ui::VelmoraKRClass& Form() { return window.Form(); }
    TestView& View() { return window.View(); }
    FakeAcquisitionManager& Acquisition() { return window.Controller().acquisition; }

    // Reads what the list's items display, in list order. Paths below reads the devices behind the
    // items instead, so the two together can tell a wrong caption from a wrong entry.
    QStringList Captions()
    {
        QStringList captions;
        for (Controls::DeviceItem* item : Form().widgetConnectedDevices->View()->Items())
            captions.append(item->Caption()->toPlainText());
        return captions;
    }

    // The paths come back in upper case: a device given as /dev/b is expected as /DEV/B.
    QStringList Paths()
    {
        QStringList paths;
        for (const QVariant& device : Form().widgetConnectedDevices->GetDevices())
            paths.append(QString::fromStdU16String(device.value<Autodetect::DeviceInfo>().GetPath()));
        return paths;
    }

    // These take the signal route the view listens to and do not touch the list directly. Called
    // on the test's own thread, their effect can be read on the next line; called on the worker,
    // it has to be waited for.
    void Appear(const Autodetect::DeviceInfo& device) { emit window.Controller().devices.signalAppearedDevice(device); }
    void Disappear(const Autodetect::DeviceInfo& device) { emit window.Controller().devices.signalDisappearedDevice(device); }

    // The device list's pick of the device at that position.
    void Pick(int index)
    {
        // The index must be below the number of listed devices, since at() does not accept a
        // position outside the list. A device that has disappeared can therefore no longer be
        // picked this way.
        Form().widgetConnectedDevices->slotItemSelected(Form().widgetConnectedDevices->GetDevices().at(index));
    }

    // The run's end as the controller hands it on, with the seal's failure when there was one.
    void Finish(int code, QString result = "", QString action = "", QString advice = "", QString sealFailure = "")
    {
        // Just the code of the status is filled in. The tests use 4 for a completed run and 1 or 3
        // for a failed one, and the fixed duration is what they look for in the details panel.
        PluginManager::Status status;
        status.code = code;
        emit window.Controller().signalAcquisitionOutcome({ status, result, action, advice, "00:01:02", sealFailure });
    }
};

TEST_F(ViewAcquisitionTest, ADeviceWithoutATableEntryIsNeitherShownNorRemovedAndSameKindDevicesAreTwoEntries)
{
    // Plug-in 28 is the one without a table entry, so its arrival must leave the list empty
    // instead of adding an item without a caption.
    Appear(Device(u"/dev/garmin", 28));
    EXPECT_TRUE(Captions().isEmpty());
    Appear(Device(u"/dev/a", 41));
    Appear(Device(u"/dev/b", 41));
    // Removing a device that was not listed must not take one of the two Android entries with it.
    Disappear(Device(u"/dev/garmin", 28));
    EXPECT_EQ(Captions(), QStringList({ "Android", "Android" }));
    // Both remaining devices have plug-in 41 and the same caption, so the entry to remove can be
    // found by its path alone: /dev/a goes and /dev/b stays.
    Disappear(Device(u"/dev/a", 41));
    EXPECT_EQ(Paths(), QStringList({ "/DEV/B" }));
}

TEST_F(ViewAcquisitionTest, ASimReaderIsCaptionedWithItsOwnNameAndTheCaseShowsTheModel)
{
    Appear(Device(u"/dev/sim", 3, u"Reader One"));
    EXPECT_EQ(Captions(), QStringList({ "Reader One" }));
    // The spy has to exist before the pick, because it records just the signals emitted after its
    // construction.
    QSignalSpy picked(&View(), &ModelViewController::IView::signalDeviceSelected);
    Pick(0);
    ASSERT_EQ(picked.count(), 1);
    EXPECT_EQ(Form().stackedMainPage->currentIndex(), 2);
    // The name and the kind go to different labels: the feature page keeps the reader's own name,
    // while the case panel shows the model that belongs to plug-in 3.
    EXPECT_EQ(Form().labelSelectedDeviceToAcquire->text(), "Reader One");
    EXPECT_EQ(Form().labelDeviceModel->text(), "SIM Card Reader");
    // ReturnByValue selects the overload of pixmap() that returns a pixmap, where the older one
    // returns a pointer.
    EXPECT_FALSE(Form().labelDeviceImage->pixmap(Qt::ReturnByValue).isNull());
    // The fake controller logs its calls as text, so one matching line means the pick was passed
    // on once and not twice.
    EXPECT_EQ(window.Controller().Calls().filter("slotDeviceSelected").size(), 1);
}

// Two simulated iPhones are told apart by their scenarios' names, wherever the path to the devices' folder leads
// through; a scenario file elsewhere is not a simulated device and shows as its kind.
TEST_F(ViewAcquisitionTest, ASimulatedDeviceIsCaptionedWithItsScenariosName)
{
    TempFolder folder;
    const QString devices = QString::fromStdString(Autodetect::Connection::SimulatedDevicesFolder());
    // The link gives the devices' folder a second path. A comparison of the path's text with the
    // folder's would miss evidence-b.json, which is reached through the link.
    const QString link = folder.File("devices-link");
    ASSERT_TRUE(QFile::link(devices, link));
    // All three devices get plug-in 37, a ByName connection and a name of their own, so the folder
    // of the file is the one thing that can make their captions differ.
    const auto simulated = [](const QString& file, const QString& name) {
        const PluginManager::ConnectionInfo connection(
            PluginManager::ConnectionInfo::ByName, name.toStdU16String(), file.toStdU16String());
        return Autodetect::DeviceInfo(file.toStdU16String(), name.toStdU16String(), 37, connection);
    };
    Appear(simulated(devices + "/evidence-a.json", "Evidence iPhone A"));
    Appear(simulated(link + "/evidence-b.json", "Evidence iPhone B"));
    Appear(simulated(folder.File("elsewhere.json"), "Elsewhere iPhone"));
    EXPECT_EQ(Captions(), QStringList({ "Evidence iPhone A", "Evidence iPhone B", "iPhone/iPad/iPod Touch" }));

    // The case's source is named as the list names the device, also once the acquired case is loaded; a case opened
    // from its file afterwards names its device's kind until its root item names the device (ViewPropertiesTest).
    Pick(1);
    EXPECT_EQ(Form().labelSelectedDeviceToAcquire->text(), "Evidence iPhone B");
    EXPECT_EQ(Form().labelDeviceModel->text(), "Evidence iPhone B");
    // The root carries a plug-in id and no device name. With the picked device still known the
    // label keeps Evidence iPhone B; after signalModelAboutToOpen the very same root yields the
    // kind, so it is that signal that makes the view let go of the picked name.
    PluginManager::InternalInfo root;
    root.SetPluginId(37);
    emit window.Controller().model.signalInternalInfoLoaded(root);
    EXPECT_EQ(Form().labelDeviceModel->text(), "Evidence iPhone B");
    emit window.Controller().model.signalModelAboutToOpen();
    emit window.Controller().model.signalInternalInfoLoaded(root);
    EXPECT_EQ(Form().labelDeviceModel->text(), "iPhone/iPad/iPod Touch");

    // The third device has a name too, but as its file lies outside the devices' folder the case
    // panel shows the kind, in agreement with its caption.
    Pick(2);
    EXPECT_EQ(Form().labelDeviceModel->text(), "iPhone/iPad/iPod Touch");
}

TEST_F(ViewAcquisitionTest, AReaderNameWithMarkupIsShownAsItsCharactersAndLoadsNoPicture)
{
    TempFolder folder;
    const QString markup = MarkupNamingABigPicture(folder);
    // With an empty markup there would be nothing to render, and the checks below would pass
    // without proving anything.
    ASSERT_FALSE(markup.isEmpty());
    const QString name = "SIM " + markup;
    QLabel* label = Form().labelSelectedDeviceToAcquire;
    // Measured before the name is set, as the base for the height limit below.
    const QSize before = label->sizeHint();
    Appear(Device(u"/dev/sim", 3, name.toStdU16String()));
    Pick(0);
    EXPECT_EQ(label->text(), name);
    EXPECT_EQ(label->textFormat(), Qt::PlainText);
    // A label that rendered the markup would grow with the picture. The second limit is the
    // tighter one whenever the label starts out below 1160: it leaves 40 pixels over the height
    // before the pick.
    EXPECT_LT(label->sizeHint().height(), 1200);
    EXPECT_LE(label->sizeHint().height(), before.height() + 40);
}

TEST_F(ViewAcquisitionTest, ADeviceLostAfterItWasPickedLeavesThePickedDeviceAndItsPage)
{
    // Remembered before the acquisition is asked for, because Cancel has to lead back to this page
    // and this tool bar and not to the device page in between.
    const int startPage = Form().stackedMainPage->currentIndex();
    const int startToolBar = Form().stackedToolBar->currentIndex();
    emit window.Controller().signalAcquisitionStarted();
    EXPECT_EQ(Form().stackedMainPage->currentIndex(), 1);
    EXPECT_EQ(Form().stackedToolBar->currentIndex(), 1);
    Appear(Device(u"/dev/phone", 20));
    Pick(0);
    // The list and the selection are separate: the entry goes, but SelectedDevice still returns
    // the phone and the feature page stays in front.
    Disappear(Device(u"/dev/phone", 20));
    EXPECT_TRUE(Paths().isEmpty());
    EXPECT_EQ(Form().stackedMainPage->currentIndex(), 2);
    EXPECT_EQ(View().SelectedDevice().GetPath(), u"/DEV/PHONE");
    // Back to the device page, and from the feature page Cancel returns to where the acquisition was asked for.
    Form().pushButtonChooseAnotherDevice->click();
    EXPECT_EQ(Form().stackedMainPage->currentIndex(), 1);
    // The feature page is brought back by hand, since the list is empty by now and there is no
    // device left to pick.
    Form().stackedMainPage->setCurrentIndex(2);
    Form().pushButtonCancelSelectFeature->click();
    EXPECT_EQ(Form().stackedMainPage->currentIndex(), startPage);
    EXPECT_EQ(Form().stackedToolBar->currentIndex(), startToolBar);
}

TEST_F(ViewAcquisitionTest, TheAcquisitionButtonsSuitThePlugIn)
{
    // Each row gives a plug-in and whether the textual and the full acquisition are offered for
    // it. Plug-in 3 has the textual one alone, 31 and 37 the full one alone, 8198 and 20 both.
    const struct {
        int pluginId;
        bool textual;
        bool all;
    } cases[] = { { 3, true, false }, { 31, false, true }, { 37, false, true }, { 8198, true, true }, { 20, true, true } };
    for (const auto& c : cases) {
        // The id becomes part of the path, /dev/x3 for plug-in 3, so that each round adds an entry
        // of its own. The entries pile up, which is why the one just added is picked at the last
        // position.
        Appear(Device(u"/dev/x" + QString::number(c.pluginId).toStdU16String(), c.pluginId, u"Reader"));
        Pick(Form().widgetConnectedDevices->GetDevices().size() - 1);
        // isHidden reports the button's own state, whereas isVisible would also be false whenever
        // a parent is not shown.
        EXPECT_EQ(!Form().pushButtonAcquireTextualData->isHidden(), c.textual) << c.pluginId;
        EXPECT_EQ(!Form().pushButtonAcquireAllFeatures->isHidden(), c.all) << c.pluginId;
    }
}

TEST_F(ViewAcquisitionTest, CaseCreationDrivesOnlyTheBarOfThePageItStartedOn)
{
    // Pages 1 and 2 each have a bar of their own. Page 3 has none, and its nullptr matches neither
    // bar, so both must then stay hidden and at 0.
    const struct {
        int page;
        QProgressBar* bar;
    } cases[]
        = { { 1, Form().QFPPrepareToAcquisitionProgressBar }, { 2, Form().VKRPrepareToAcquisitionProgressBar }, { 3, nullptr } };
    QProgressBar* bars[] = { Form().QFPPrepareToAcquisitionProgressBar, Form().VKRPrepareToAcquisitionProgressBar };
    for (const auto& c : cases) {
        // The round before left 55 on its bar, which would look like progress on the wrong page.
        for (QProgressBar* bar : bars)
            bar->setValue(0);
        // A device is needed again in each round, because the end of case creation empties the
        // list. Without it the check for an empty list would prove nothing.
        Appear(Device(u"/dev/phone", 20));
        // The page must be set before signalBeforeCreateCase, which is when the view notes where
        // the creation started.
        Form().stackedMainPage->setCurrentIndex(c.page);
        emit window.Controller().signalBeforeCreateCase();
        EXPECT_EQ(View().CaseCreationPage(), c.page);
        EXPECT_FALSE(Form().pushButtonBackToWelcome->isEnabled());
        // The lock falls on the controls of the starting page: the device list for page 1, the
        // acquisition button for page 2, neither of them for page 3.
        EXPECT_EQ(Form().widgetConnectedDevices->isEnabled(), c.page != 1);
        EXPECT_EQ(Form().pushButtonAcquireAllFeatures->isEnabled(), c.page != 2);
        emit window.Controller().model.signalCreateCaseProgress(55, "text");
        for (QProgressBar* bar : bars) {
            // Started on page 1, the first bar must read 55 and be shown while the second stays at
            // 0 and hidden; on page 2 it is the other way round.
            EXPECT_EQ(bar->value(), bar == c.bar ? 55 : 0) << c.page;
            EXPECT_EQ(!bar->isHidden(), bar == c.bar) << c.page;
        }
        emit window.Controller().model.signalAfterCreateCase();
        // The page is -1 while no case is being created.
        EXPECT_EQ(View().CaseCreationPage(), -1);
        EXPECT_TRUE(Form().pushButtonBackToWelcome->isEnabled());
        EXPECT_TRUE(Form().widgetConnectedDevices->isEnabled());
        EXPECT_TRUE(Form().pushButtonAcquireAllFeatures->isEnabled());
        EXPECT_TRUE(Paths().isEmpty());
        for (QProgressBar* bar : bars)
            EXPECT_TRUE(bar->isHidden());
    }
}

// A run that starts, and an import that found no cases folder, turn off what a case offers; Exit stays.
TEST_F(ViewAcquisitionTest, AStartingRunAndAFailedImportStartDisableTheCaseEntries)
{
    const std::function<void()> starts[] = {
        [this] { View().slotAcquisitionDataStarted(); },
        [this] { emit window.Controller().signalStartingAcquisitionFailed(); },
    };
    for (const auto& start : starts) {
        // The entries are switched on and checked first in each round, so that finding them off
        // afterwards is the work of start() and not left over from the round before.
        View().EnableActions(1);
        ASSERT_TRUE(View().OpenAction()->isEnabled());
        ASSERT_TRUE(View().CaseInfoAction()->isEnabled());
        start();
        EXPECT_FALSE(View().OpenAction()->isEnabled());
        EXPECT_FALSE(View().CaseInfoAction()->isEnabled());
        EXPECT_TRUE(View().ExitAction()->isEnabled());
    }
}

TEST_F(ViewAcquisitionTest, ProgressReportsSetTheBarAndOnlyTheTextsTheyCarry)
{
    emit window.Controller().signalAcquisitionDataStarted();
    QProgressBar* bar = Form().progressBar;
    // The arguments are the percentage, the step, the topic and the details. The details are shown
    // twice, in their label and as the tool tip of the step's text.
    emit Acquisition().signalOnProgress(10, "Step", "Topic", "Details");
    EXPECT_EQ(Form().label_Acquisition_TopicText->text(), "Topic");
    EXPECT_EQ(Form().label_Acquisition_Details->text(), "Details");
    EXPECT_EQ(Form().label_Acquisition_ProgressText->toolTip(), "Details");
    EXPECT_EQ(Form().label_Acquisition_ProgressText->toPlainText(), "Step");

    // A negative percentage means the progress is unknown: the maximum becomes 0, which Qt draws
    // as a busy bar. The null texts leave the labels as they were.
    emit Acquisition().signalOnProgress(-1, QString(), QString(), QString());
    EXPECT_EQ(bar->maximum(), 0);
    EXPECT_EQ(Form().label_Acquisition_TopicText->text(), "Topic");
    EXPECT_EQ(Form().label_Acquisition_Details->text(), "Details");
    EXPECT_EQ(Form().label_Acquisition_ProgressText->toPlainText(), "Step");
    // A known percentage has to bring the maximum back to 100, or the bar would stay busy.
    emit Acquisition().signalOnProgress(40, QString(), QString(), QString());
    EXPECT_EQ(bar->maximum(), 100);
    EXPECT_EQ(bar->value(), 40);

    // An empty text that is not null is set.
    emit Acquisition().signalOnProgress(50, QString(), QString(""), QString());
    EXPECT_EQ(Form().label_Acquisition_TopicText->text(), "");
    // The tool tip does not outlast reports with null details, although the details label kept its
    // text through the first of them.
    EXPECT_EQ(Form().label_Acquisition_ProgressText->toolTip(), "");

    EXPECT_TRUE(Form().progressBar_Total->isHidden());
    // Zero is a real total and shows the bar, while -1 says there is none and hides it again.
    emit Acquisition().signalOnTotalProgress(0);
    EXPECT_FALSE(Form().progressBar_Total->isHidden());
    EXPECT_EQ(Form().progressBar_Total->value(), 0);
    emit Acquisition().signalOnTotalProgress(-1);
    EXPECT_TRUE(Form().progressBar_Total->isHidden());

    emit Acquisition().signalUpdateElapsedTimeAcquisition(QTime(1, 2, 3));
    EXPECT_EQ(Form().labelElapsedTime->text(), "01:02:03");
    emit Acquisition().signalEnableCancel(false);
    EXPECT_FALSE(Form().pushButtonAbortAcquisition->isEnabled());
    emit Acquisition().signalEnableCancel(true);
    EXPECT_TRUE(Form().pushButtonAbortAcquisition->isEnabled());
}

TEST_F(ViewAcquisitionTest, FeatureIconsLandOnTheRowsOfTheRunInBothTables)
{
    QTableWidget* tables[] = { Form().tableWidgetStatuses, Form().tableAcquiredDetailsFeaturesTable };
    // The second run repeats the first on used tables. Rows that were not cleared at the start
    // would shift its features down and put the icons on the old rows.
    for (int run = 0; run < 2; ++run) {
        emit window.Controller().signalAcquisitionDataStarted();
        for (QTableWidget* table : tables)
            EXPECT_EQ(table->rowCount(), 0);
        emit Acquisition().signalFeatureFound("Contacts");
        emit Acquisition().signalFeatureFound("Calls");
        emit Acquisition().signalFeatureFound("Messages");
        // Features are addressed by the order in which they were found in this run: 2 is Messages
        // and 0 is Contacts. Position 7 lies beyond the three rows and must change nothing.
        emit Acquisition().signalFeatureAcquired(2);
        emit Acquisition().signalFeatureFailed(0);
        emit Acquisition().signalFeatureAcquired(7);
        for (QTableWidget* table : tables) {
            ASSERT_EQ(table->rowCount(), 3);
            // The view puts a space in front of each name.
            EXPECT_EQ(table->item(0, 0)->text(), " Contacts");
            EXPECT_EQ(table->item(2, 0)->text(), " Messages");
            EXPECT_FALSE(table->item(0, 1)->icon().isNull());
            // Calls was reported neither acquired nor failed, so its second cell has no item at
            // all, and asking that cell for an icon would dereference null.
            EXPECT_EQ(table->item(1, 1), nullptr);
            EXPECT_FALSE(table->item(2, 1)->icon().isNull());
            // Different cache keys show that the failed and the acquired feature do not share one
            // icon.
            EXPECT_NE(table->item(0, 1)->icon().cacheKey(), table->item(2, 1)->icon().cacheKey());
        }
    }
}

TEST_F(ViewAcquisitionTest, AbortIsEnabledAgainWhenDeclinedAndStaysOffWhenConfirmed)
{
    emit window.Controller().signalAcquisitionDataStarted();
    QSignalSpy asked(&View(), &ModelViewController::IView::signalAcqusitionBeginAbort);
    QPushButton* abort = Form().pushButtonAbortAcquisition;
    // The click disables the button at once, before the answer is known, so a second click cannot
    // ask again. A declined abort has to enable it; a confirmed one leaves it off until the end of
    // the run hides it.
    abort->click();
    EXPECT_EQ(asked.count(), 1);
    EXPECT_FALSE(abort->isEnabled());
    emit window.Controller().signalOnAbortAcqusition(false);
    EXPECT_TRUE(abort->isEnabled());
    abort->click();
    emit window.Controller().signalOnAbortAcqusition(true);
    EXPECT_FALSE(abort->isEnabled());
    Finish(1);
    EXPECT_TRUE(abort->isHidden());
}

TEST_F(ViewAcquisitionTest, TheOutcomeIsShownLiterallyAndEndsTheRun)
{
    // A tag, an entity and a line break: each would look different if a label took the text for
    // markup.
    const QString markup = "<b>bold</b> &amp;\nnext";
    // With code 4 the texts passed in are dropped in favour of the fixed message. With code 1 and
    // no texts the three prefixes still appear, and with texts the markup follows them unchanged.
    const struct {
        int code;
        QString text;
        QString topic;
        QString details;
        QString progress;
        QString actionData;
    } cases[] = {
        { 4, markup, "", "Acquisition completed", "", "" },
        { 1, "", "Action: ", "Result: ", "Advice: ", "" },
        { 1, markup, "Action: " + markup, "Result: " + markup, "Advice: " + markup, markup },
    };
    for (const auto& c : cases) {
        emit window.Controller().signalAcquisitionDataStarted();
        EXPECT_FALSE(Form().dockWidgetAcquisition->features().testFlag(QDockWidget::DockWidgetClosable));
        EXPECT_TRUE(View().TotalSizeTimer()->isActive());
        std::vector<ModelViewController::DataBaseModelState> enabled;
        QMetaObject::Connection noted = QObject::connect(&View(), &ModelViewController::MVC_View::signalEnableActions,
            [&enabled](ModelViewController::DataBaseModelState state) { enabled.push_back(state); });
        // The same text serves as result, action and advice, so the prefixes are what tells the
        // labels apart: the topic shows the action, the details the result and the progress text
        // the advice.
        Finish(c.code, c.text, c.text, c.text);
        EXPECT_EQ(Form().label_Acquisition_TopicText->text(), c.topic);
        EXPECT_EQ(Form().label_Acquisition_Details->text(), c.details);
        EXPECT_EQ(Form().label_Acquisition_ProgressText->toPlainText(), c.progress);
        EXPECT_EQ(Form().labelAcquiredDetailsActionData->text(), c.actionData);
        EXPECT_EQ(Form().labelAcquiredDetailsResultData->text(), c.code == 4 ? "Acquisition completed" : c.text);
        EXPECT_EQ(Form().labelAcquiredDetailsDurationData->text(), "00:01:02");
        EXPECT_EQ(Form().label_Acquisition_TopicText->textFormat(), Qt::PlainText);
        EXPECT_TRUE(Form().dockWidgetAcquisition->features().testFlag(QDockWidget::DockWidgetClosable));
        EXPECT_TRUE(Form().lineEditSearch->isEnabled());
        EXPECT_FALSE(View().TotalSizeTimer()->isActive());
        EXPECT_EQ(Form().stackedToolBar->currentIndex(), 2);
        // The lambda holds a reference to this round's vector. Left connected, it would write into
        // a destroyed vector when the next round finishes.
        QObject::disconnect(noted);
        // Comparing the whole vector also rules out a second signalEnableActions with the same or
        // another state.
        EXPECT_EQ(enabled, std::vector<ModelViewController::DataBaseModelState> { ModelViewController::CaseWithNewData });
    }
}

// The view is handed the run's keys and the engine's reason: it tells of the seal in place of a success, and after
// the translated texts of a run that failed.
TEST_F(ViewAcquisitionTest, ASealThatFailedIsToldInPlaceOfTheSuccessAndAfterAFailedRunsTexts)
{
    const QString reason = "unknown procedure SET_DATABASE_HASH";
    const QString sealResult = "The case could not be sealed: " + reason;
    const QString sealAdvice = "The case will not validate. Free space on the disk of the cases folder and acquire again.";
    // The action is replaced and not joined: a completed run shows Sealing the case, while a
    // failed one keeps its own Saving data... For the failed run the result and the advice each
    // come first as translated from their key, then a space, then the seal's sentence.
    const struct {
        int code;
        QString result;
        QString action;
        QString advice;
        QString shownResult;
        QString shownAction;
        QString shownAdvice;
    } cases[] = {
        { 4, "", "", "", sealResult, "Sealing the case", sealAdvice },
        { 3, "Plugin.Error.UnableToRemovePassword", "Plugin.Action.SavingData", "Plugin.Advice.CheckCable",
            "Unable to remove the password from the device. " + sealResult, "Saving data...", "Check the cable. " + sealAdvice },
    };
    for (const auto& c : cases) {
        emit window.Controller().signalAcquisitionDataStarted();
        Finish(c.code, c.result, c.action, c.advice, reason);
        // Unlike a completed run whose seal held, code 4 with a seal failure uses the prefixed
        // form of a failed run.
        EXPECT_EQ(Form().label_Acquisition_TopicText->text(), "Action: " + c.shownAction);
        EXPECT_EQ(Form().label_Acquisition_Details->text(), "Result: " + c.shownResult);
        EXPECT_EQ(Form().label_Acquisition_ProgressText->toPlainText(), "Advice: " + c.shownAdvice);
        EXPECT_EQ(Form().labelAcquiredDetailsActionData->text(), c.shownAction);
        EXPECT_EQ(Form().labelAcquiredDetailsResultData->text(), c.shownResult);
        EXPECT_EQ(Form().labelAcquiredDetailsAdviceData->text(), c.shownAdvice);
        EXPECT_EQ(Form().labelAcquiredDetailsDurationData->text(), "00:01:02");
        EXPECT_TRUE(Form().dockWidgetAcquisition->features().testFlag(QDockWidget::DockWidgetClosable));
    }
}

TEST_F(ViewAcquisitionTest, TheStoredTotalFollowsTheGrowingCaseWhileTheRunLasts)
{
    TempFolder folder;
    const QString path = folder.File("growing.kr");
    // Kept open for the whole test so that it can be resized in place. Declared after the folder,
    // it is closed before the folder object is destroyed.
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    View().slotCaseCreated(path);
    EXPECT_EQ(Form().labelTotalStored_2->text(), "0 MB");
    emit window.Controller().signalAcquisitionDataStarted();
    // 3 * 1048576 bytes are shown as 3 MB. resize sets the length directly, with no need to write
    // that much data.
    ASSERT_TRUE(file.resize(3 * 1048576));
    // timeout is a private signal of QTimer and cannot be emitted from here, so it is invoked by
    // name. That also spares the test the timer's interval.
    ASSERT_TRUE(QMetaObject::invokeMethod(View().TotalSizeTimer(), "timeout"));
    EXPECT_EQ(Form().labelTotalStored_2->text(), "3 MB");
    ASSERT_TRUE(file.resize(7 * 1048576));
    ASSERT_TRUE(QMetaObject::invokeMethod(View().TotalSizeTimer(), "timeout"));
    EXPECT_EQ(Form().labelTotalStored_2->text(), "7 MB");
    // Ending the run stops the timer before the file and its folder go away.
    Finish(4);
}

TEST_F(ViewAcquisitionTest, ContentBitsStopTheWaitAnimationsOfTheirTreeItems)
{
    MainTreeWidget* tree = Form().mainTree;
    emit window.Controller().signalAcquisitionDataStarted();
    const QPixmap picture(16, 16);
    // The first argument is the item's content bit and the result its index in the tree. As 2, 4
    // and 8 are single bits, one mask can name several items.
    const int contacts = tree->AddItem(2, picture, picture, "Contacts");
    const int calls = tree->AddItem(4, picture, picture, "Calls");
    const int messages = tree->AddItem(8, picture, picture, "Messages");
    for (int index : { contacts, calls, messages })
        tree->StartWaitAnimation(index);
    auto waiting = [tree](int index) { return tree->View()->Entries().at(index)->item->IsWaiting(); };
    // 1 has no item and is skipped.
    emit Acquisition().signalContentFeatureAcquired(2 | 1);
    EXPECT_FALSE(waiting(contacts));
    EXPECT_TRUE(waiting(calls));
    // The model's signal for loaded content must end the animation just as the acquisition's own
    // signal does.
    emit window.Controller().model.signalContentFeatureLoaded(4);
    EXPECT_FALSE(waiting(calls));
    EXPECT_TRUE(waiting(messages));
}

// With the fake's worker: a device appears and is picked, the run asks its questions from the worker, which waits
// for each answer, and its reports reach the view while a question is open.
TEST_F(ViewAcquisitionTest, ARunFromTheWorkerReachesItsOutcomeWithItsQuestionsAnswered)
{
    ScriptWorker worker;
    ASSERT_TRUE(worker.OnWorker([&] { Appear(Device(u"/dev/phone", 41)); }));
    // The signal was emitted on the worker, so the entry appears once this thread has processed
    // events. Picking before that would reach into an empty list.
    ASSERT_TRUE(QTest::qWaitFor([&] { return Paths().size() == 1; }, 5000));
    View().slotAcquisitionStarted();
    Pick(0);
    Form().pushButtonAcquireAllFeatures->click();
    emit window.Controller().signalAcquisitionDataStarted();

    int questions = 0;
    // Installed before the worker asks, because the dialog runs modally on this thread while the
    // worker waits. With nobody to answer, neither would get any further.
    ScopedModalHandler answer([&](QDialog& dialog) {
        ++questions;
        // A report queued by the worker before it asked reaches the view while the dialog is open.
        EXPECT_TRUE(QTest::qWaitFor([&] { return Form().progressBar->value() == 30; }, 5000));
        // The field is found by its object name, and the text has to be in it before the dialog is
        // accepted.
        dialog.findChild<QLineEdit*>("lineEditEnterPin")->setText("1234");
        return int(QDialog::Accepted);
    });
    // The worker gets the addresses of both, and the answer is written through the pointer, so
    // they must outlive the question.
    QString pin;
    int abortFlag = 0;
    ASSERT_TRUE(worker.OnWorker([&] {
        emit Acquisition().signalFeatureFound("Contacts");
        emit Acquisition().signalOnProgress(30, "Reading", QString(), QString());
        emit Acquisition().signalRequestPin(&abortFlag, 3, &pin);
        // Reached after the PIN question has been answered. Position 0 is Contacts, found at the
        // start of this script.
        emit Acquisition().signalFeatureAcquired(0);
        PluginManager::Status status;
        status.code = 4;
        emit Acquisition().signalAcquisitionCompleted(status, "", "", "", "00:00:05");
    }));
    // The close button appears with the outcome, the last report of the script, so by then the
    // earlier reports have been handled as well and the checks below can read the widgets.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !Form().pushButtonCloseAcqusitionWidget->isHidden(); }, 5000));
    EXPECT_EQ(questions, 1);
    EXPECT_EQ(pin, "1234");
    EXPECT_EQ(Form().label_Acquisition_Details->text(), "Acquisition completed");
    EXPECT_FALSE(Form().tableWidgetStatuses->item(0, 1)->icon().isNull());
}

} // namespace
