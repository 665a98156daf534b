// The work the examiner starts from the view on the open case (search, export, validation), the options and the
// online update's question and start, each through the view's signal as the examiner's click emits it.

#include "model/CaseChanges.h"
#include "model/DatabaseModel.h"
#include "model/grid/GridTableCopy.h"
#include "model/tree/FolderWrapper.h"
#include "model/validate/CaseValidator.h"
#include "mvc/MVC_Constants.h"
#include "mvc/MVC_Model.h"
#include "mvc/SearchManager.h"
#include "mvc/StoredFileFeatures.h"
#include "mvc/Update.h"
#include "platform/settings/Settings.h"
#include "platform/sync/CriticalSection.h"
#include "platform/utils/ModuleFolder.h"
#include "pluginmanager/DocumentOpener.h"
#include "pluginmanager/ExportManager.h"
#include "pluginmanager/LoaderWrapper.h"
#include "tests/model/GridPlugin.h"
#include "tests/mvc/support/ControllerCaseFixture.h"
#include "tests/mvc/support/EventTicks.h"
#include "tests/mvc/support/StoredFiles.h"
#include "widgets/CustomTableWidget.h"
#include "widgets/MessageBoxWithCheck.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QMutex>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>

#include <algorithm>
#include <atomic>
#include <functional>
#include <thread>
#include <vector>

namespace {

using ModelViewController::MVC_Controller;

constexpr int WaitMs = 60000;

// Notes every document the export asks to open; opens none.
class RecordingOpener : public IDocumentOpener {
public:
    bool Open(const QString& path) override
    {
        const QMutexLocker lock(&mutex_);
        opened_.append(path);
        return true;
    }
    QStringList Opened() const
    {
        const QMutexLocker lock(&mutex_);
        return opened_;
    }

private:
    mutable QMutex mutex_;
    QStringList opened_;
};

class ControllerCaseWorkTest : public ControllerCaseFixture {
protected:
    // A case with a picture in it, opened; the picture's BINARIES ID.
    int OpenCaseWithPicture()
    {
        const QString path = CasePath(QStringLiteral("picture.kr"));
        int id = -1;
        {
            std::unique_ptr<Model::DatabaseModel> writing = OpenEmptyCase(path);
            std::shared_ptr<Model::FolderWrapper> root = writing->CreateRootNode(QStringLiteral("Device"));
            id = StoreFile(*root, QStringLiteral("photo.jpg"), QByteArray("picture bytes"), 6);
        }
        Open(path);
        return id;
    }

    // A case with one grid of contacts (node type 4: the organizer category) of three rows, opened; the grid's ID.
    int OpenCaseWithGrid()
    {
        const QString path = CasePath(QStringLiteral("grid.kr"));
        int gridId = -1;
        {
            std::unique_ptr<Model::DatabaseModel> writing = OpenEmptyCase(path);
            std::shared_ptr<Model::FolderWrapper> root = writing->CreateRootNode(QStringLiteral("Device"));
            PluginManager::GridCallbacks* grid = GridPlugin::CreateGrid(root->GetCallbacks().get(), u"Contacts");
            GridPlugin::SetCaptions(grid, { u"Name", u"Number" });
            for (int row = 0; row < 3; ++row)
                GridPlugin::AddRow(
                    grid, { GridPlugin::Text(u"Name " + std::u16string(1, u'A' + row)), GridPlugin::Int(row) }, row);
            GridPlugin::EndRows(grid);
            grid->Node.SetType(grid->Node.UserData, 4);
            gridId = static_cast<int>(static_cast<Model::INodeWrapper*>(grid->Node.UserData)->GetID());
        }
        Open(path);
        return gridId;
    }

