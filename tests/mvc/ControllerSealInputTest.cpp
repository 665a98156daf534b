// The examiner's input while the controller seals the case that a run has just filled: the window takes keys as they
// come through the X server, and every request that would harm the case or the seal is refused or put off.

#include "acquisition/AcquisitionManager.h"
#include "bench/InputStallProbe.h"
#include "model/DatabaseModel.h"
#include "model/validate/CaseValidator.h"
#include "mvc/MVC_Model.h"
#include "platform/settings/Settings.h"
#include "tests/acquisition/support/CaseValidation.h"
#include "tests/mvc/support/ControllerFixture.h"
#include "tests/support/EmptyCase.h"

#include <gtest/gtest.h>

#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <functional>
#include <future>
#include <string>
#include <thread>

namespace {

constexpr int RunWaitMs = 120000;
constexpr int IPhoneId = 37;
// How long the seal is held at most for keys to come through: a wait that holds input back never lets them.
constexpr auto KeysDeadline = std::chrono::seconds(10);

class ControllerSealInputTest : public ControllerFixture {
protected:
    void SetUp() override
    {
        ControllerFixture::SetUp();
        cases_ = folder_.File(QStringLiteral("cases"));
        ASSERT_TRUE(QDir().mkpath(cases_));
        Settings().SetCasesFolder(cases_);
    }

    Acquisition::AcquisitionManager& Manager() { return *controller_->acquisitionManager_; }
    Model::DatabaseModel* Database() { return controller_->model_->GetDatabaseModel(); }

    bool LogHasLine(const std::string& line) const
    {
        const std::vector<std::string> log = LogMessages();
        return std::find(log.begin(), log.end(), line) != log.end();
    }

    QString Phone()
    {
        const QString path = folder_.File(QStringLiteral("phone.json"));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(R"({"pluginId": 37, "features": [{"name": "Contacts", "contentType": 1, "steps": [
            {"step": "folder", "name": "Contacts", "steps": [{"step": "grid", "name": "Contacts",
                "columns": [{"name": "Name", "type": "text"}], "generate": {"count": 50, "row": ["Contact {n}"]}}]}]}]})");
        return path;
    }

    QString cases_;
};

// The seal waits on the case's lock, which a thread of the test takes once the run's summary is stored and keeps until
// keys sent meanwhile have reached the window (or the deadline has passed) and the requests have been made.
TEST_F(ControllerSealInputTest, KeysReachTheWindowDuringTheSealWhileRequestsThatWouldHarmItAreRefusedOrPutOff)
{
    struct Row {
        const char* request;
        std::function<void()> make;
        std::string logLine;
    };
    bool closeAccepted = true;
    const QString otherCase = folder_.File(QStringLiteral("other.kr"));
    ASSERT_TRUE(CopyEmptyCase(otherCase));
    const Row rows[] = {
        { "the window's close",
            [&] {
                QCloseEvent event;
                controller_->CloseEvent(&event);
                closeAccepted = event.isAccepted();
            },
            "A case operation is running; the close is asked again once it has ended." },
        { "another acquisition", [this] { emit view_.signalStartAcquisitionAllData(); },
            "An acquisition or import is running; slotStartAcquisitionAllData is refused." },
        { "another case", [&] { controller_->OpenCaseFile(otherCase); },
            "A case operation is running; OpenCaseFile is refused." },
        { "Save As", [this] { emit view_.signalOnSaveAs(); }, "A case operation is running; slotSaveCase is refused." },
        { "a validation", [this] { emit view_.signalOnValidate(); }, "A case operation is running; slotOnValidate is refused." },
        { "the case's deletion", [this] { controller_->slotDeleteCase(); },
            "A case operation is running; slotDeleteCase is refused." },
    };

    InputStallProbe keys;
    ASSERT_TRUE(QTest::qWaitFor([&keys] { return keys.Delivered() > 2; }, RunWaitMs));
    QSignalSpy closesAskedAgain(controller_.get(), &ModelViewController::MVC_Controller::signalOnClose);
    std::atomic<bool> requestsMade { false };
    std::atomic<bool> keysDuringSeal { false };
    std::thread holder;
    const QObject context;
    QObject::connect(&Manager(), &Acquisition::AcquisitionManager::signalAddAcquisitionResult, &context, [&] {
        Platform::CriticalSection& lock = Database()->GetLock();
        std::promise<void> held;
        const int keysBefore = keys.Delivered();
        holder = std::thread([&, keysBefore] {
            lock.Enter();
            held.set_value();
            const auto deadline = std::chrono::steady_clock::now() + KeysDeadline;
            while (!(requestsMade && keys.Delivered() > keysBefore + 2) && std::chrono::steady_clock::now() < deadline)
                std::this_thread::sleep_for(std::chrono::milliseconds(InputStallProbe::SendEveryMs));
            keysDuringSeal = keys.Delivered() > keysBefore + 2;
            lock.Leave();
        });
        held.get_future().wait();
        // Delivered inside the seal's wait: the seal starts before this thread handles events again.
        QTimer::singleShot(0, controller_.get(), [&] {
            for (const Row& row : rows)
                row.make();
            requestsMade = true;
        });
    });

    emit view_.signalDeviceSelected(StandInDevice(IPhoneId, Phone()));
    emit view_.signalStartAcquisitionAllData();
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            return view_.Calls().filter(QStringLiteral("slotAcquisitionFinished ")).size() == 1
                && !Manager().IsAcquisitionRunning();
        },
        RunWaitMs));
    holder.join();

    EXPECT_TRUE(keysDuringSeal);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.request);
        EXPECT_TRUE(LogHasLine(row.logLine));
    }
    EXPECT_FALSE(closeAccepted);
    EXPECT_TRUE(view_.Calls().filter(QStringLiteral("slotAcquisitionFinished 4|")).size() == 1);
    EXPECT_EQ(QDir(cases_).entryList(QDir::Files).size(), 1);
    EXPECT_FALSE(controller_->caseValidator_->isRunning());
    EXPECT_EQ(ValidateCase(*Database()), QStringList { "good" });
    // The close that was put off comes again once the program is idle, once.
    EXPECT_TRUE(QTest::qWaitFor([&] { return closesAskedAgain.size() == 1; }, RunWaitMs));
}

} // namespace
