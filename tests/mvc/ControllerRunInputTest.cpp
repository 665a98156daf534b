// The examiner's input while a run waits on its case (its creation, its summary's store and its seal) and while its
// first table waits for it. The window takes keys as they come through the X server, and every request that would harm
// the case or the wait is refused or put off.

#include "acquisition/AcquisitionManager.h"
#include "model/DatabaseModel.h"
#include "model/validate/CaseValidator.h"
#include "mvc/MVC_Model.h"
#include "platform/settings/Settings.h"
#include "pluginmanager/contract/ContentCategories.h"
#include "tests/acquisition/support/CaseValidation.h"
#include "tests/mvc/support/ControllerFixture.h"
#include "tests/mvc/support/InputInTheWait.h"
#include "tests/support/EmptyCase.h"

#include <gtest/gtest.h>

#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTest>

#include <atomic>
#include <chrono>
#include <functional>
#include <future>
#include <ostream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace {

using ModelViewController::MVC_Model;

constexpr int RunWaitMs = 120000;
constexpr int IPhoneId = 37;
// How long the case's lock is held at most for the requests to be made and keys to come through: a wait that holds
// input back never lets them.
constexpr auto HoldDeadline = std::chrono::seconds(10);

// The run's waits on its case, each held by holding the case's lock from a thread of the test.
enum class RunWait { Creation, Summary, Seal };

std::string WaitName(const testing::TestParamInfo<RunWait>& info)
{
    switch (info.param) {
    case RunWait::Creation:
        return "TheCasesCreation";
    case RunWait::Summary:
        return "TheSummarysStore";
    case RunWait::Seal:
        return "TheSeal";
    }
    return "Unknown";
}

// A controller that acquires a small phone into a cases folder of its own, and holds the case's lock from a thread of
// the test while the examiner's keys and requests come.
class RunFixture : public ControllerFixture {
protected:
    void SetUp() override
    {
        ControllerFixture::SetUp();
        cases_ = folder_.File(QStringLiteral("cases"));
        ASSERT_TRUE(QDir().mkpath(cases_));
        Settings().SetCasesFolder(cases_);
        otherCase_ = folder_.File(QStringLiteral("other.kr"));
        ASSERT_TRUE(CopyEmptyCase(otherCase_));
    }

    void TearDown() override
    {
        if (holder_.joinable())
            holder_.join();
        ControllerFixture::TearDown();
    }

    Acquisition::AcquisitionManager& Manager() { return *controller_->acquisitionManager_; }
    MVC_Model& Model() { return *controller_->model_; }
    Model::DatabaseModel* Database() { return Model().GetDatabaseModel(); }