    // Runs the step on this thread while another thread holds the case's lock, as a worker writing or reading it
    // does, until this thread has handled a few timer events; whether they came: a step that reads the case (or
    // waits for its lock) on this thread holds them back.
    bool EventsGoOnWhileCaseHeld(const std::function<void()>& step)
    {
        EventTicks ticks;
        std::atomic_bool held { false };
        std::atomic_bool ticked { false };
        std::atomic_bool released { false };
        std::thread holder([&] {
            {
                Platform::AutoCriticalSection guard(Database()->GetLock());
                held = true;
                ticked = ticks.WaitForMore(3, 10000);
            }
            released = true;
        });
        EXPECT_TRUE(QTest::qWaitFor([&held] { return held.load(); }, WaitMs));
        step();
        // A step that read nothing has ended before the ticks: they come now.
        EXPECT_TRUE(QTest::qWaitFor([&released] { return released.load(); }, WaitMs));
        holder.join();
        return ticked;
    }

    // Delivers whatever a search that ran has reported: the search manager's stop returns once its thread has ended,
    // whose end is posted before it ends, so the events posted by then hold every report. Not by the thread's name:
    // the engine's own threads, started while the search thread attaches to the case, carry that name on.
    void DeliverTheSearchsReports()
    {
        controller_->searchManager_->Stop();
        QCoreApplication::sendPostedEvents();
    }

    // Adds the view's new calls to the list until it holds the call; whether it came.
    bool GatherCallsUntil(QStringList& calls, const QString& call)
    {
        return QTest::qWaitFor(
            [&] {
                calls += NewCalls();
                return calls.contains(call);
            },
            WaitMs);
    }

    Validator::CaseValidator& CaseValidator() { return *controller_->caseValidator_; }
    ModelViewController::MVC_Model& Model() { return *controller_->model_; }
    std::vector<std::string> LogWith(const std::string& text) const
    {
        std::vector<std::string> found;
        for (const std::string& line : LogMessages())
            if (line.find(text) != std::string::npos)
                found.push_back(line);
        return found;
    }
};

TEST_F(ControllerCaseWorkTest, SearchingWithoutACaseOnlyEmptiesTheResults)
{
    const int picture = OpenCaseWithPicture();
    Model::SearchResult hit;
    hit.term = QStringLiteral("photo");
    hit.binaryId = picture;
    Model().slotSearchItemFound(hit);
    const int pictures = Model().GetContentFeatures().indexOf(ModelViewController::PicturesFeature);
    const QString shown = QStringLiteral("slotCurrentGraphicsChanged %1|0").arg(pictures);
    NewCalls();
    emit view_.signalSearchResultCurrentIndexChanged(0);
    ASSERT_TRUE(NewCalls().contains(shown));

    // The case file goes; the model's lists stay as they were.
    Database()->Close();
    emit view_.signalStartSearch(QStringLiteral("photo"));
    emit view_.signalSearchResultCurrentIndexChanged(0);
    DeliverTheSearchsReports();
    const QStringList calls = NewCalls();
    EXPECT_FALSE(calls.contains(shown)) << Joined(calls);
    EXPECT_FALSE(calls.contains(QStringLiteral("slotSearchFinished"))) << Joined(calls);
}

TEST_F(ControllerCaseWorkTest, AWordListThatCannotBeReadIsShownBeforeTheViewsSearchEndsOnce)
{
    OpenCaseWithPicture();
    NewCalls();
    emit view_.signalStartSearchWordList(folder_.File(QStringLiteral("missing-words.txt")));
    DeliverTheSearchsReports();
    EXPECT_EQ(Joined(NewCalls()),
        Joined({ QStringLiteral("slotShowMessage Controller.Search.WordListError.Title|Controller.Search.WordListError.Text|2"),
            QStringLiteral("slotSearchAborted") }));

    // A list past the limit is named as such; nothing of it is read beyond the limit.
    const QString large = folder_.File(QStringLiteral("large-words.txt"));
    QFile file(large);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly) && file.resize(SearchManager::MaxWordListBytes + 1));
    file.close();
    emit view_.signalStartSearchWordList(large);
    DeliverTheSearchsReports();
    EXPECT_EQ(Joined(NewCalls()),
        Joined(
            { QStringLiteral("slotShowMessage Controller.Search.WordListError.Title|Controller.Search.WordListTooLarge.Text|2"),
                QStringLiteral("slotSearchAborted") }));

    // A term is searched on the search thread, which ends the view's search once; a stop after its end adds no
    // second end. Only the calls since the start count: the refused lists above ended the view's search too.
    emit view_.signalStartSearch(QStringLiteral("photo"));
    QStringList calls;
    ASSERT_TRUE(GatherCallsUntil(calls, QStringLiteral("slotSearchFinished")));
    emit view_.signalStopSearch();
    DeliverTheSearchsReports();
    calls += NewCalls();
    EXPECT_EQ(calls.filter(QStringLiteral("slotSearchFinished")).size(), 1) << Joined(calls);
}

