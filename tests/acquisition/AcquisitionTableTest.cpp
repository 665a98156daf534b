// The acquisition table's entries that relay to the examiner's side: a plug-in's worker thread calls
// them, the questions cross to a scripted view on the test's main thread over blocking connections.

#include "acquisition/AcquisitionHandler.h"
#include "tests/acquisition/support/RelayManager.h"
#include "tests/mvc/support/ScriptedView.h"
#include "tests/support/TestLog.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstring>
#include <functional>
#include <string>

namespace {

// Sets a RelayManager into the process-wide handler for each test and takes it out again before
// the manager is destroyed. The order of the members matters: the table comes from the handler and
// the manager is built on the view, so each has to be declared after what it uses.
class AcquisitionTableTest : public ::testing::Test {
protected:
    void SetUp() override { handler_->SetManager(&manager_); }
    void TearDown() override { handler_->SetManager(nullptr); }

    // The entry's answer when a worker thread calls it.
    int32_t OnWorker(const std::function<int32_t()>& entry)
    {
        // Starts at -1, a value the tests do not expect from an entry, so a call that did not run
        // is not mistaken for 0 or 1. The worker writes to this local, so RunOnWorker must not
        // return before the entry has.
        int32_t answer = -1;
        RunOnWorker([&] { answer = entry(); });
        return answer;
    }

    std::shared_ptr<Acquisition::AcquisitionHandler> handler_ = Acquisition::AcquisitionHandler::Instance();
    const PluginManager::SessionCallbacks* table_ = handler_->GetTable();
    ScriptedView view_;
    RelayManager manager_ { &view_ };
};

// A plug-in's answer buffer, filled with a mark so that untouched bytes show.
template <typename Unit, int Size> struct MarkedBuffer {
    MarkedBuffer() { std::fill(units, units + Size, Unit('x')); }
    bool Untouched() const
    {
        // Looks at the whole buffer, so a lone terminator written for an empty answer counts as a
        // change too.
        return std::all_of(units, units + Size, [](Unit unit) { return unit == Unit('x'); });
    }
    Unit units[Size];
};
using PinBuffer = MarkedBuffer<char, PluginManager::PinBufferSize>;
using PasswordBuffer = MarkedBuffer<char16_t, PluginManager::PasswordBufferSize>;

} // namespace

// Compares addresses: asking for the instance again must neither make a second handler nor build
// another table.
TEST_F(AcquisitionTableTest, ThereIsOneHandlerWithOneTable)
{
    EXPECT_EQ(Acquisition::AcquisitionHandler::Instance().get(), handler_.get());
    EXPECT_EQ(Acquisition::AcquisitionHandler::Instance()->GetTable(), table_);
}

TEST_F(AcquisitionTableTest, ReservedEntriesAnswerFixedValues)
{
    EXPECT_EQ(table_->Reserved8(), 1);
    EXPECT_EQ(table_->Reserved9(), 0);
    EXPECT_EQ(table_->Reserved10(), 0);
    EXPECT_EQ(table_->Reserved13(), 1);
    EXPECT_EQ(table_->Reserved14(), 1);
    EXPECT_EQ(table_->Reserved16(), 1);
}

// A null text arrives as an empty one, which leaves the gap between the two bars. The cancel
// button is enabled by 1 alone: 2 is reported as "cancel 0", just like 0.
TEST_F(AcquisitionTableTest, ProgressAndTheCancelButtonReachTheManager)
{
    EXPECT_EQ(table_->Common.OnProgressChanged(5, u"Contacts", nullptr, u"Reading"), 1);
    EXPECT_EQ(table_->Common.OnEnableCancel(1), 1);
    EXPECT_EQ(table_->Common.OnEnableCancel(2), 1);
    EXPECT_EQ(table_->Common.OnEnableCancel(0), 1);
    EXPECT_EQ(manager_.Reports(), (QStringList { "progress 5|Contacts||Reading", "cancel 1", "cancel 0", "cancel 0" }));
}

// Truncation and rounding down differ below zero: -3.7 gives -3, not -4. Converting a double that
// does not fit an int is undefined in C++, so 1e12 and -1e12 have to end at the int limits and a
// NaN at 0 before the conversion.
TEST_F(AcquisitionTableTest, TotalProgressIsTruncatedTowardZeroAndKeptInRange)
{
    struct Case {
        double total;
        int reported;
    };
    for (const Case& item : { Case { 42.9, 42 }, Case { -0.5, 0 }, Case { -3.7, -3 }, Case { 100.0, 100 }, Case { 1e12, INT_MAX },
             Case { -1e12, INT_MIN }, Case { std::nan(""), 0 } }) {
        EXPECT_EQ(table_->Common.OnTotalProgressChanged(item.total), 1);
        EXPECT_EQ(manager_.Reports().last(), QStringLiteral("total %1").arg(item.reported)) << item.total;
    }
}

