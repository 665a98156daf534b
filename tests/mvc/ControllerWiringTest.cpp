// Every connection that the controller's wiring makes, one row each: the row emits the sender's signal with sample
// arguments and looks at the receiving end. The ends are named by their signatures, so a signal wired to another
// slot of the same signature would connect without complaint; each row's observation names its own slot.

#include "acquisition/AcquisitionManager.h"
#include "model/DatabaseModel.h"
#include "model/tree/FolderWrapper.h"
#include "model/validate/CaseValidator.h"
#include "mvc/IView.h"
#include "mvc/MVC_Model.h"
#include "mvc/OpenWithDialog.h"
#include "mvc/SearchManager.h"
#include "mvc/StoredFileFeatures.h"
#include "platform/settings/Settings.h"
#include "pluginmanager/ExportManager.h"
#include "pluginmanager/LoaderWrapper.h"
#include "pluginmanager/contract/PreAcquisitionQuestion.h"
#include "tests/acquisition/support/RelayManager.h"
#include "tests/mvc/support/ControllerFixture.h"
#include "tests/mvc/support/StoredFiles.h"
#include "tests/pluginmanager/ExportFixture.h"
#include "widgets/DialogsManager.h"
#include "widgets/EditBookmarkDialogWidget.h"
#include "widgets/ModalSeam.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QSemaphore>
#include <QSignalSpy>
#include <QTest>
#include <QThreadPool>

#include <algorithm>
#include <atomic>
#include <functional>
#include <string>
#include <vector>

namespace {

using Acquisition::AcquisitionManager;
using ModelViewController::IView;
using ModelViewController::MVC_Controller;
using ModelViewController::MVC_Model;

// The plug-in id for rows that must get past the about-to-start signal without a dialog: with 3
// the controller shows none, while with 20 it shows a CustomMessageBox. The real run of the
// signalDeviceSelected row relies on this, since nothing there answers a dialog.
constexpr int SimCardReaderId = 3;
// An upper limit for one wait. The waits end as soon as their condition holds, so a passing row
// doesn't spend it; a row whose signal goes astray costs the full 30 seconds before it fails.
constexpr int WaitMs = 30000;

// What SetUp stores as photo.jpg. The two recovery viewer rows expect these bytes in hex; the
// second of them emits no id and relies on the picture that the row before it loaded, so those two
// rows keep their order.
const QByteArray PictureBytes("picture bytes");

// One connection: what the row emits, and either the lines the view must be told or a check of the other end.
struct Wire {
    // Goes into the trace of the row, so it should tell the sender, the signal and, where one
    // signal has several receivers, the receiver too.
    const char* name;
    // Emits the signal on the test's thread or on a worker. It may hold expectations of its own,
    // for results that live no longer than the call: dialogs shown, answers written through
    // pointers, spies.
    std::function<void()> send;
    // Whole lines that must be among the view's calls since the row began, in whatever order;
    // further lines do no harm. An empty list asks nothing of the view and ends the wait at once.
    QStringList viewCalls;
    // Runs after the view's lines have arrived, for what a line can't show, such as a value in the
    // model or the database. Left empty, it is skipped.
    std::function<void()> check;
};

// One case, one controller and one view serve the whole table, because all rows run inside a
// single test. What a row leaves behind, such as bookmarks, search results, settings or a loaded
// plug-in, is still there for the rows after it.
class ControllerWiringTest : public ControllerFixture {
protected:
    // Builds a case on disk with one file of each kind that the bulk export rows ask for, then
    // opens it through the controller's model, so that the rows work on the case the controller
    // holds.
    void SetUp() override
    {
        ControllerFixture::SetUp();
        {
            // The writing database lives in this block alone: it is destroyed at the closing
            // brace, after the root that was made from it, and so has let go of the file before
            // the model opens the same path below.
            std::unique_ptr<Model::DatabaseModel> writing = OpenEmptyCase(CasePath());
            std::shared_ptr<Model::FolderWrapper> root = writing->CreateRootNode(QStringLiteral("Device"));
            // The ids are kept because rows name the picture and the song by them. With one file
            // of each kind in the case, the bulk exports must announce exactly 1 item, and the
            // picture and the song each stand at position 0 of their lists.
            pictureId_ = StoreFile(*root, QStringLiteral("photo.jpg"), PictureBytes, 6);
            multimediaId_ = StoreFile(*root, QStringLiteral("song.mp3"), QByteArray("song bytes"), 7);
            StoreFile(*root, QStringLiteral("lost.bin"), QByteArray("recovered bytes"), 20);
        }
        // An ASSERT, since nearly every row needs an open case: a failure in SetUp keeps the test
        // body from running at all.
        ASSERT_TRUE(Model().OpenCase(CasePath()));
        // Takes up the calls that the opening made, so that the next reader of new calls doesn't
        // get them.
        NewCalls();
    }

    // These accessors hand out the very objects that the controller owns and has connected. An
    // object made by the test itself would have none of the controller's connections, and a signal
    // emitted on it would reach nobody.
    MVC_Controller& Controller() { return *controller_; }
    DeviceManager& Devices() { return controller_->deviceManager_; }
    AcquisitionManager& Acquisition() { return *controller_->acquisitionManager_; }
    MVC_Model& Model() { return *controller_->model_; }
    Model::DatabaseModel* Database() { return Model().GetDatabaseModel(); }
    // Gives the view by its interface type, whose signals the rows emit; the recorded calls and
    // the scripted answers are reached through view_ itself.
    IView& View() { return view_; }
    SearchManager& Search() { return *controller_->searchManager_; }
    ExportManager& Exporter() { return *controller_->exportManager_; }
    Validator::CaseValidator& CaseValidator() { return *controller_->caseValidator_; }
    // Turns a feature's bit into its position in the model's list, since the view's selection
    // signal and the lines about a current item carry positions. The result is -1 when the case
    // lacks the feature, which is why the row for feature 8 asks for 0 or more.
    int FeatureIndex(int bit) { return Model().GetContentFeatures().indexOf(bit); }

    // The case's stored seal, empty when it has none.
    QString StoredHash() { return Scalar(*Database(), QStringLiteral("EXECUTE PROCEDURE GET_DATABASE_HASH")).toString(); }

    // The action text of the acquisition summary stored last.
    QString LastStoredAction()
    {
        // The highest id counts as the newest summary. The two rows that store one use different
        // action texts, Action.FromManager and Action.FromView, so the later row can't pass on
        // what the earlier one left.
        return Scalar(*Database(), QStringLiteral("SELECT FIRST 1 \"ACTION\" FROM ACQUISITION_RESULTS ORDER BY ID DESC"))
            .toString();
    }

    static Model::AcquisitionResult Summary(const QString& action)
    {
        // Sets the duration and the action and leaves the other fields at their defaults; the line
        // expected of the signalAcquisitionResultLoaded row holds 00:00:01 and act, followed by
        // blanks.
        Model::AcquisitionResult result;
        result.duration = QStringLiteral("00:00:01");
        result.action = action;
        return result;
    }

    static Model::BookmarkData Bookmark(const QString& name)
    {
        // The name is enough here: the rows that send such bookmarks expect the view to note just
        // the names, as in b1,b2.
        Model::BookmarkData bookmark;
        bookmark.name = name;
        return bookmark;
    }

    static Model::SearchResult FileHit(const QString& term, int binaryId)
    {
        // A hit on a stored file, known by its binary id. The model finds the list and the
        // position from that id: the song's leads to the multimedia list, the picture's to the
        // pictures.
        Model::SearchResult hit;
        hit.term = term;
        hit.binaryId = binaryId;
        return hit;
    }