TEST_F(ControllerCaseWorkTest, ExportingNoCaseOrAnEmptyCaseGivesTheErrorWithinTheViewsEmission)
{
    const QString workbook = folder_.File(QStringLiteral("case.xlsx"));
    const QString error = QStringLiteral("slotShowExportError Export.Error.NoDataToExport");
    emit view_.signalOnExport(workbook, false);
    EXPECT_TRUE(NewCalls().contains(error));

    Open(NewCase(QStringLiteral("empty.kr")));
    NewCalls();
    emit view_.signalOnExport(workbook, false);
    EXPECT_TRUE(NewCalls().contains(error));
    EXPECT_FALSE(controller_->exportManager_->isRunning());
    EXPECT_FALSE(QFile::exists(workbook));
}

// A case that cannot be read is no empty case: the export says that the case could not be read. Here its file went
// away while it was open (its drive pulled, say): the emptiness check's own connection then finds no case.
TEST_F(ControllerCaseWorkTest, ExportingACaseThatCannotBeReadSaysSoAndNotThatThereIsNoData)
{
    const QString path = NewCase(QStringLiteral("gone.kr"), true);
    Open(path);
    ASSERT_TRUE(QFile::rename(path, path + QStringLiteral(".moved")));
    const QString workbook = folder_.File(QStringLiteral("case.xlsx"));
    NewCalls();
    emit view_.signalOnExport(workbook, false);
    const QStringList calls = NewCalls();
    EXPECT_TRUE(calls.contains(QStringLiteral("slotShowExportError Export.Error.CaseNotRead"))) << Joined(calls);
    EXPECT_FALSE(calls.contains(QStringLiteral("slotShowExportError Export.Error.NoDataToExport")));
    EXPECT_FALSE(controller_->exportManager_->isRunning());
    EXPECT_FALSE(QFile::exists(workbook));
}

TEST_F(ControllerCaseWorkTest, ACaseExportsThroughTheWorkbookPluginOpensItAndTheViewShowsTheStatus)
{
    OpenCaseWithPicture();
    ExportManager& exporter = *controller_->exportManager_;
    auto opener = std::make_shared<RecordingOpener>();
    exporter.SetOpener(opener);
    const QString workbook = folder_.File(QStringLiteral("case.xlsx"));
    NewCalls();
    emit view_.signalOnExport(workbook, true);
    // The thread counts as finished while it still emits its end, which reaches the view queued.
    QStringList calls;
    ASSERT_TRUE(GatherCallsUntil(calls, QStringLiteral("slotShowStatus")));
    ASSERT_TRUE(exporter.wait(WaitMs));
    EXPECT_EQ(exporter.GetErrorText(), QString());
    EXPECT_TRUE(QFile::exists(workbook));
    EXPECT_EQ(Joined(opener->Opened()), Joined(QStringList { workbook }));
}