// The two switches are set to opposite values, then swapped, so entries that answer each other's
// switch would fail.
TEST_F(AcquisitionTableTest, LogSwitchesAnswerTheManagersSwitches)
{
    manager_.SetLogs(true, false);
    EXPECT_EQ(table_->Common.IsPluginLogs(), 1);
    EXPECT_EQ(table_->Common.IsSerialLogs(), 0);
    manager_.SetLogs(false, true);
    EXPECT_EQ(table_->Common.IsPluginLogs(), 0);
    EXPECT_EQ(table_->Common.IsSerialLogs(), 1);
}

TEST_F(AcquisitionTableTest, APinIsAskedOnTheViewsThreadAndWrittenTerminated)
{
    view_.AnswerPin(QStringLiteral("1234"));
    PinBuffer pin;
    EXPECT_EQ(OnWorker([&] { return table_->OnRequestPin(3, pin.units); }), 1);
    // Compares the full nine units instead of stopping at the terminator: four digits, the
    // terminator and four marks. This shows that nothing is written behind the terminator.
    EXPECT_EQ(std::string(pin.units, PluginManager::PinBufferSize), std::string("1234\0xxxx", 9));
    EXPECT_EQ(view_.Calls(), QStringList { "pin 3" });
    EXPECT_TRUE(view_.AllCallsOnOwnThread());
    EXPECT_EQ(manager_.AbortCount(), 0);
}

// Ten digits meet a buffer of nine units: eight digits and the terminator remain, and the entry
// still answers 1, so the plug-in is not told of the cut.
TEST_F(AcquisitionTableTest, ALongerPinIsCutToItsBuffer)
{
    view_.AnswerPin(QStringLiteral("1234567890"));
    PinBuffer pin;
    EXPECT_EQ(OnWorker([&] { return table_->OnRequestPin(1, pin.units); }), 1);
    EXPECT_EQ(std::string(pin.units, PluginManager::PinBufferSize), std::string("12345678\0", 9));
}

// No answers are scripted, so the view cancels each question. The entries answer 1 all the same,
// as a cancel is not a failure; the plug-in's run is ended by the abort, one for each of the three
// questions.
TEST_F(AcquisitionTableTest, CancelledQuestionsAbortTheRunAndLeaveTheBuffersUntouched)
{
    PinBuffer pin;
    PinBuffer newPin;
    PinBuffer puk;
    PasswordBuffer password;
    EXPECT_EQ(OnWorker([&] { return table_->OnRequestPin(2, pin.units); }), 1);
    EXPECT_EQ(OnWorker([&] { return table_->OnRequestPuk(10, newPin.units, puk.units); }), 1);
    EXPECT_EQ(OnWorker([&] { return table_->OnRequestPassword(u"Backup", password.units); }), 1);
    EXPECT_TRUE(pin.Untouched());
    EXPECT_TRUE(newPin.Untouched());
    EXPECT_TRUE(puk.Untouched());
    EXPECT_TRUE(password.Untouched());
    EXPECT_EQ(manager_.AbortCount(), 3);
    EXPECT_EQ(view_.Calls(), (QStringList { "pin 2", "puk 10", "password Backup 0" }));
}

TEST_F(AcquisitionTableTest, APukAnswerWritesTheNewPinAndThePuk)
{
    view_.AnswerPuk(ScriptedView::PukAnswer { QStringLiteral("4321"), QStringLiteral("87654321") });
    PinBuffer newPin;
    PinBuffer puk;
    EXPECT_EQ(OnWorker([&] { return table_->OnRequestPuk(10, newPin.units, puk.units); }), 1);
    EXPECT_STREQ(newPin.units, "4321");
    // Eight digits and the terminator fill the buffer exactly, the longest PUK that is not cut.
    EXPECT_STREQ(puk.units, "87654321");
}

// The first password holds a character outside the 16-bit range, which takes two units, so it is
// written as eight units and a terminator. The second is five units longer than the buffer and
// keeps all but the last unit, which is the terminator. It goes into the same buffer, over the
// shorter one. The null info of the first question reaches the view as an empty text, hence the
// two blanks in its line.
TEST_F(AcquisitionTableTest, APasswordIsWrittenAsUtf16AndCutToItsBuffer)
{
    const QString longPassword(PluginManager::PasswordBufferSize + 5, QLatin1Char('p'));
    view_.AnswerPassword(QStringLiteral("Grüße 🔑"));
    view_.AnswerPassword(longPassword);
    PasswordBuffer password;
    EXPECT_EQ(OnWorker([&] { return table_->OnRequestPassword(nullptr, password.units); }), 1);
    EXPECT_EQ(std::u16string(password.units), u"Grüße 🔑");
    EXPECT_EQ(OnWorker([&] { return table_->OnRequestPassword(u"Backup", password.units); }), 1);
    EXPECT_EQ(std::u16string(password.units), std::u16string(PluginManager::PasswordBufferSize - 1, u'p'));
    EXPECT_EQ(view_.Calls(), (QStringList { "password  0", "password Backup 0" }));
}