    QString Phone()
    {
        const QString path = folder_.File(QStringLiteral("phone.json"));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(R"({"pluginId": 37, "features": [{"name": "Contacts", "contentType": 1, "steps": [
            {"step": "folder", "name": "Contacts", "steps": [{"step": "grid", "name": "Contacts",
                "columns": [{"name": "Name", "type": "text"}], "generate": {"count": 50, "row": ["Contact {n}"]}}]}]},
            {"name": "Camera roll", "contentType": 16, "steps": [{"step": "folder", "name": "DCIM", "steps": [
                {"step": "binary", "name": "IMG_{n}.JPG", "picture": {"width": 64, "height": 48}, "seed": 1,
                    "count": 3}]}]}]})");
        return path;
    }

    void StartRun()
    {
        emit view_.signalDeviceSelected(StandInDevice(IPhoneId, Phone()));
        emit view_.signalStartAcquisitionAllData();
    }

    bool RunEnded()
    {
        return QTest::qWaitFor(
            [&] {
                return view_.Calls().filter(QStringLiteral("slotAcquisitionFinished ")).size() == 1
                    && !Manager().IsAcquisitionRunning();
            },
            RunWaitMs);
    }

    // The requests that the wait must refuse or put off, with the line that says so.
    std::vector<InputInTheWait::Request> Requests(const std::string& anotherRun)
    {
        return {
            { "the window's close",
                [this] {
                    QCloseEvent event;
                    controller_->CloseEvent(&event);
                    closeAccepted_ = event.isAccepted();
                },
                "A case operation is running; the close is asked again once it has ended." },
            { "another acquisition", [this] { emit view_.signalStartAcquisitionAllData(); }, anotherRun },
            { "another case", [this] { controller_->OpenCaseFile(otherCase_); },
                "A case operation is running; OpenCaseFile is refused." },
            { "Save As", [this] { emit view_.signalOnSaveAs(); }, "A case operation is running; slotSaveCase is refused." },
            { "a validation", [this] { emit view_.signalOnValidate(); },
                "A case operation is running; slotOnValidate is refused." },
            { "the case's deletion", [this] { controller_->slotDeleteCase(); },
                "A case operation is running; slotDeleteCase is refused." },
        };
    }

    // Takes the case's lock on a thread of the test and keeps it until the requests have been made inside the wait and
    // keys sent after them have reached the window, or until the deadline; returns once the lock is held.
    void HoldTheCase(InputInTheWait& input)
    {
        Platform::CriticalSection& lock = Database()->GetLock();
        std::promise<void> held;
        holder_ = std::thread([&] {
            lock.Enter();
            held.set_value();
            keysInTheWait_ = input.HoldUntilKeysCame(HoldDeadline);
            lock.Leave();
        });
        held.get_future().wait();
    }

    // Whether the requests were made, keys came after them and every request was refused or put off.
    void ExpectTheWaitTookInput(const InputInTheWait& input)
    {
        ASSERT_TRUE(holder_.joinable());
        holder_.join();
        EXPECT_TRUE(input.RequestsMade());
        EXPECT_TRUE(keysInTheWait_);
        for (const InputInTheWait::Request& request : input.Requests()) {
            SCOPED_TRACE(request.name);
            EXPECT_TRUE(LogHasLine(request.logLine));
        }
        EXPECT_FALSE(closeAccepted_);
    }

    QString cases_;
    QString otherCase_;
    bool closeAccepted_ = true;
    std::thread holder_;
    std::atomic<bool> keysInTheWait_ { false };
};

class ControllerRunInputTest : public RunFixture, public testing::WithParamInterface<RunWait> {
protected:
    // Whether the controller's thread waits in the wait under test: the requests are made only then.
    bool InTheWait() { return GetParam() == RunWait::Seal ? controller_->caseOperationRunning_ : Model().IsCaseTaskRunning(); }

    // Connects the hold to the moment before the wait under test: the case's close that its creation starts with (a
    // case is open before the run for that), or the run's summary, before the model stores it or after.
    void HoldAtTheWait(const QObject& context, const std::function<void()>& hold)
    {
        const auto summary = &Acquisition::AcquisitionManager::signalAddAcquisitionResult;
        switch (GetParam()) {
        case RunWait::Creation: {
            const QString firstCase = folder_.File(QStringLiteral("first.kr"));
            ASSERT_TRUE(CopyEmptyCase(firstCase));
            controller_->OpenCaseFile(firstCase);
            ASSERT_NE(Database(), nullptr);
            ASSERT_TRUE(Database()->IsOpen());
            QObject::connect(&Model(), &MVC_Model::signalModelClosed, &context, [hold, once = true]() mutable {
                if (std::exchange(once, false))
                    hold();
            });
            return;
        }
        case RunWait::Summary:
            // The model is the first to hear the summary: the hold must come before its store.
            ASSERT_TRUE(QObject::disconnect(&Manager(), summary, &Model(), &MVC_Model::slotAddAcquisitionResult));
            QObject::connect(&Manager(), summary, &context, hold);
            QObject::connect(&Manager(), summary, &Model(), &MVC_Model::slotAddAcquisitionResult);
            return;
        case RunWait::Seal:
            QObject::connect(&Manager(), summary, &context, hold);
            return;
        }
    }
};