TEST_F(ControllerCaseWorkTest, ValidationNeedsACaseAndASecondRequestWhileOneRunsIsIgnored)
{
    NewCalls();
    emit view_.signalOnValidate();
    EXPECT_FALSE(CaseValidator().isRunning());
    EXPECT_FALSE(NewCalls().contains(QStringLiteral("slotShowValidationDialog")));

    OpenCaseWithPicture();
    NewCalls();
    HeldValidation held(CaseValidator());
    emit view_.signalOnValidate();
    ASSERT_TRUE(held.WaitUntilHeld());
    emit view_.signalOnValidate();
    held.Release();
    CaseValidator().WaitForEnd();
    QCoreApplication::processEvents();
    const QStringList calls = NewCalls();
    EXPECT_EQ(calls.filter(QStringLiteral("slotShowValidationDialog")).size(), 1) << calls.join('\n').toStdString();
    EXPECT_EQ(calls.filter(QRegularExpression(QStringLiteral("^slotShow(Good|Bad)ValidateResult$"))).size(), 1)
        << calls.join('\n').toStdString();
}

TEST_F(ControllerCaseWorkTest, ExportAndValidationRequestsLeaveTheEventsGoingWhileAnotherThreadHoldsTheCase)
{
    // Each request while another thread holds the case's lock, as a worker writing or reading it does, until this
    // thread has handled a few timer events: a request that reads the case (or waits for its lock) on this thread
    // shows as ticks that never came.
    struct Request {
        const char* name;
        std::function<void()> send;
        QStringList ends;
    };
    const QString workbook = folder_.File(QStringLiteral("case.xlsx"));
    const std::vector<Request> requests {
        { "export of an empty case", [&] { emit view_.signalOnExport(workbook, false); },
            { QStringLiteral("slotShowExportError Export.Error.NoDataToExport") } },
        { "validation", [&] { emit view_.signalOnValidate(); },
            { QStringLiteral("slotShowGoodValidateResult"), QStringLiteral("slotShowBadValidateResult") } },
    };
    Open(NewCase(QStringLiteral("empty.kr")));
    for (const Request& request : requests) {
        NewCalls();
        QStringList calls;
        bool ended = false;
        const bool ticked = EventsGoOnWhileCaseHeld([&] {
            request.send();
            ended = QTest::qWaitFor(
                [&] {
                    calls += NewCalls();
                    return std::any_of(
                        request.ends.begin(), request.ends.end(), [&calls](const QString& end) { return calls.contains(end); });
                },
                WaitMs);
        });
        EXPECT_TRUE(ended) << request.name << "\n" << Joined(calls);
        EXPECT_TRUE(ticked) << request.name;
        CaseValidator().WaitForEnd();
    }
    EXPECT_FALSE(QFile::exists(workbook));
}

