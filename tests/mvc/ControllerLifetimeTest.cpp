#include "acquisition/AcquisitionManager.h"
#include "model/DatabaseModel.h"
#include "model/tree/FolderWrapper.h"
#include "model/validate/CaseValidator.h"
#include "mvc/MVC_Model.h"
#include "mvc/SearchManager.h"
#include "tests/mvc/support/CaseModelProbe.h"
#include "tests/mvc/support/ControllerFixture.h"
#include "tests/mvc/support/StoredFiles.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QSemaphore>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <atomic>
#include <functional>

namespace {

constexpr int SimCardReaderId = 3;
constexpr int WaitMs = 30000;

class ControllerLifetimeTest : public ControllerFixture {
protected:
    ModelViewController::MVC_Model& Model() { return *controller_->model_; }
    Model::DatabaseModel* Database() { return Model().GetDatabaseModel(); }

    // A closed case whose root item holds one picture named after the search term of the tests.
    QString StoredCase(const QString& name)
    {
        const QString path = CasePath(name);
        std::unique_ptr<Model::DatabaseModel> writing = OpenEmptyCase(path);
        std::shared_ptr<Model::FolderWrapper> root = writing->CreateRootNode(QStringLiteral("Device"));
        StoreFile(*root, QStringLiteral("needle.jpg"), QByteArray("picture bytes"), 6);
        return path;
    }

    // What the view answers to the welcome-page request and to each of the six panel requests.
    QStringList Answers()
    {
        NewCalls();
        controller_->slotShowWelcomePage();
        controller_->slotShowHidePropertiesAndPanel();
        controller_->slotShowProperties();
        controller_->slotShowBookmarks();
        controller_->slotShowAcquisitionDetails();
        controller_->slotShowExtendedView();
        controller_->slotShowSearchResult();
        return NewCalls();
    }

    static QStringList PanelAnswers(const QString& welcome, const QString& database)
    {
        QStringList answers { "slotViewShowWelcome " + welcome };
        for (const char* slot : { "slotViewHidePropertiesAndPanel", "slotViewProperties", "slotViewBookmarks",
                 "slotViewAcquisitionDetails", "slotViewExtendedView", "slotViewSearchResult" })
            answers.append(QString::fromLatin1(slot) + ' ' + database);
        return answers;
    }

    // Destroys the controller; whether each worker had ended before the case database went, as the log tells, and
    // detection has stopped.
    void DestroyAndCheckTheOrder()
    {
        const bool hadCase = Database() != nullptr;
        controller_.reset();
        const std::vector<std::string> log = LogMessages();
        const auto start = std::find(log.begin(), log.end(), "ModelViewController::MVC_Controller::~MVC_Controller [BEGIN]");
        ASSERT_NE(start, log.end());
        const auto databaseGoes = std::find(start, log.end(), "Model::DatabaseModel::~DatabaseModel [BEGIN]");
        EXPECT_EQ(databaseGoes != log.end(), hadCase);
        for (const char* end : { "Acquisition::AcquisitionManager::~AcquisitionManager [END]",
                 "Validator::CaseValidator::~CaseValidator [END]", "SearchManager::~SearchManager [END]" })
            EXPECT_NE(std::find(start, databaseGoes, end), databaseGoes)
                << end << " is missing or comes after the case database went";
        const std::vector<std::string> journal = journal_.Entries();
        EXPECT_NE(std::find(journal.begin(), journal.end(), "usb released"), journal.end()) << "detection still runs";
    }
};

TEST_F(ControllerLifetimeTest, TheWelcomePageAndThePanelsFollowTheCase)
{
    EXPECT_EQ(Answers(), PanelAnswers("0", "null"));

    ASSERT_TRUE(CreateCaseAndWait(Model(), CasePath(QStringLiteral("new.kr"))));
    EXPECT_EQ(Answers(), PanelAnswers("2", "case"));
    // What an acquisition's session does first.
    ASSERT_TRUE(Database()->CreateRootNode(QStringLiteral("Device")));
    EXPECT_TRUE(Database()->IsRootNodeCreated());
    EXPECT_EQ(Answers(), PanelAnswers("1", "case"));

    ASSERT_TRUE(Model().OpenCase(StoredCase(QStringLiteral("stored.kr"))));
    EXPECT_EQ(Answers(), PanelAnswers("2", "case"));

    Database()->Close();
    EXPECT_EQ(Answers(), PanelAnswers("0", "null"));
}

TEST_F(ControllerLifetimeTest, GoesWithoutACase)
{
    DestroyAndCheckTheOrder();
}

TEST_F(ControllerLifetimeTest, GoesWithAnOpenCase)
{
    ASSERT_TRUE(Model().OpenCase(StoredCase(QStringLiteral("open.kr"))));
    DestroyAndCheckTheOrder();
}

// The acquisition waits in its plug-in's connect, the validation at its start and the search at its first hit, each
// for the GUI thread, when the controller goes.
TEST_F(ControllerLifetimeTest, GoesWhileAnAcquisitionAValidationAndASearchRun)
{
    ASSERT_TRUE(Model().OpenCase(StoredCase(QStringLiteral("busy.kr"))));

    const QString scenario = CasePath(QStringLiteral("waiting.json"));
    QFile file(scenario);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(R"({ "pluginId": 3, "connect": [ { "step": "delay", "ms": 60000 } ] })");
    file.close();
    QSignalSpy aboutToStart(
        controller_->acquisitionManager_.get(), &Acquisition::AcquisitionManager::signalAcquisitionIsAboutToStart);
    controller_->acquisitionManager_->slotDeviceSelected(StandInDevice(SimCardReaderId, scenario));
    ASSERT_TRUE(controller_->acquisitionManager_->StartAcqusitionAllData(Database()));
    ASSERT_TRUE(aboutToStart.wait(WaitMs));

    Validator::CaseValidator& validator = *controller_->caseValidator_;
    std::atomic_bool validating { false };
    QSemaphore go;
    QObject::connect(
        &validator, &Validator::CaseValidator::signalSetProgress, &validator,
        [&](int progress) {
            if (progress != 0 || validating)
                return;
            validating = true;
            // Held until the controller is going, so that it goes while the run has not ended.
            go.tryAcquire(1, WaitMs);
        },
        Qt::DirectConnection);
    // The pointer is null while the controller is being destroyed; its joins serve this thread's events.
    QTimer whileGoing;
    QObject::connect(&whileGoing, &QTimer::timeout, [this, &go] {
        if (!controller_)
            go.release();
    });
    whileGoing.start(1);
    validator.SetModel(Database());
    validator.start();
    ASSERT_TRUE(QTest::qWaitFor([&] { return validating.load(); }, WaitMs));

    SearchManager& search = *controller_->searchManager_;
    search.SetModel(Database());
    search.SetSearchMode(0);
    search.SetSearchText(QStringLiteral("needle"));
    ASSERT_EQ(search.Start(), SearchManager::StartOutcome::Started);

    EXPECT_TRUE(controller_->acquisitionManager_->IsAcquisitionRunning());
    EXPECT_TRUE(validator.isRunning());
    DestroyAndCheckTheOrder();
}

} // namespace