// The last argument reaches the view as a yes or no: 5 is shown as 1, and 0 stays 0. A null text
// becomes an empty one.
TEST_F(AcquisitionTableTest, AMessageReturnsAfterTheViewShowedIt)
{
    EXPECT_EQ(OnWorker([&] { return table_->OnShowMessage(u"Plugin.Caption", u"Plugin.Message", 5); }), 1);
    EXPECT_EQ(OnWorker([&] { return table_->OnShowMessage(u"Plugin.Caption", nullptr, 0); }), 1);
    EXPECT_EQ(view_.Calls(), (QStringList { "message Plugin.Caption|Plugin.Message|1", "message Plugin.Caption||0" }));
    EXPECT_TRUE(view_.AllCallsOnOwnThread());
}

// Goes through nine entries and two causes of failure, a manager that throws and no manager at
// all. An exception must not leave an entry, since its caller is a plug-in: it becomes a log line
// and the answer 0.
TEST_F(AcquisitionTableTest, FailuresAreLoggedAndAnsweredWithTheEntrysFailureValue)
{
    struct Case {
        const char* logLine;
        std::function<int32_t(const PluginManager::SessionCallbacks*)> call;
    };
    PinBuffer first;
    PinBuffer second;
    PasswordBuffer password;
    const Case cases[] = {
        { "<OnProgressChanged> Unhandled exception.",
            [](auto table) { return table->Common.OnProgressChanged(1, nullptr, nullptr, nullptr); } },
        { "<OnTotalProgressChanged> Unhandled exception.", [](auto table) { return table->Common.OnTotalProgressChanged(1); } },
        { "<OnEnableCancel> Unhandled exception.", [](auto table) { return table->Common.OnEnableCancel(1); } },
        { "<IsPluginLogs> Unhandled exception.", [](auto table) { return table->Common.IsPluginLogs(); } },
        { "<IsSerialLogs> Unhandled exception.", [](auto table) { return table->Common.IsSerialLogs(); } },
        { "Error request Pin", [&](auto table) { return table->OnRequestPin(3, first.units); } },
        { "Error request Puk", [&](auto table) { return table->OnRequestPuk(3, first.units, second.units); } },
        { "Error request Password", [&](auto table) { return table->OnRequestPassword(u"info", password.units); } },
        { "Error OnShowMessage failed", [](auto table) { return table->OnShowMessage(u"caption", u"text", 1); } },
    };
    TestLog log("acquisition-table-failures");
    for (bool managerSet : { true, false }) {
        handler_->SetManager(managerSet ? &manager_ : nullptr);
        // Matters for the first pass; in the second the handler no longer knows this manager. The
        // entries are called on the view's own thread here, which works because they fail before a
        // question crosses: a blocking connection within one thread would deadlock.
        manager_.SetFailing(true);
        for (const Case& item : cases)
            EXPECT_EQ(item.call(table_), 0) << item.logLine;
    }
    // Once with the failing manager and once without one makes two lines for each entry.
    for (const Case& item : cases)
        EXPECT_EQ(log.Count(item.logLine), 2u) << item.logLine;
    EXPECT_TRUE(first.Untouched());
    EXPECT_TRUE(second.Untouched());
    EXPECT_TRUE(password.Untouched());
    EXPECT_TRUE(view_.Calls().isEmpty());
}

TEST_F(AcquisitionTableTest, ANullAnswerBufferFailsTheQuestionInsteadOfWritingThroughIt)
{
    TestLog log("acquisition-table-null-buffer");
    // Answers are scripted because a cancelled question would leave the buffer alone and answer 1.
    // With an answer to write, the null buffer is what makes the entry answer 0.
    view_.AnswerPin(QStringLiteral("1234"));
    view_.AnswerPassword(QStringLiteral("secret"));
    EXPECT_EQ(OnWorker([&] { return table_->OnRequestPin(3, nullptr); }), 0);
    EXPECT_EQ(OnWorker([&] { return table_->OnRequestPassword(u"info", nullptr); }), 0);
    EXPECT_EQ(log.Count("Error request Pin"), 1u);
    EXPECT_EQ(log.Count("Error request Password"), 1u);
}

TEST_F(AcquisitionTableTest, TheManagerIsRequiredByName)
{
    handler_->SetManager(nullptr);
    try {
        handler_->GetManager();
        // FAIL returns from the test and throws nothing, so the handler below does not swallow it.
        FAIL() << "no error";
    } catch (const std::runtime_error& error) {
        EXPECT_STREQ(error.what(), "[AcquisitionHandler::GetManager()]: Manager doesn't set!");
    }
}
