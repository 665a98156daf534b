/*
 * Builds a controller through the fixture and judges it from outside: by the log lines its
 * construction leaves, by the calls that reach the view, and by the journal once it is gone. The
 * second test takes the view away and calls the connecting step again, to see how failed
 * connections are reported.
 */
#include "tests/mvc/support/ControllerFixture.h"

#include <gtest/gtest.h>

#include <QTest>

#include <algorithm>

namespace {

class ControllerConstructionTest : public ControllerFixture { };

// Whether the lines hold the expected ones in their order, others between them.
bool InOrder(const std::vector<std::string>& lines, const std::vector<std::string>& expected)
{
    auto at = lines.begin();
    for (const std::string& line : expected) {
        // The search goes on from the last match, so an expected line that stands too early is not
        // found.
        at = std::find(at, lines.end(), line);
        if (at == lines.end())
            return false;
        // Steps past the match, so one line cannot serve twice: expecting A, A in the lines A, B
        // fails.
        ++at;
    }
    return true;
}

TEST_F(ControllerConstructionTest, BuildsItsPartsInOrderWiresThemAndRunsDetectionUntilItGoes)
{
    const std::vector<std::string> log = LogMessages();
    EXPECT_TRUE(InOrder(log,
        {
            "ModelViewController::MVC_Controller::MVC_Controller [BEGIN]",
            "Initializing Model...",
            "ModelViewController::MVC_Model::MVC_Model [BEGIN]",
            "Initializing View...",
            "Initializing Search Manager...",
            "ModelViewController::MVC_Controller::InitializeAcquisitionManager [BEGIN]",
            "ModelViewController::MVC_Controller::InitializeAcquisitionManager [END]",
            "Initializing ExportManager...",
            "Initializing CaseValidator...",
            "Validator::CaseValidator::CaseValidator [BEGIN]",
            "Initializing Device Manager...",
            "Finish Initializing Device Manager...",
            "ModelViewController::MVC_Controller::MVC_Controller [END]",
        }))
        << ::testing::PrintToString(log);
    // A failed connection logs a line that starts with "Connecting ", so a count of 0 means the
    // constructor logged none.
    EXPECT_EQ(
        std::count_if(log.begin(), log.end(), [](const std::string& line) { return line.rfind("Connecting ", 0) == 0; }), 0);
    EXPECT_TRUE(controller_->ConnectSignals());

    // qWaitFor runs the event loop while it polls, for 10 seconds at most, so calls queued to this
    // thread can arrive.
    ASSERT_TRUE(
        QTest::qWaitFor([this] { return view_.Calls().contains(QStringLiteral("slotAppearedDevice ") + PhonePath); }, 10000))
        << view_.Calls().join('\n').toStdString();
    // Destroyed before the journal is read, since the release is expected by the end of the
    // destruction.
    controller_.reset();
    const std::vector<std::string> journal = journal_.Entries();
    EXPECT_NE(std::find(journal.begin(), journal.end(), "usb released"), journal.end()) << ::testing::PrintToString(journal);
}

// Without a view every connection at the view's end fails: each is logged with its ends, and the answer is false.
TEST_F(ControllerConstructionTest, AConnectionThatFailsIsLoggedWithItsEnds)
{
    ModelViewController::IView* view = controller_->view_;
    // The check below does not end the test when it fails, so the pointer is put back either way.
    controller_->view_ = nullptr;
    EXPECT_FALSE(controller_->ConnectSignals());
    controller_->view_ = view;

    const std::vector<std::string> log = LogMessages();
    // The view is the receiver here and the sender in the next check; the missing end is logged as
    // null.
    EXPECT_EQ(std::count(log.begin(), log.end(),
                  "Connecting DeviceManager::signalAppearedDevice(Autodetect::DeviceInfo) to null failed."),
        1);
    EXPECT_EQ(
        std::count(log.begin(), log.end(), "Connecting null::signalOnCancelValidate() to Validator::CaseValidator failed."), 1);
}

} // namespace