    // Whether the view's slot that notes the call had returned when the work on a worker thread went on; the slot
    // takes its time, so that a connection that does not wait for it shows.
    bool SlotReturnedBeforeTheWorkerWentOn(const QString& call, const std::function<void()>& work)
    {
        // Set in the view's slot and read on the worker, hence atomic. The plain flag beside it is
        // written by the worker and read here after RunOnWorker has come back.
        std::atomic_bool returned { false };
        bool returnedFirst = false;
        // The handler runs within the view's slot, so the time it takes is time the slot takes.
        // Other calls pass through without delay.
        view_.OnCall([&](const QString& line) {
            if (line != call)
                return;
            // With a connection that doesn't wait, the worker would go on during these 50
            // milliseconds and read false; with a blocking one it can't read the flag until the
            // slot has set it and returned.
            QThread::msleep(50);
            returned = true;
        });
        RunOnWorker([&] {
            work();
            returnedFirst = returned;
        });
        // The handler refers to locals of this method, so it has to be gone before the method
        // returns; a later call of the view would otherwise write to a dead flag.
        view_.OnCall(nullptr);
        return returnedFirst;
    }

    // Adds the picture to the bookmarks as the examiner saves the bookmark editor.
    void AddPictureBookmark(const std::function<void()>& adding)
    {
        // The handler answers dialogs for as long as it is in scope, so it must exist before the
        // operation that opens the editor. Accepting is what makes the bookmark come about; a
        // rejected editor would leave the rows without one.
        ScopedModalHandler save([](QDialog&) { return int(QDialog::Accepted); });
        adding();
    }

    // Runs a model operation that shows a dialog; the class names of the dialogs it showed, each rejected.
    static QStringList RejectedDialogs(const std::function<void()>& operation)
    {
        // Stays empty when the operation showed nothing, and rows use that as a result too: the
        // about-to-start signal with SimCardReaderId is expected to give an empty list.
        QStringList shown;
        ScopedModalHandler handler([&shown](QDialog& dialog) {
            // The meta object's name carries the namespace of a class declared in one, so the
            // expected text is ModelViewController::OpenWithDialog but plain QFileDialog.
            shown.append(QString::fromLatin1(dialog.metaObject()->className()));
            return int(QDialog::Rejected);
        });
        operation();
        return shown;
    }

    // Runs a case file operation of the controller over a dialogs manager of the view; the titles of the file
    // dialogs it showed, each cancelled.
    QStringList CaseFileDialogTitles(const std::function<void()>& operation)
    {
        // Stored anew each time, because TitlesWithoutCasesFolder, which rows before this one
        // call, leaves the setting on a folder named missing.
        Settings().SetCasesFolder(folder_.File(QStringLiteral("cases")));
        // Gives the view a dialogs manager over the test's window, so the controller's file
        // operation gets as far as a dialog that the handler below can answer. The view keeps this
        // manager after the row.
        view_.UseDialogsManager(std::make_shared<ModelViewController::DialogsManager>(window_.get(), 0));
        QStringList titles;
        ScopedModalHandler handler([&titles](QDialog& dialog) {
            titles.append(dialog.windowTitle());
            // Rejecting stands for the examiner's cancel: the dialog has proved that the signal
            // arrived, and the open or the Save As goes no further, which leaves the case of the
            // later rows in place.
            return int(QDialog::Rejected);
        });
        operation();
        return titles;
    }

    // Runs a request of the acquisition flow while the stored cases folder is missing; the titles of the boxes it
    // showed, each rejected.
    QStringList TitlesWithoutCasesFolder(const std::function<void()>& request)
    {
        // Nothing here creates this folder, so an import or acquisition request ends at a message
        // box instead of starting a run. The box's title shows how far the request came.
        Settings().SetCasesFolder(folder_.File(QStringLiteral("missing")));
        QStringList titles;
        ScopedModalHandler handler([&titles](QDialog& dialog) {
            titles.append(dialog.windowTitle());
            return int(QDialog::Rejected);
        });
        request();
        return titles;
    }

    // Looks for the whole line, not a part, among all messages of the log, so a line may stem from
    // an earlier row. Where that matters the row compares LogCount before and after instead.
    bool Logged(const char* line) const
    {
        const std::vector<std::string> log = LogMessages();
        return std::find(log.begin(), log.end(), line) != log.end();
    }

    // Runs a bulk export into a new folder; the view's calls until the export's pool task has ended.
    QStringList ExportAll(const std::function<void()>& emitting)
    {
        // The counter goes up before use, so the three bulk exports write to export-1, export-2
        // and export-3 and none finds files of another.
        const QString folder = folder_.File(QStringLiteral("export-%1").arg(++exports_));
        QDir().mkpath(folder);
        ScopedModalHandler handler([folder](QDialog& dialog) {
            auto* files = qobject_cast<QFileDialog*>(&dialog);
            // A dialog other than the file dialog is rejected, so an unexpected box can't hold up
            // the test; the export then lacks the line its row looks for.
            if (!files)
                return int(QDialog::Rejected);
            files->selectFile(folder);
            // Qt's own file dialog takes the chosen path from the text of this line edit, so the
            // full folder path is put there before the dialog is accepted.
            files->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->setText(folder);
            return int(QDialog::Accepted);
        });
        emitting();
        // The export runs as a task of the global pool, and its signals to objects of this thread
        // are queued. First the task has to end, then the events have to be handled; reading the
        // calls earlier could miss the Begin line.
        QThreadPool::globalInstance()->waitForDone();
        QCoreApplication::processEvents();
        return NewCalls();
    }

    // A view signal emitted while the validator runs: the run holds at its start until the signal was emitted.
    void WhileValidating(const std::function<void()>& emitting)
    {
        // Set on the validator's thread and polled on this one, hence atomic. Together with the
        // semaphore it makes a handshake: the run reports that it has begun, then stands still
        // until the signal has been emitted.
        std::atomic_bool started { false };
        QSemaphore go;
        const auto hold = QObject::connect(
            &CaseValidator(), &Validator::CaseValidator::signalSetProgress, &CaseValidator(),
            [&](int progress) {
                // Holds the run at progress 0 alone. The semaphore is released once, so a second
                // acquire, say at 100, would block the run for good and WaitForEnd with it.
                if (progress != 0)
                    return;
                started = true;
                go.acquire();
            },
            Qt::DirectConnection);
        // Set before the start, so that the thread has its database from its first step.
        CaseValidator().SetModel(Database());
        CaseValidator().start();
        // Polls without handling events, which is enough because the direct connection sets the
        // flag on the validator's thread. Without this wait the signal could be emitted before the
        // run had begun, and the row would not show a cancel of a running validation.
        while (!started)
            QThread::msleep(1);
        emitting();
        // The release has to come before the wait for the end: the run is still held in the
        // lambda, and waiting first would never return.
        go.release();
        CaseValidator().WaitForEnd();
        // The lambda refers to the flag and the semaphore of this call, so it is disconnected once
        // the run has ended and before they go out of scope. The events handled next bring the
        // view the progress that was queued for it.
        QObject::disconnect(hold);
        QCoreApplication::processEvents();
    }