TEST_F(ControllerCaseWorkTest, ThePluginsReadsOfTheModelAndTheCaseQuestionsLeaveTheEventsGoingWhileAnotherThreadHoldsTheCase)
{
    // Each of this thread's reads of the case that an export's plug-in (through the blocking fill and table requests)
    // or a question about the open case makes, while another thread holds the case: each gives what it gave when it
    // read the case on this thread.
    struct Step {
        const char* name;
        // Made before the case is held.
        std::function<void()> prepare;
        std::function<void()> run;
        std::function<void()> check;
    };
    const int gridId = OpenCaseWithGrid();
    const QString path = OpenPath();
    const int organizer = Model().GetContentFeatures().indexOf(8);
    ASSERT_GE(organizer, 0);
    Model::GridTableCopy copy;
    bool answer = false;
    QStringList shown;
    const QString closeQuestion
        = QStringLiteral("check Title|") + ModelViewController::MVC_Constants::Instance()->questionCloseCaseBeforeNewOperation;
    const std::vector<Step> steps {
        { "a plug-in's fill of the categories whose lists the open read before a change",
            [this] { Database()->Changes().Note(); }, [&] { Model().slotFillAllModels(); },
            [&] {
                const QVector<ModelViewController::GridModel>& grids = Model().GetGridGroups().at(organizer);
                ASSERT_EQ(grids.size(), 1);
                EXPECT_EQ(grids[0].gridId, gridId);
                EXPECT_EQ(grids[0].name, QStringLiteral("Contacts"));
                EXPECT_EQ(grids[0].table, nullptr);
            } },
        { "a plug-in's copy of a table not read yet", [] {}, [&] { Model().slotGetTable(gridId, &copy); },
            [&] {
                EXPECT_TRUE(copy.found);
                EXPECT_FALSE(copy.failure);
                EXPECT_EQ(copy.rowCount, 3);
                EXPECT_EQ(copy.captions, QStringList({ QStringLiteral("Name"), QStringLiteral("Number") }));
                ASSERT_EQ(copy.rowIds.size(), 3);
                EXPECT_TRUE(copy.rowIds[0] != 0 && copy.rowIds[0] < copy.rowIds[1] && copy.rowIds[1] < copy.rowIds[2]);
                const CustomTableWidget& table = *Model().GetGridGroups().at(organizer).at(0).table;
                EXPECT_EQ(table.rowCount(), 3);
                EXPECT_EQ(table.RowId(2), copy.rowIds[2]);
            } },
        { "a plug-in's copy of the rows further on of a table read", [&] { copy.firstRow = 2; },
            [&] { Model().slotGetTable(gridId, &copy); },
            [&] {
                EXPECT_EQ(copy.rowCount, 3);
                EXPECT_EQ(copy.rowIds.size(), 1);
            } },
        { "the question whether to close the open case", [] {},
            [&] {
                Examiner examiner({ Pressed(QMessageBox::No) });
                answer = controller_->AskCloseOpenCase(QStringLiteral("Title"));
                shown = examiner.shown;
            },
            [&] {
                EXPECT_TRUE(answer);
                EXPECT_EQ(Joined(shown), Joined({ closeQuestion }));
            } },
        { "the save of a case without new data", [] {},
            [&] {
                Examiner none;
                answer = controller_->SaveCase();
            },
            [&] {
                EXPECT_TRUE(answer);
                EXPECT_TRUE(QFile::exists(path));
            } },
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        step.prepare();
        EXPECT_TRUE(EventsGoOnWhileCaseHeld(step.run));
        step.check();
    }
}

TEST_F(ControllerCaseWorkTest, OptionsAreStoredAndTheCasesFolderIsPreparedInTheOptionsMode)
{
    const QString chosen = folder_.File(QStringLiteral("chosen/cases"));
    emit view_.signalOptionsChanged(true, false, chosen);
    Settings settings;
    EXPECT_TRUE(settings.GetPluginLogs());
    EXPECT_FALSE(settings.GetSerialLogs());
    EXPECT_EQ(settings.GetStoredCasesFolder(), chosen);
    EXPECT_TRUE(QFileInfo(chosen).isDir());

    // The settings record keeps no empty folder; the dialogs manager makes a chosen one that is missing.
    const QString other = folder_.File(QStringLiteral("other/cases"));
    emit view_.signalOptionsChanged(false, true, other);
    EXPECT_FALSE(settings.GetPluginLogs());
    EXPECT_TRUE(settings.GetSerialLogs());
    EXPECT_EQ(settings.GetStoredCasesFolder().toStdString(), other.toStdString());
    EXPECT_TRUE(QFileInfo(other).isDir());
}

