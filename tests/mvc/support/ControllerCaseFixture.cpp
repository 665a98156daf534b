/*
 * Sets up the controller over real case files and gives tests a hold on its background work.
 * HeldValidation and CopyHeldUntilClose block a worker thread at a known point, so that a test can
 * act in the middle of a run. Both waits are bounded, so a failed test does not hang for good.
 */
#include "tests/mvc/support/ControllerCaseFixture.h"

#include "model/DatabaseModel.h"
#include "model/validate/CaseValidator.h"
#include "mvc/MVC_Constants.h"
#include "mvc/MVC_Model.h"
#include "platform/settings/Settings.h"
#include "tests/support/EmptyCase.h"
#include "tests/support/SleepUntil.h"
#include "widgets/DialogsManager.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTest>

std::string Joined(const QStringList& lines)
{
    return lines.join('\n').toStdString();
}

namespace {

// One minute, the limit both for the held run and for the test waiting to see it held.
const int HoldMilliseconds = 60000;

} // namespace

// The direct connection runs the lambda on the emitting thread, which is what blocks the run.
HeldValidation::HeldValidation(Validator::CaseValidator& validator)
    : connection_(QObject::connect(
        &validator, &Validator::CaseValidator::signalSetProgress, &validator,
        [this](int progress) {
            // Other progress values leave the flag alone; the first 0 sets it and holds, and later
            // zeros pass. A Release that came earlier is kept by the semaphore, so the run then
            // goes straight on.
            if (progress != 0 || held_.exchange(true))
                return;
            go_.tryAcquire(1, HoldMilliseconds);
        },
        Qt::DirectConnection))
{
}

HeldValidation::~HeldValidation()
{
    // Disconnected first, so that no later run enters the lambda; then a run still waiting is let
    // go.
    QObject::disconnect(connection_);
    Release();
}

CopyHeldUntilClose::CopyHeldUntilClose(int deadlineMs)
    : result(Platform::CopySucceeded)
{
    ModelViewController::MVC_Controller::SetCaseFileSystem({ {},
        [this, deadlineMs](const QString& from, const QString& to, Platform::CopyProgressRoutine progress, void* data) {
            copying = true;
            SleepUntil([this] { return closeCame.load(); }, deadlineMs);
            // The result is stored before copied is set, so a test that sees copied can read the
            // final result.
            result = ModelViewController::CaseFileSystem().CopyFile(from, to, progress, data);
            copied = true;
            return result.load();
        },
        {} });
}

CopyHeldUntilClose::~CopyHeldUntilClose()
{
    // The installed function captures this object, so the default file system must be back before
    // it goes.
    ModelViewController::MVC_Controller::SetCaseFileSystem({});
}

bool HeldValidation::WaitUntilHeld()
{
    return QTest::qWaitFor([this] { return held_.load(); }, HoldMilliseconds);
}

void HeldValidation::Release()
{
    go_.release();
}

void ControllerCaseFixture::SetUp()
{
    ControllerFixture::SetUp();
    Settings settings;
    settings.SetCasesFolder(folder_.File(QStringLiteral("cases")));
    settings.SetShowMessageOpenCase(true);
    settings.SetLastOpenDir(QString());
    settings.SetLastSaveDir(QString());
    // Needs the window that the base's SetUp made.
    dialogs_ = std::make_shared<ModelViewController::DialogsManager>(window_.get(), 0);
    view_.UseDialogsManager(dialogs_);
    QCoreApplication::installTranslator(&keys_);
}

void ControllerCaseFixture::TearDown()
{
    QCoreApplication::removeTranslator(&keys_);
    ModelViewController::MVC_Controller::SetCaseFileSystem({});
    ControllerFixture::TearDown();
    dialogs_.reset();
}

QString ControllerCaseFixture::NewCase(const QString& name, bool withRoot)
{
    const QString path = CasePath(name);
    // The function returns a value, so it can't use ASSERT; after a failure the path is still
    // returned.
    EXPECT_TRUE(CopyEmptyCase(path));
    if (withRoot) {
        Model::DatabaseModel writer(nullptr);
        EXPECT_TRUE(writer.Open(path, 9));
        writer.CreateRootNode(QStringLiteral("Root"));
        writer.Close();
    }
    return path;
}

ModelViewController::MVC_Model& ControllerCaseFixture::CaseModel()
{
    return *controller_->model_;
}

Model::DatabaseModel* ControllerCaseFixture::Database()
{
    return CaseModel().GetDatabaseModel();
}

void ControllerCaseFixture::Open(const QString& path)
{
    ASSERT_TRUE(CaseModel().OpenCase(path));
}

QString ControllerCaseFixture::OpenWithNewData(const QString& name)
{
    const QString path = NewCase(name);
    Open(path);
    Database()->CreateRootNode(QStringLiteral("Root"));
    return path;
}

QString ControllerCaseFixture::OpenPath()
{
    return Database() && Database()->IsOpen() ? Database()->GetDatabasePath() : QString();
}

QString ControllerCaseFixture::SaveQuestion(const char* title)
{
    // Both arguments are put in at once, so a "%2" inside the title is not replaced.
    return QStringLiteral("box %1|%2")
        .arg(QString::fromLatin1(title), ModelViewController::MVC_Constants::Instance()->questionSaveData);
}