// The wait's work needs the case's lock, which a thread of the test takes at the moment before the wait and keeps
// until the requests have been made inside the wait and keys sent after them have reached the window (or the deadline
// has passed).
TEST_P(ControllerRunInputTest, KeysReachTheWindowWhileRequestsThatWouldHarmTheCaseAreRefusedOrPutOff)
{
    // Before its creation's end the run is not running yet: the wait refuses the new one.
    InputInTheWait input(Requests(GetParam() == RunWait::Creation
            ? "A case operation is running; slotStartAcquisitionAllData is refused."
            : "An acquisition or import is running; slotStartAcquisitionAllData is refused."));
    ASSERT_TRUE(input.KeysFlow(RunWaitMs));
    QSignalSpy closesAskedAgain(controller_.get(), &ModelViewController::MVC_Controller::signalOnClose);
    const QObject context;
    HoldAtTheWait(context, [&] {
        HoldTheCase(input);
        input.MakeRequestsInTheWait([this] { return InTheWait(); });
    });
    if (HasFatalFailure())
        return;

    StartRun();
    ASSERT_TRUE(RunEnded());
    ExpectTheWaitTookInput(input);
    EXPECT_EQ(view_.Calls().filter(QStringLiteral("slotAcquisitionFinished 4|")).size(), 1);
    EXPECT_EQ(QDir(cases_).entryList(QDir::Files).size(), 1);
    EXPECT_FALSE(controller_->caseValidator_->isRunning());
    EXPECT_EQ(ValidateCase(*Database()), QStringList { "good" });
    // The close that was put off comes again once the program is idle, once.
    EXPECT_TRUE(QTest::qWaitFor([&] { return closesAskedAgain.size() == 1; }, RunWaitMs));
}

INSTANTIATE_TEST_SUITE_P(
    RunWaits, ControllerRunInputTest, testing::Values(RunWait::Creation, RunWait::Summary, RunWait::Seal), WaitName);

// A category picked after a run, with what tells the view it came, and whether a quiet fill (a search's, a plug-in's
// read) read its grids before, which leaves their tables to the pick.
struct FirstPick {
    const char* name;
    int feature;
    const char* shownCall;
    bool quietFillBefore;
};

void PrintTo(const FirstPick& pick, std::ostream* out)
{
    *out << pick.name;
}

class FirstTableInputTest : public RunFixture, public testing::WithParamInterface<FirstPick> { };

// The first pick of a category after a run reads its lists (the grids, the stored files) and what its tables first
// show (their counts, captions and first row IDs), which waits for the case's lock (a writer's commit holds it for
// seconds), and attaches the GUI thread to the case, which reads the whole database afresh when nothing else holds it:
// all on a pool thread while the window takes input. A thread of the test holds the lock from the pick on.
TEST_P(FirstTableInputTest, KeysReachTheWindowWhileTheFirstPickAfterARunWaitsForTheCase)
{
    StartRun();
    ASSERT_TRUE(RunEnded());
    const int index = Model().GetContentFeatures().indexOf(GetParam().feature);
    ASSERT_GE(index, 0);
    if (GetParam().quietFillBefore)
        Model().FillModels(index, true);
    InputInTheWait input(Requests("A case operation is running; slotStartAcquisitionAllData is refused."));
    ASSERT_TRUE(input.KeysFlow(RunWaitMs));
    HoldTheCase(input);
    input.MakeRequestsInTheWait([this] { return Model().IsCaseTaskRunning(); });
    NewCalls();

    emit view_.signalContentFeatureSelected(index);

    ExpectTheWaitTookInput(input);
    const QStringList calls = NewCalls();
    EXPECT_EQ(calls.filter(QString::fromLatin1(GetParam().shownCall)).size(), 1) << calls.join('\n').toStdString();
    EXPECT_TRUE(Database()->IsThreadConnected());
}

INSTANTIATE_TEST_SUITE_P(Categories, FirstTableInputTest,
    testing::Values(FirstPick { "Contacts", PluginManager::FeatureTypeContacts, "slotGridModelsChanged", false },
        FirstPick { "ContactsReadByAQuietFill", PluginManager::FeatureTypeContacts, "slotGridModelsChanged", true },
        FirstPick { "Pictures", PluginManager::FeatureTypePictures, "slotGraphicsModelsBeginChanging 3", false }),
    [](const testing::TestParamInfo<FirstPick>& info) { return std::string(info.param.name); });

} // namespace