    // An export of the case by the export plug-in of the fixture folder, until the export thread has ended.
    void RunCaseExport(ExportFixtureBehaviour behaviour, const std::function<void()>& whileRunning)
    {
        const QString plugins = QStringLiteral(VKR_EXPORT_PLUGIN_FOLDER);
        // Works on the same plug-in folder as the loader below, which lets the test choose the
        // plug-in's behaviour and read the calls it has noted.
        ExportFixture fixture(plugins);
        // The loader is a single shared instance, so its plug-ins are put away and those of the
        // fixture folder loaded instead. They stay loaded after the row, as does the case reader
        // set below; the row that exports wired.xlsx through the controller therefore stands
        // before the rows that call this.
        Loader::Instance()->DeinitializeLoader();
        ASSERT_EQ(Loader::Instance()->InitializeLoader(1, 0, 0, 1, plugins.toStdU16String().c_str(), 21), 0);
        fixture.Reset(behaviour);
        // Replaces the reading of the case, so the export thread gets a root without walking the
        // real one. The lambda captures nothing and may thus outlive this method inside the export
        // manager.
        Exporter().SetCaseReader([](ICaseModel*, bool) {
            ExportManager::CaseContents contents;
            // Any address: the fixture plug-in only tells whether it got one.
            static PluginManager::FolderCallbacks* root = nullptr;
            // Takes the address of the static, not its null value, so the plug-in gets a pointer
            // that isn't null and stays valid after the reader has returned. It points at no real
            // callbacks, so nothing may call through it.
            contents.rootFolder = reinterpret_cast<PluginManager::FolderCallbacks*>(&root);
            return contents;
        });
        Exporter().SetExportPath(folder_.File(QStringLiteral("case.report.xlsx")), false);
        Exporter().start();
        // Once the plug-in has noted its progress the export is known to be under way, and what
        // whileRunning does, such as asking for the abort, meets a running export rather than one
        // yet to start.
        ASSERT_TRUE(QTest::qWaitFor([&] { return fixture.Calls().find("Progress") != std::string::npos; }, WaitMs));
        whileRunning();
        // Polls while handling events, so that the export thread's signals to this thread are
        // delivered during the wait. The events handled after it cover what was queued just before
        // the thread ended.
        ASSERT_TRUE(QTest::qWaitFor([&] { return Exporter().isFinished(); }, WaitMs));
        QCoreApplication::processEvents();
    }

    // The calls noted since the row began; the rows that look at the view's record wait for queued ones.
    bool ViewWasTold(const QStringList& lines)
    {
        // Tries the condition first and then again between rounds of event handling, so direct
        // calls pass at once and queued ones get their chance to arrive.
        return QTest::qWaitFor(
            [&] {
                const QStringList calls = view_.Calls().mid(rowStart_);
                // Compares whole lines. With no lines to look for, the condition holds straight
                // away, and no queued call is waited for.
                return std::all_of(lines.begin(), lines.end(), [&](const QString& line) { return calls.contains(line); });
            },
            WaitMs);
    }

    // For lines whose full text the row doesn't fix. It looks once and doesn't wait, so it suits
    // calls made during the emit or before the row's expected lines had arrived.
    bool ViewCallStartsWith(const QString& start)
    {
        const QStringList calls = view_.Calls().mid(rowStart_);
        return std::any_of(calls.begin(), calls.end(), [&](const QString& call) { return call.startsWith(start); });
    }

    std::vector<Wire> Wires();

    // Counts whole lines, for a slot whose log line earlier rows or steps may have written
    // already.
    long LogCount(const std::string& line) const
    {
        const std::vector<std::string> log = LogMessages();
        return std::count(log.begin(), log.end(), line);
    }