TEST_F(ControllerCaseWorkTest, TheUpdateQuestionComesBackOnlyWhileNeitherYesNorTheBoxSwitchedItOff)
{
    const QString question = QStringLiteral("check Controller.UpdateMessageBox.Title [Update]|")
        + ModelViewController::MVC_Constants::Instance()->questionNeedUpdate;
    Settings().SetShowNeedUpdate(true);
    {
        Examiner examiner({ Pressed(QMessageBox::No) });
        controller_->slotOpenUpdateMessageBox();
        EXPECT_EQ(Joined(examiner.shown), Joined(QStringList { question }));
    }
    EXPECT_TRUE(Settings().GetShowNeedUpdate());

    // The next controller's start asks again; No with the box checked switches the question off for good.
    controller_.reset();
    controller_ = std::make_unique<ControllerProbe>(nullptr, window_.get(), &view_);
    {
        Examiner examiner({ Pressed(QMessageBox::No, true) });
        controller_->slotOpenUpdateMessageBox();
        EXPECT_EQ(Joined(examiner.shown), Joined(QStringList { question }));
    }
    EXPECT_FALSE(Settings().GetShowNeedUpdate());
    controller_.reset();
    controller_ = std::make_unique<ControllerProbe>(nullptr, window_.get(), &view_);
    {
        Examiner none;
        controller_->slotOpenUpdateMessageBox();
    }

    // Yes opens the update dialog and switches the question off.
    Settings().SetShowNeedUpdate(true);
    QStringList shown;
    {
        ScopedModalHandler handler([&shown](QDialog& dialog) {
            shown.append(QString::fromLatin1(dialog.metaObject()->className()));
            return qobject_cast<MessageBoxWithCheck*>(&dialog) ? int(QMessageBox::Yes) : int(QDialog::Rejected);
        });
        controller_->slotOpenUpdateMessageBox();
    }
    EXPECT_EQ(Joined(shown), Joined(QStringList({ QStringLiteral("MessageBoxWithCheck"), QStringLiteral("Update") })));
    EXPECT_FALSE(Settings().GetShowNeedUpdate());
}

TEST_F(ControllerCaseWorkTest, TheUpdateDialogHasNoParentAndItsCloseRequestClosesTheProgram)
{
    QSignalSpy closing(controller_.get(), &MVC_Controller::signalOnClose);
    std::vector<Update*> dialogs;
    ScopedModalHandler handler([&](QDialog& dialog) {
        auto* update = qobject_cast<Update*>(&dialog);
        EXPECT_NE(update, nullptr);
        EXPECT_EQ(dialog.parent(), nullptr);
        dialogs.push_back(update);
        emit update->signalCloseApplication();
        return int(QDialog::Rejected);
    });
    emit view_.signalCheckUpdates();
    emit view_.signalCheckUpdates();
    EXPECT_EQ(dialogs.size(), 2u);
    EXPECT_EQ(closing.size(), 2);
}

TEST_F(ControllerCaseWorkTest, WithoutASoftwareIdentifierNoUpdateDialogOpens)
{
    Examiner none;
    Loader::Instance()->DeinitializeLoader();
    Loader::Instance()->SetLibraryFolder(QStringLiteral(VKR_PARTIAL_LOADER_FOLDER));
    controller_->slotStartUpdate();
    EXPECT_EQ(LogWith("The update cannot be started").size(), 1u);
    EXPECT_FALSE(LogWith("No GetSoftwareGuidFunction").empty());
    Loader::Instance()->DeinitializeLoader();
    Loader::Instance()->SetLibraryFolder(QString::fromStdString(Utilities::Common::GetModuleFolder()));
}

// A TMPDIR naming a missing folder is passed over for /tmp, as everywhere else in the program.
TEST_F(ControllerCaseWorkTest, ATemporaryFolderThatIsMissingDoesNotStopTheUpdate)
{
    const bool hadTemporary = qEnvironmentVariableIsSet("TMPDIR");
    const QByteArray temporary = qgetenv("TMPDIR");
    qputenv("TMPDIR", folder_.File(QStringLiteral("no-such-folder")).toUtf8());
    QStringList shown;
    {
        ScopedModalHandler handler([&shown](QDialog& dialog) {
            shown.append(QString::fromLatin1(dialog.metaObject()->className()));
            return int(QDialog::Rejected);
        });
        controller_->slotStartUpdate();
    }
    if (hadTemporary)
        qputenv("TMPDIR", temporary);
    else
        qunsetenv("TMPDIR");
    EXPECT_TRUE(LogWith("The update cannot be started").empty());
    EXPECT_EQ(Joined(shown), "Update");
}

} // namespace
