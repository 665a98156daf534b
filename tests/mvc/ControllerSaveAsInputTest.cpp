// The examiner's input while a Save As copies the case, removes the file it moved from and opens the copy, seconds for a
// big one: the window takes keys as they come through the X server, and every case operation asked meanwhile is
// refused.

#include "model/DatabaseModel.h"
#include "mvc/CaseFileSystem.h"
#include "tests/mvc/support/ControllerCaseFixture.h"
#include "tests/mvc/support/InputInTheWait.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QMessageBox>

#include <atomic>
#include <chrono>
#include <string>

namespace {

using ModelViewController::CaseFileSystem;
using ModelViewController::MVC_Controller;

constexpr int WaitMs = 60000;
// How long the step is held at most for the requests to be made and keys to come through: a wait that holds input
// back never lets them.
constexpr auto HoldDeadline = std::chrono::seconds(10);

// The Save As's steps that wait on a pool thread, each held there by the test.
enum class SaveStep { Copy, Removal, Open };

std::string StepName(const testing::TestParamInfo<SaveStep>& info)
{
    switch (info.param) {
    case SaveStep::Copy:
        return "TheCopy";
    case SaveStep::Removal:
        return "TheRemovalOfTheMovedFile";
    case SaveStep::Open:
        return "TheOpenOfTheCopy";
    }
    return "Unknown";
}

class ControllerSaveAsInputTest : public ControllerCaseFixture, public testing::WithParamInterface<SaveStep> {
protected:
    void TearDown() override
    {
        MVC_Controller::SetCaseFileSystem({});
        if (Database())
            Database()->LifeCycle().SetBeforeAttach({});
        ControllerCaseFixture::TearDown();
    }
};

TEST_P(ControllerSaveAsInputTest, KeysReachTheWindowWhileTheStepRunsAndEveryCaseOperationIsRefused)
{
    const QString source = OpenWithNewData(QStringLiteral("source.kr"));
    const QString target = folder_.File(QStringLiteral("target.kr"));
    const QString otherCase = NewCase(QStringLiteral("other.kr"));
    InputInTheWait input({
        { "an acquisition", [this] { emit view_.signalStartAcquisitionAllData(); },
            "A case operation is running; slotStartAcquisitionAllData is refused." },
        { "another case", [&] { controller_->OpenCaseFile(otherCase); },
            "A case operation is running; OpenCaseFile is refused." },
        { "another Save As", [this] { emit view_.signalOnSaveAs(); }, "A case operation is running; slotSaveCase is refused." },
        { "a validation", [this] { emit view_.signalOnValidate(); }, "A case operation is running; slotOnValidate is refused." },
        { "the case's deletion", [this] { controller_->slotDeleteCase(); },
            "A case operation is running; slotDeleteCase is refused." },
    });
    ASSERT_TRUE(input.KeysFlow(WaitMs));
    // The step holds on its own thread until the requests have been made and keys have come after them.
    std::atomic<bool> held { false };
    std::atomic<bool> keysInTheStep { false };
    const auto hold = [&] {
        held = true;
        keysInTheStep = input.HoldUntilKeysCame(HoldDeadline);
    };
    switch (GetParam()) {
    case SaveStep::Copy:
        MVC_Controller::SetCaseFileSystem({ {},
            [&](const QString& from, const QString& to, Platform::CopyProgressRoutine progress, void* data) {
                hold();
                return CaseFileSystem().CopyFile(from, to, progress, data);
            },
            {} });
        break;
    case SaveStep::Removal:
        MVC_Controller::SetCaseFileSystem({ {}, {}, [&](const QString& removed) {
                                               hold();
                                               return CaseFileSystem().RemoveFile(removed);
                                           } });
        break;
    case SaveStep::Open:
        // On the open's pool thread, between its look at the copy and the engine's attach.
        Database()->LifeCycle().SetBeforeAttach(hold);
        break;
    }
    input.MakeRequestsInTheWait([&held] { return held.load(); });
    {
        Examiner examiner({ Typed(target), Pressed(QMessageBox::Ok) });
        controller_->slotSaveCase();
        EXPECT_EQ(examiner.shown.size(), 2) << Joined(examiner.shown);
    }

    EXPECT_TRUE(input.RequestsMade());
    EXPECT_TRUE(keysInTheStep);
    for (const InputInTheWait::Request& request : input.Requests()) {
        SCOPED_TRACE(request.name);
        EXPECT_TRUE(LogHasLine(request.logLine));
    }
    // The case moved as the examiner asked, and nothing asked meanwhile took its place.
    EXPECT_EQ(OpenPath(), target);
    EXPECT_FALSE(QFile::exists(source));
    EXPECT_TRUE(QFile::exists(otherCase));
}

INSTANTIATE_TEST_SUITE_P(
    SaveSteps, ControllerSaveAsInputTest, testing::Values(SaveStep::Copy, SaveStep::Removal, SaveStep::Open), StepName);

} // namespace