    int pictureId_ = -1;
    int multimediaId_ = -1;
    // How many calls the view had noted when the row began. Calls before this index belong to
    // earlier rows and must not satisfy the current one, as several rows expect the same line, for
    // instance slotModelClosed.
    int rowStart_ = 0;
    int exports_ = 0;
    // A member because send takes the count and check compares it, and two separate lambdas share
    // no locals.
    long stopsBefore_ = 0;
};

// Rows with the same signal and different receivers stand apart, one for each connection. The
// method has no locals, so the lambdas' [&] captures just the fixture's this and stays valid after
// the return; a local declared here and used in a row would be dead by the time the row runs.
std::vector<Wire> ControllerWiringTest::Wires()
{
    return {
        { "devices signalAppearedDevice", [&] { emit Devices().signalAppearedDevice(MakeDevice(u"/DEV/A")); },
            { "slotAppearedDevice /DEV/A" }, {} },
        { "devices signalDisappearedDevice", [&] { emit Devices().signalDisappearedDevice(MakeDevice(u"/DEV/B")); },
            { "slotDisappearedDevice /DEV/B" }, {} },

        { "acquisition signalAcquisitionCompleted -> controller",
            [&] {
                // Judges the order of the two receivers, not just the end state: at the moment the
                // view hears that the acquisition finished, the stored seal must already equal the
                // hash computed from the case. A view told before the controller sealed would
                // leave this false.
                bool sealedForTheView = false;
                view_.OnCall([&](const QString& line) {
                    if (line.startsWith(QLatin1String("slotAcquisitionFinished ")))
                        sealedForTheView = StoredHash() == Database()->CalculateGlobalDatabaseHash();
                });
                emit Acquisition().signalAcquisitionCompleted(PluginManager::Status(), "r", "a", "ad", "00:00:01");
                // Removed before the lambda ends, since the handler writes to the local flag
                // above.
                view_.OnCall(nullptr);
                EXPECT_TRUE(sealedForTheView);
            },
            {},
            [&] {
                EXPECT_FALSE(StoredHash().isEmpty());
                EXPECT_TRUE(Logged("DeviceManager::Resume [BEGIN]"));
            } },
        { "acquisition signalAcquisitionIsAboutToStart -> controller",
            [&] {
                // Both outcomes are needed: id 3 must pass without a dialog and id 20 must bring
                // up the box. The pair shows that the id reached the slot, not merely that
                // something was called.
                EXPECT_EQ(
                    RejectedDialogs([&] { emit Acquisition().signalAcquisitionIsAboutToStart(SimCardReaderId); }), QStringList());
                EXPECT_EQ(RejectedDialogs([&] { emit Acquisition().signalAcquisitionIsAboutToStart(20); }),
                    QStringList { "CustomMessageBox" });
            },
            {}, {} },

        { "acquisition signalFeatureAcquired -> model",
            [&] {
                // Appends a feature to the pending result first, so that the signal has an entry
                // to point at: its index is the last one, the size less one.
                Model().slotFeatureFound(QStringLiteral("Acquired"));
                emit Acquisition().signalFeatureAcquired(Model().GetPendingAcquisitionResult().features.size() - 1);
            },
            {}, [&] { EXPECT_EQ(Model().GetPendingAcquisitionResult().features.last().statusCode, 1); } },
        { "acquisition signalFeatureFailed -> model",
            [&] {
                Model().slotFeatureFound(QStringLiteral("Failed"));
                const int index = Model().GetPendingAcquisitionResult().features.size() - 1;
                // Marks the feature as acquired first, which sets its status code to 1. The 0 that
                // the check expects can then come from the failure alone and not from a starting
                // value.
                Model().slotNewFeatureAcquired(index);
                emit Acquisition().signalFeatureFailed(index);
            },
            {}, [&] { EXPECT_EQ(Model().GetPendingAcquisitionResult().features.last().statusCode, 0); } },
        { "acquisition signalFeatureFound -> model", [&] { emit Acquisition().signalFeatureFound(QStringLiteral("Calendar")); },
            {}, [&] { EXPECT_EQ(Model().GetPendingAcquisitionResult().features.last().name, "Calendar"); } },
        { "acquisition signalContentFeatureFound -> model", [&] { emit Acquisition().signalContentFeatureFound(8); },
            { "slotContentFeatureFound 8" }, [&] { EXPECT_GE(FeatureIndex(8), 0); } },
        { "acquisition signalPropertiesAcquired -> model", [&] { emit Acquisition().signalPropertiesAcquired(); }, {},
            [&] { EXPECT_TRUE(ViewCallStartsWith("slotInternalInfoLoaded ") && ViewCallStartsWith("slotPropertiesLoaded")); } },
        { "acquisition signalAddAcquisitionResult -> model",
            [&] {
                Model::AcquisitionResult result = Summary(QStringLiteral("Action.FromManager"));
                emit Acquisition().signalAddAcquisitionResult(result);
            },
            {}, [&] { EXPECT_EQ(LastStoredAction(), "Action.FromManager"); } },

        { "acquisition signalAcquisitionCompleted",
            [&] {
                PluginManager::Status status;
                // A code other than the default, so that the 5 at the start of the view's line
                // shows the status was passed on.
                status.code = 5;
                emit Acquisition().signalAcquisitionCompleted(status, "r", "a", "ad", "00:00:07");
            },
            { "slotAcquisitionFinished 5|r|a|ad|00:00:07|" }, {} },
        { "acquisition signalUpdateElapsedTimeAcquisition",
            [&] { emit Acquisition().signalUpdateElapsedTimeAcquisition(QTime(0, 1, 2)); },
            { "slotUpdateElapsedTimeAcquisition 00:01:02" }, {} },
        { "acquisition signalFeatureAcquired", [&] { emit Acquisition().signalFeatureAcquired(40); },
            { "slotNewFeatureAcquired 40" }, {} },
        { "acquisition signalContentFeatureAcquired", [&] { emit Acquisition().signalContentFeatureAcquired(32); },
            { "slotContentFeatureAcquired 32" }, {} },
        { "acquisition signalFeatureFailed", [&] { emit Acquisition().signalFeatureFailed(60); }, { "slotFeatureFailed 60" },
            {} },
        { "acquisition signalOnProgress", [&] { emit Acquisition().signalOnProgress(7, "p", "t", "d"); },
            { "slotOnProgress 7|p|t|d" }, {} },
        { "acquisition signalOnTotalProgress", [&] { emit Acquisition().signalOnTotalProgress(42); },
            { "slotOnTotalProgress 42" }, {} },
        { "acquisition signalFeatureFound", [&] { emit Acquisition().signalFeatureFound("Notes"); }, { "slotFeatureFound Notes" },
            {} },
        { "acquisition signalEnableCancel", [&] { emit Acquisition().signalEnableCancel(true); }, { "slotEnableCancel 1" }, {} },
        { "acquisition signalShowPreAcquisitionOptions",
            [&] {
                // The question and the accept flag go out as pointers to locals, which holds as
                // long as the slot runs within the emit. The count of 1 is the last part of the
                // expected line.
                PluginManager::PreAcquisitionQuestion question { u"Option.Key", 2, 0, nullptr };
                bool accept = false;
                emit Acquisition().signalShowPreAcquisitionOptions("title", "description", &question, 1, &accept);
            },
            { "options title|description|1" }, {} },
        { "acquisition signalCaseIsEmpty", [&] { emit Acquisition().signalCaseIsEmpty(); }, { "slotOnCaseIsEmpty" }, {} },
        { "acquisition signalRequestPin (blocking)",
            [&] {
                view_.AnswerPin(QStringLiteral("1234"));
                int abort = 0;
                QString pin;
                // Asked from a worker because the connection blocks: the sender waits until the
                // view's slot has returned on this thread. Qt deadlocks when sender and receiver
                // of such a connection share one thread. The wait is also what makes it possible
                // to fill the caller's pin through a pointer.
                RunOnWorker([&] { Acquisition().OnRequestPin(&abort, 3, &pin); });
                EXPECT_EQ(abort, 0);
                EXPECT_EQ(pin, "1234");
            },
            { "pin 3" }, {} },
        { "acquisition signalRequestPuk (blocking)",
            [&] {
                view_.AnswerPuk(ScriptedView::PukAnswer { QStringLiteral("1111"), QStringLiteral("22223333") });
                int abort = 0;
                QString pin;
                QString puk;
                RunOnWorker([&] { Acquisition().OnRequestPuk(&abort, 2, &pin, &puk); });
                EXPECT_EQ(abort, 0);
                // Two different values joined in a fixed order, so that a PIN and a PUK swapped on
                // the way would show.
                EXPECT_EQ(pin + "/" + puk, "1111/22223333");
            },
            { "puk 2" }, {} },
        { "acquisition signalRequestPassword (blocking)",
            [&] {
                view_.AnswerPassword(QStringLiteral("secret"));
                int abort = 0;
                QString password;
                RunOnWorker([&] { Acquisition().OnRequestPassword(&abort, QStringLiteral("info"), &password, 6); });
                EXPECT_EQ(abort, 0);
                EXPECT_EQ(password, "secret");
            },
            { "password info 6" }, {} },
        { "acquisition signalShowMessageWithWait (blocking)",
            [&] {
                // This request gives no answer that could be checked, so the row measures the wait
                // itself: the slot must have returned before the worker goes on.
                EXPECT_TRUE(SlotReturnedBeforeTheWorkerWentOn("message caption|text|1",
                    [&] { Acquisition().OnShowMessage(QStringLiteral("caption"), QStringLiteral("text"), true); }));
            },
            { "message caption|text|1" }, {} },
        { "acquisition signalCheckFreeSpace (blocking)",
            [&] {
                view_.AnswerFreeSpace(0);
                // Starts at 1 while the view is told to answer 0, so the expected 0 proves that
                // the view's answer came back.
                int enough = 1;
                RunOnWorker([&] { Acquisition().OnCheckFreeSpace(1000, QStringLiteral("/cases/Case 1.kr"), &enough); });
                EXPECT_EQ(enough, 0);
            },
            { "free 1000 /cases/Case 1.kr" }, {} },

        { "view signalDeviceSelected -> acquisition",
            [&] {
                // The selection leaves no trace at once, so the row starts an acquisition and
                // reads the plug-in id that the run announces: it must be that of the device
                // selected here.
                emit View().signalDeviceSelected(StandInDevice(SimCardReaderId));
                // The run writes into an empty case of its own, so the one that the controller
                // holds open keeps the contents that later rows count on.
                std::unique_ptr<Model::DatabaseModel> other = OpenEmptyCase(CasePath(QStringLiteral("device.kr")));
                // Both spies are made before the start, since a spy records nothing that was
                // emitted before it existed.
                QSignalSpy aboutToStart(&Acquisition(), &AcquisitionManager::signalAcquisitionIsAboutToStart);
                QSignalSpy completed(&Acquisition(), &AcquisitionManager::signalAcquisitionCompleted);
                // An ASSERT inside a lambda leaves that lambda alone. The row counts as failed,
                // and the table goes on with the next one.
                ASSERT_TRUE(Acquisition().StartAcqusitionAllData(other.get()));
                ASSERT_TRUE(completed.wait(WaitMs));
                ASSERT_EQ(aboutToStart.size(), 1);
                EXPECT_EQ(aboutToStart[0][0].toInt(), SimCardReaderId);
            },
            {}, {} },

        { "model signalModelClosed", [&] { emit Model().signalModelClosed(); }, { "slotModelClosed" }, {} },
        { "model signalContentFeatureFound", [&] { emit Model().signalContentFeatureFound(2); }, { "slotContentFeatureFound 2" },
            {} },
        { "model signalContentFeatureLoaded", [&] { emit Model().signalContentFeatureLoaded(4); },
            { "slotContentFeatureLoaded 4" }, {} },
        { "model signalModelOpened", [&] { emit Model().signalModelOpened(Database()); }, { "slotModelOpened case" }, {} },
        { "model signalModelAboutToOpen", [&] { emit Model().signalModelAboutToOpen(); }, { "slotModelAboutToOpen" }, {} },
        { "model signalCaseCreated", [&] { emit Model().signalCaseCreated("/c/new.kr"); }, { "slotCaseCreated /c/new.kr" }, {} },
        { "model signalCaseOpened", [&] { emit Model().signalCaseOpened("/c/old.kr"); }, { "slotRenameMainTitle /c/old.kr" },
            {} },
        { "model signalGridModelsChanged",
            [&] {
                ModelViewController::GridModel grid;
                grid.name = QStringLiteral("Calls");
                grid.gridId = 9;
                emit Model().signalGridModelsChanged({ grid });
            },
            { "slotGridModelsChanged Calls#9" }, {} },
        { "model signalGraphicsModelsChanged", [&] { emit Model().signalGraphicsModelsChanged(1, 2, 3, QPixmap(4, 5), "g", 6); },
            { "slotGraphicsModelsChanged 1|2|3|4x5|g|6" }, {} },
        { "model signalGraphicsModelsBeginChanging", [&] { emit Model().signalGraphicsModelsBeginChanging(11); },
            { "slotGraphicsModelsBeginChanging 11" }, {} },
        { "model signalGraphicsModelsEndChanging", [&] { emit Model().signalGraphicsModelsEndChanging(); },
            { "slotGraphicsModelsEndChanging" }, {} },
        { "model signalMultimediaModelsChanged",
            [&] { emit Model().signalMultimediaModelsChanged(7, 8, 9, QPixmap(2, 3), "m", 10); },
            { "slotMultimediaModelsChanged 7|8|9|2x3|m|10" }, {} },
        { "model signalMultimediaModelsBeginChanging", [&] { emit Model().signalMultimediaModelsBeginChanging(12); },
            { "slotMultimediaModelsBeginChanging 12" }, {} },
        { "model signalMultimediaModelsEndChanging", [&] { emit Model().signalMultimediaModelsEndChanging(); },
            { "slotMultimediaModelsEndChanging" }, {} },
        { "model signalRecoveredDataModelsChanged",
            [&] { emit Model().signalRecoveredDataModelsChanged(13, 14, 15, QPixmap(1, 1), "r", 16); },
            { "slotRecoveredDataModelsChanged 13|14|15|1x1|r|16" }, {} },
        { "model signalRecoveredDataModelsBeginChanging", [&] { emit Model().signalRecoveredDataModelsBeginChanging(17); },
            { "slotRecoveredDataModelsBeginChanging 17" }, {} },
        { "model signalGoogleEarthDataModelsBeginChanging", [&] { emit Model().signalGoogleEarthDataModelsBeginChanging(18); },
            { "slotGoogleEarthDataModelsBeginChanging 18" }, {} },
        { "model signalRecoveryModelsEndChanging", [&] { emit Model().signalRecoveryModelsEndChanging(); },
            { "slotRecoveryModelsEndChanging" }, {} },
        { "model signalInternalInfoLoaded",
            [&] {
                PluginManager::InternalInfo info;
                info.SetPluginId(28);
                info.SetFeatureName(u"GPS");
                emit Model().signalInternalInfoLoaded(info);
            },
            { "slotInternalInfoLoaded 28 GPS" }, {} },
        { "model signalExtendedViewDataChanged",
            [&] { emit Model().signalExtendedViewDataChanged(QByteArray("\x01\x02", 2), 3); },
            { "slotExtendedViewDataChanged 0102|3" }, {} },
        { "model signalAfterCreateCase", [&] { emit Model().signalAfterCreateCase(); }, { "slotAfterCreateCase" }, {} },
        { "model signalCreateCaseProgress", [&] { emit Model().signalCreateCaseProgress(55, "x"); },
            { "slotCreateCaseProgress 55|x" }, {} },
        { "model signalBookmarkAdded", [&] { emit Model().signalBookmarkAdded(Bookmark("bm")); }, { "slotBookmarkAdded bm" },
            {} },
        { "model signalBookmarksLoaded",
            [&] {
                emit Model().signalBookmarksLoaded({ Bookmark("b1"), Bookmark("b2") });
            },
            { "slotBookmarksLoaded b1,b2" }, {} },
        { "model signalDeleteBookmarkView",
            [&] {
                // The ids are sent out of order, and the line must read 3,1: they reach the view
                // in the order they were given.
                emit Model().signalDeleteBookmarkView({ 3, 1 });
            },
            { "slotDeleteBookmarkView 3,1" }, {} },
        { "model signalAcquisitionResultLoaded",
            [&] { emit Model().signalAcquisitionResultLoaded(Summary(QStringLiteral("act"))); },
            { "slotAcquisitionDetailsLoaded 00:00:01 act   " }, {} },
        { "model signalOnShowCaseInfo",
            [&] {
                Model::CaseInfo info;
                info.caseNumber = QStringLiteral("N-1");
                emit Model().signalOnShowCaseInfo(info, { { QStringLiteral("A"), 3 } });
            },
            { "slotOnShowCaseInfo N-1|A=3" }, {} },
        { "model signalPropertiesLoaded",
            [&] {
                emit Model().signalPropertiesLoaded({ { { QStringLiteral("Model"), QStringLiteral("X") } } });
            },
            { "slotPropertiesLoaded Model=X" }, {} },
        { "model signalSearchItemFound", [&] { emit Model().signalSearchItemFound(FileHit("t", 1), 5); },
            { "slotSearchItemFound t|5" }, {} },
        { "model signalCurrentGridChanged", [&] { emit Model().signalCurrentGridChanged(1, 2, 3, 4); },
            { "slotCurrentGridChanged 1|2|3|4" }, {} },
        { "model signalCurrentGraphicsChanged", [&] { emit Model().signalCurrentGraphicsChanged(5, 6); },
            { "slotCurrentGraphicsChanged 5|6" }, {} },
        { "model signalCurrentMultimediaChanged", [&] { emit Model().signalCurrentMultimediaChanged(7, 8); },
            { "slotCurrentMultimediaChanged 7|8" }, {} },
        { "model signalCurrentRecoveredDataChanged", [&] { emit Model().signalCurrentRecoveredDataChanged(9, 10); },
            { "slotCurrentRecoveredDataChanged 9|10" }, {} },
        { "model signalExportGraphicsBegin", [&] { emit Model().signalExportGraphicsBegin(19); },
            { "slotExportGraphicsBegin 19" }, {} },
        { "model signalExportGraphicsProgress", [&] { emit Model().signalExportGraphicsProgress(1, 19); },
            { "slotExportGraphicsProgress 1|19" }, {} },
        { "model signalExportMultimediasBegin", [&] { emit Model().signalExportMultimediasBegin(20); },
            { "slotExportMultimediasBegin 20" }, {} },
        { "model signalExportMultimediasProgress", [&] { emit Model().signalExportMultimediasProgress(2, 20); },
            { "slotExportMultimediasProgress 2|20" }, {} },
        { "model signalExportRecoveredDataBegin", [&] { emit Model().signalExportRecoveredDataBegin(21); },
            { "slotExportRecoveredDataBegin 21" }, {} },
        { "model signalExportRecoveredDataProgress", [&] { emit Model().signalExportRecoveredDataProgress(3, 21); },
            { "slotExportRecoveredDataProgress 3|21" }, {} },
        { "model signalCaseCorrupted", [&] { emit Model().signalCaseCorrupted(); }, { "slotShowCaseCorrupted" }, {} },
        { "model signalShowMessage", [&] { emit Model().signalShowMessage("c", "t", ModelViewController::MessageIcon::Warning); },
            { "slotShowMessage c|t|2" }, {} },
        { "model signalSendBinaryStreamForRecoveryViewer",
            [&] { emit Model().signalSendBinaryStreamForRecoveryViewer(QByteArray("\xab", 1)); },
            { "slotLoadFileToRecoveryDataViewer ab" }, {} },
        { "model signalSendBinaryDataStrimOnEncodingChanged",
            [&] { emit Model().signalSendBinaryDataStrimOnEncodingChanged(QByteArray("\xcd", 1)); },
            { "slotChangeRecoveryDataViewerEncoding cd" }, {} },
        { "model signalGoogleEarthDataModelsChanged", [&] { emit Model().signalGoogleEarthDataModelsChanged("<kml/>"); },
            { "slotLoadKML <kml/>" }, {} },
        { "model signalGraphicViewPageLoaded", [&] { emit Model().signalGraphicViewPageLoaded(100, 250); },
            { "slotGraphicViewPageLoaded 100|250" }, {} },

        { "view signalContentFeatureSelected -> model",
            [&] { emit View().signalContentFeatureSelected(FeatureIndex(ModelViewController::PicturesFeature)); },
            { "slotGraphicsModelsBeginChanging 1", "slotGraphicViewPageLoaded 1|1" }, {} },
        { "view signalOnShowCaseInfo -> model", [&] { emit View().signalOnShowCaseInfo(); }, {},
            [&] { EXPECT_TRUE(ViewCallStartsWith("slotOnShowCaseInfo ")); } },
        { "view signalCaseInfoChanged -> model",
            [&] {
                Model::CaseInfo info;
                info.caseNumber = QStringLiteral("CN-44");
                // The check reads the number back from the database, which shows that the model
                // stored the change and did more than take note of it.
                emit View().signalCaseInfoChanged(info);
            },
            {}, [&] { EXPECT_EQ(Database()->GetCaseInfo().caseNumber, "CN-44"); } },
        { "view signalSearchResultCurrentIndexChanged -> model",
            [&] {
                // Empties the results first, so that the hit added next has index 0, the one the
                // signal names. The song's id sends the selection to the multimedia list, where it
                // is the single item and so stands at position 0.
                Model().ClearSearchResults();
                Model().slotSearchItemFound(FileHit("song", multimediaId_));
                emit View().signalSearchResultCurrentIndexChanged(0);
            },
            { QStringLiteral("slotCurrentMultimediaChanged %1|0").arg(FeatureIndex(ModelViewController::MultimediaFeature)) },
            {} },
        { "view signalBookmarkCurrentIndexChanged -> model",
            [&] {
                // The examiner's choice needs a bookmark to lead somewhere. The new one is the
                // last in the list, so its index is the size less one, whatever was there before.
                // It also serves the two rows that follow, which edit and delete index 0.
                AddPictureBookmark([&] { Model().slotAddGraphicsToBookmark(pictureId_); });
                emit View().signalBookmarkCurrentIndexChanged(Model().GetBookmarks().size() - 1);
            },
            { QStringLiteral("slotCurrentGraphicsChanged %1|0").arg(FeatureIndex(ModelViewController::PicturesFeature)) }, {} },
        { "view signalOnBookmarkEdit -> model",
            [&] {
                EXPECT_EQ(
                    RejectedDialogs([&] { emit View().signalOnBookmarkEdit(0); }), QStringList { "EditBookmarkDialogWidget" });
            },
            {}, {} },
        { "view signalDeleteBookmark -> model", [&] { emit View().signalDeleteBookmark({ 0 }); }, { "slotDeleteBookmarkView 0" },
            {} },
        { "view signalDeleteAllBookmarks -> model",
            [&] {
                // The row before has deleted a bookmark, so one is added here to make sure that
                // there is something to delete. The view must then get an empty list, which is why
                // the expected line ends after the blank.
                AddPictureBookmark([&] { Model().slotAddGraphicsToBookmark(pictureId_); });
                emit View().signalDeleteAllBookmarks();
            },
            { "slotBookmarksLoaded " }, [&] { EXPECT_TRUE(Model().GetBookmarks().isEmpty()); } },
        { "view signalAddGraphicsToBookmark -> model",
            [&] { AddPictureBookmark([&] { emit View().signalAddGraphicsToBookmark(pictureId_); }); }, {},
            [&] { EXPECT_TRUE(ViewCallStartsWith("slotBookmarkAdded ")); } },
        { "view signalExportGraphicItem -> model",
            [&] {
                // Cancelled at the file dialog: its appearance is proof enough that the request
                // arrived, and no file is written.
                EXPECT_EQ(
                    RejectedDialogs([&] { emit View().signalExportGraphicItem(pictureId_); }), QStringList { "QFileDialog" });
            },
            {}, {} },
        { "view signalExportAllGraphics -> model",
            [&] { EXPECT_TRUE(ExportAll([&] { emit View().signalExportAllGraphics(); }).contains("slotExportGraphicsBegin 1")); },
            {}, {} },
        { "view signalExportAllMultimedias -> model",
            [&] {
                // The picture and multimedia exports would both announce 1 item, so the slot's
                // name in the line is what tells a crossed connection.
                EXPECT_TRUE(
                    ExportAll([&] { emit View().signalExportAllMultimedias(); }).contains("slotExportMultimediasBegin 1"));
            },
            {}, {} },
        { "view signalExportAllRecoveredData -> model",
            [&] {
                EXPECT_TRUE(
                    ExportAll([&] { emit View().signalExportAllRecoveredData(); }).contains("slotExportRecoveredDataBegin 1"));
            },
            {}, {} },
        { "view signalOpenFileWith -> model",
            [&] {
                EXPECT_EQ(RejectedDialogs([&] { emit View().signalOpenFileWith(pictureId_); }),
                    QStringList { "ModelViewController::OpenWithDialog" });
            },
            {}, {} },
        { "view signalOpenFileWithRecoveryDataVeiwer -> model",
            [&] { emit View().signalOpenFileWithRecoveryDataVeiwer(pictureId_); },
            { "slotLoadFileToRecoveryDataViewer " + QString::fromLatin1(PictureBytes.toHex()) }, {} },
        { "view signalGetBinaryStreamForRecoveryViewer -> model", [&] { emit View().signalGetBinaryStreamForRecoveryViewer(); },
            { "slotChangeRecoveryDataViewerEncoding " + QString::fromLatin1(PictureBytes.toHex()) }, {} },
        { "view signalGraphicViewLoadNextPage -> model signal",
            [&] {
                // This connection joins one signal to another, so there is no slot of the view to
                // note a call; a spy on the model's signal has to see it exactly once.
                QSignalSpy next(&Model(), &MVC_Model::signalLoadNextPage);
                emit View().signalGraphicViewLoadNextPage();
                EXPECT_EQ(next.size(), 1);
            },
            {}, {} },
        { "view signalGraphicViewLoadPrevPage -> model signal",
            [&] {
                QSignalSpy previous(&Model(), &MVC_Model::signalLoadPrevPage);
                emit View().signalGraphicViewLoadPrevPage();
                EXPECT_EQ(previous.size(), 1);
            },
            {}, {} },
        { "view signalSaveAcquisitionResult -> model",
            [&] {
                Model::AcquisitionResult result = Summary(QStringLiteral("Action.FromView"));
                emit View().signalSaveAcquisitionResult(result);
            },
            {}, [&] { EXPECT_EQ(LastStoredAction(), "Action.FromView"); } },

        { "view signalImportFrom -> controller",
            [&] {
                // The missing cases folder stops the import at the message box. Once that is
                // rejected, the view must also hear that the start failed.
                EXPECT_EQ(TitlesWithoutCasesFolder([&] {
                    emit View().signalImportFrom(folder_.Path(), static_cast<PluginManager::PluginIdEnum>(8198));
                }),
                    QStringList { "Model.DefaultFolder.MessageTitle" });
            },
            { "slotStartingAcquisitionFailed" }, {} },
        { "view signalPushButtonOpenCaseClicked -> controller",
            [&] {
                EXPECT_EQ(CaseFileDialogTitles([&] { emit View().signalPushButtonOpenCaseClicked(); }),
                    QStringList { "Model.OpenCaseDialog.Title" });
            },
            {}, {} },
        { "view signalOptionsRestore -> controller", [&] { emit View().signalOptionsRestore(); }, {},
            [&] { EXPECT_TRUE(ViewCallStartsWith("slotRestoreOptions ")); } },
        { "view signalOptionsChanged -> controller",
            [&] {
                // Saving the options goes through the view's dialogs manager, so the row sets one
                // itself and doesn't count on an earlier row having done it.
                view_.UseDialogsManager(std::make_shared<ModelViewController::DialogsManager>(window_.get(), 0));
                emit View().signalOptionsChanged(true, true, folder_.File(QStringLiteral("options/cases")));
            },
            {},
            [&] {
                // A fresh object, so the values read are those that were stored. The folder did
                // not exist before: options/cases has two levels, and both have to be created for
                // the last check to hold.
                Settings settings;
                EXPECT_TRUE(settings.GetPluginLogs() && settings.GetSerialLogs());
                EXPECT_EQ(settings.GetStoredCasesFolder(), folder_.File(QStringLiteral("options/cases")));
                EXPECT_TRUE(QFileInfo(folder_.File(QStringLiteral("options/cases"))).isDir());
            } },
        { "view signalStartAcqusition -> controller",
            [&] {
                EXPECT_EQ(TitlesWithoutCasesFolder([&] { emit View().signalStartAcqusition(); }),
                    QStringList { "Model.DefaultFolder.MessageTitle" });
            },
            { "slotOptions" }, {} },
        { "view signalStartAcquisitionAllData -> controller",
            [&] {
                // The request for textual data ends at a box with the same title, so the title
                // can't tell the two slots apart; the log line in the check names the slot that
                // ran.
                EXPECT_EQ(TitlesWithoutCasesFolder([&] { emit View().signalStartAcquisitionAllData(); }),
                    QStringList { "Acquisition.Error.Title" });
            },
            {}, [&] { EXPECT_TRUE(Logged("ModelViewController::MVC_Controller::slotStartAcquisitionAllData [BEGIN]")); } },
        { "view signalStartAcquisitionTextualData -> controller",
            [&] {
                EXPECT_EQ(TitlesWithoutCasesFolder([&] { emit View().signalStartAcquisitionTextualData(); }),
                    QStringList { "Acquisition.Error.Title" });
            },
            {}, [&] { EXPECT_TRUE(Logged("ModelViewController::MVC_Controller::slotStartAcquisitionTextualData [BEGIN]")); } },
        { "view signalAcqusitionBeginAbort -> controller",
            [&] {
                // The rejected box means that the examiner goes on with the acquisition, and the
                // view is told 0. The 1 of an agreed abort is covered by the row that emits the
                // controller's own signalOnAbortAcqusition.
                EXPECT_EQ(RejectedDialogs([&] { emit View().signalAcqusitionBeginAbort(); }), QStringList { "CustomMessageBox" });
            },
            { "slotAcqusitionEndAbort 0" }, {} },
        { "view signalOnShowHidePropertiesAndPanel -> controller", [&] { emit View().signalOnShowHidePropertiesAndPanel(); },
            { "slotViewHidePropertiesAndPanel case" }, {} },
        { "view signalShowWelcomePage -> controller", [&] { emit View().signalShowWelcomePage(); }, { "slotViewShowWelcome 2" },
            {} },
        { "view signalOnShowProperties -> controller", [&] { emit View().signalOnShowProperties(); },
            { "slotViewProperties case" }, {} },
        { "view signalOnShowBookmarks -> controller", [&] { emit View().signalOnShowBookmarks(); }, { "slotViewBookmarks case" },
            {} },
        { "view signalOnShowAcquisitionDetails -> controller", [&] { emit View().signalOnShowAcquisitionDetails(); },
            { "slotViewAcquisitionDetails case" }, {} },
        { "view signalOnShowExtendedView -> controller", [&] { emit View().signalOnShowExtendedView(); },
            { "slotViewExtendedView case" }, {} },
        { "view signalOnShowSearchResult -> controller", [&] { emit View().signalOnShowSearchResult(); },
            { "slotViewSearchResult case" }, {} },
        { "view signalOnClose -> controller",
            [&] {
                QSignalSpy closing(&Controller(), &MVC_Controller::signalOnClose);
                emit View().signalOnClose();
                EXPECT_EQ(closing.size(), 1);
            },
            {}, {} },
        { "view signalStartSearch -> controller", [&] { emit View().signalStartSearch(QStringLiteral("photo")); },
            { "slotSearchFinished" }, {} },
        { "view signalStartSearchWordList -> controller",
            [&] { emit View().signalStartSearchWordList(folder_.File(QStringLiteral("no-words.txt"))); },
            { "slotShowMessage Controller.Search.WordListError.Title|Controller.Search.WordListError.Text|2",
                "slotSearchAborted" },
            {} },
        { "view signalStopSearch -> controller",
            [&] {
                // Counted before the emit, because the searches of earlier rows may have logged
                // the same line. The check asks for exactly one more, so a slot connected twice
                // would fail as well.
                stopsBefore_ = LogCount("ModelViewController::MVC_Controller::slotOnStopSearch [BEGIN]");
                emit View().signalStopSearch();
            },
            {}, [&] { EXPECT_EQ(LogCount("ModelViewController::MVC_Controller::slotOnStopSearch [BEGIN]"), stopsBefore_ + 1); } },
        { "view signalOnSaveAs -> controller",
            [&] {
                EXPECT_EQ(
                    CaseFileDialogTitles([&] { emit View().signalOnSaveAs(); }), QStringList { "Model.SaveDataDialog.Title" });
            },
            {}, {} },
        { "view signalOnExport -> controller",
            [&] {
                // A real export of the open case through the controller. It has to stand before
                // the rows that call RunCaseExport, which change the loader's plug-ins and the
                // case reader for good.
                emit View().signalOnExport(folder_.File(QStringLiteral("wired.xlsx")), false);
                ASSERT_TRUE(QTest::qWaitFor([&] { return Exporter().isFinished(); }, WaitMs));
            },
            { "slotShowStatus" }, [&] { EXPECT_TRUE(QFile::exists(folder_.File(QStringLiteral("wired.xlsx")))); } },
        { "view signalOnValidate -> controller",
            [&] {
                emit View().signalOnValidate();
                // Waits for the validator's thread to end, since later rows emit its signals and
                // start it again, and a run still going would mix its calls with theirs.
                CaseValidator().WaitForEnd();
            },
            { "slotShowValidationDialog" }, {} },
        { "view signalCheckUpdates -> controller",
            [&] { EXPECT_EQ(RejectedDialogs([&] { emit View().signalCheckUpdates(); }), QStringList { "Update" }); }, {}, {} },
        { "view signalExportCaseToKorvath -> controller",
            [&] {
                EXPECT_EQ(RejectedDialogs([&] { emit View().signalExportCaseToKorvath(); }), QStringList { "CustomMessageBox" });
            },
            {}, {} },

        { "controller signalBeforeCreateCase", [&] { emit Controller().signalBeforeCreateCase(); }, { "slotBeforeCreateCase" },
            {} },
        { "controller signalSetupOptions", [&] { emit Controller().signalSetupOptions(*view_.GetSettings()); }, {},
            [&] { EXPECT_TRUE(ViewCallStartsWith("slotRestoreOptions ")); } },
        { "controller signalAcquisitionDataStarted", [&] { emit Controller().signalAcquisitionDataStarted(); },
            { "slotAcquisitionDataStarted" }, {} },
        { "controller signalAcquisitionStarted", [&] { emit Controller().signalAcquisitionStarted(); },
            { "slotAcquisitionStarted" }, {} },
        { "controller signalOnAbortAcqusition", [&] { emit Controller().signalOnAbortAcqusition(true); },
            { "slotAcqusitionEndAbort 1" }, {} },
        { "controller signalSetupPropertiesAndPanel", [&] { emit Controller().signalSetupPropertiesAndPanel(nullptr); },
            { "slotViewHidePropertiesAndPanel null" }, {} },
        { "controller signalSetupShowWelcome",
            [&] { emit Controller().signalSetupShowWelcome(ModelViewController::CaseWithNewData); }, { "slotViewShowWelcome 1" },
            {} },
        { "controller signalSetupProperties", [&] { emit Controller().signalSetupProperties(nullptr); },
            { "slotViewProperties null" }, {} },
        { "controller signalSetupBookmarks", [&] { emit Controller().signalSetupBookmarks(nullptr); },
            { "slotViewBookmarks null" }, {} },
        { "controller signalSetupAcquisitionDetails", [&] { emit Controller().signalSetupAcquisitionDetails(nullptr); },
            { "slotViewAcquisitionDetails null" }, {} },
        { "controller signalSetupExtendedView", [&] { emit Controller().signalSetupExtendedView(nullptr); },
            { "slotViewExtendedView null" }, {} },
        { "controller signalSetupSearchResult", [&] { emit Controller().signalSetupSearchResult(nullptr); },
            { "slotViewSearchResult null" }, {} },
        { "controller signalShowExportError", [&] { emit Controller().signalShowExportError("e"); }, { "slotShowExportError e" },
            {} },
        { "controller signalShowMessage",
            [&] { emit Controller().signalShowMessage("c", "t", ModelViewController::MessageIcon::Critical); },
            { "slotShowMessage c|t|3" }, {} },
        { "controller signalOnValidateShowDialog", [&] { emit Controller().signalOnValidateShowDialog(); },
            { "slotShowValidationDialog" }, {} },
        { "controller signalStartingAcquisitionFailed", [&] { emit Controller().signalStartingAcquisitionFailed(); },
            { "slotStartingAcquisitionFailed" }, {} },

        { "search signalItemFound -> model",
            [&] {
                // The earlier search rows have left hits in the model. Without them the picture's
                // hit gets index 0, as the expected photo|0 demands.
                Model().ClearSearchResults();
                emit Search().signalItemFound(FileHit("photo", pictureId_));
            },
            { "slotSearchItemFound photo|0" }, {} },
        { "search signalFinished", [&] { emit Search().signalFinished(); }, { "slotSearchFinished" }, {} },
        { "search signalAborted", [&] { emit Search().signalAborted(); }, { "slotSearchAborted" }, {} },
        { "search signalCaseDamaged", [&] { emit Search().signalCaseDamaged(); },
            { "slotShowMessage Controller.Search.CaseDamaged.Title|Controller.Search.CaseDamaged.Text|2" }, {} },
        { "search signalOnProgress", [&] { emit Search().signalOnProgress(33); }, { "slotOnProgress 33" }, {} },

        { "view signalOnAbortExport -> export manager",
            [&] { RunCaseExport(WaitForAbort, [&] { emit View().signalOnAbortExport(); }); }, {},
            [&] { EXPECT_EQ(Exporter().GetErrorText(), "ExportManager.Error.Aborted"); } },
        { "export signalOnProgressExport", [&] { emit Exporter().signalOnProgressExport("Progress 3"); },
            { "slotOnProgressExport Progress 3" }, {} },
        { "export finished", [&] { RunCaseExport(Succeed, [] {}); }, { "slotShowStatus" }, {} },

        { "validator signalBadHash", [&] { emit CaseValidator().signalBadHash(); }, { "slotShowBadValidateResult" }, {} },
        { "validator signalGoodHash", [&] { emit CaseValidator().signalGoodHash(); }, { "slotShowGoodValidateResult" }, {} },
        { "validator signalCaseCorrupted (blocking)",
            [&] {
                // Emitted on a worker, as the real validator does from its thread; on this thread
                // a blocking connection would deadlock.
                EXPECT_TRUE(SlotReturnedBeforeTheWorkerWentOn(
                    "slotShowCaseCorrupted", [&] { emit CaseValidator().signalCaseCorrupted(); }));
            },
            { "slotShowCaseCorrupted" }, {} },
        { "validator signalSetProgress", [&] { emit CaseValidator().signalSetProgress(45); }, { "slotOnSetProgress 45" }, {} },
        { "validator signalCloseCaseWithoutSave -> model", [&] { emit CaseValidator().signalCloseCaseWithoutSave(); },
            { "slotModelClosed" }, {} },
        { "view signalOnCancelValidate -> validator", [&] { WhileValidating([&] { emit View().signalOnCancelValidate(); }); },
            { "slotOnSetProgress 100" },
            [&] {
                // A cancelled run must give no verdict, good or bad. By now the run has ended and
                // its progress of 100 has reached the view, so a verdict would have been noted
                // already.
                EXPECT_FALSE(ViewCallStartsWith("slotShowGoodValidateResult"));
                EXPECT_FALSE(ViewCallStartsWith("slotShowBadValidateResult"));
            } },
    };
}

// The connections that ConnectSignals makes, one row each above.
constexpr size_t ConnectionCount = 145;

// Runs the whole table in order within one test. The expectations don't stop at a failure, so one
// run shows every broken connection, each under the name of its row.
TEST_F(ControllerWiringTest, EveryConnectionReachesItsOwnEnd)
{
    // Kept for the whole loop: the rows hold the functions that are called below, and these refer
    // to this fixture.
    const std::vector<Wire> wires = Wires();
    // Guards the table against a row lost or added without thought. It counts rows, not
    // connections, so a new connection needs both a row above and a new number.
    EXPECT_EQ(wires.size(), ConnectionCount);
    for (const Wire& wire : wires) {
        SCOPED_TRACE(wire.name);
        // Taken before the signal goes out, since directly connected slots note their calls during
        // the emit.
        rowStart_ = view_.Calls().size();
        wire.send();
        // The wait comes before the check, so that queued slots have run by the time the check
        // looks at their effects. On failure the calls of this row are printed, which shows where
        // a crossed signal went instead.
        EXPECT_TRUE(ViewWasTold(wire.viewCalls)) << view_.Calls().mid(rowStart_).join('\n').toStdString();
        // Many rows leave the check empty, and calling an empty std::function throws.
        if (wire.check)
            wire.check();
    }
}

} // namespace
