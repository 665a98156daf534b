/*
 * Fills the table of C entries that a plug-in calls while it acquires, and turns the calls into
 * ones on the acquisition manager or the open case. An entry works inside GuardEntry, finds the
 * manager through the single handler, converts UTF-16 text to QString and answers 1 on success.
 * Before the examiner is asked something, the running writes are committed; afterwards the answer
 * is copied into the plug-in's buffer, or the run is aborted if the question was cancelled. Model
 * and manager have to be set before a worker starts, because their getters throw without them.
 */
#include "acquisition/AcquisitionHandler.h"

#include "acquisition/CaseEntries.h"
#include "acquisition/IAcquisitionManager.h"
#include "model/DatabaseModel.h"
#include "platform/tracing/Tracer.h"
#include "platform/tracing/Tracing.h"
#include "pluginmanager/AnswerBuffer.h"
#include "pluginmanager/EntryGuard.h"

#include <QString>

#include <cmath>
#include <limits>
#include <stdexcept>

namespace Acquisition {

namespace {

    using PluginManager::GuardEntry;
    using PluginManager::TextFromEntry;
    using PluginManager::WriteAnswer;

    // Toward zero, kept inside int; a value that is not a number counts as 0.
    int TruncatedProgress(double total)
    {
        // Tested first, because a value that is not a number fails both range comparisons below
        // and would reach the cast.
        if (std::isnan(total))
            return 0;
        // 99.9 becomes 99 and -0.5 becomes 0. The limits are compared as doubles before the cast,
        // since casting a double outside the range of int is undefined behaviour; 1e10 therefore
        // answers 2147483647.
        const double truncated = std::trunc(total);
        if (truncated <= std::numeric_limits<int>::min())
            return std::numeric_limits<int>::min();
        if (truncated >= std::numeric_limits<int>::max())
            return std::numeric_limits<int>::max();
        return static_cast<int>(truncated);
    }

    // Looked up anew for each call, so that an entry notices when the manager has gone. The lookup
    // then throws, which is why it belongs inside GuardEntry.
    IAcquisitionManager* Manager()
    {
        return AcquisitionHandler::Instance()->GetManager();
    }

    int32_t OnProgressChanged(
        int32_t progress, const char16_t* progressText, const char16_t* topicText, const char16_t* detailsText)
    {
        return GuardEntry("<OnProgressChanged> Unhandled exception.", 0, [&] {
            // A direct call on the plug-in's own thread, not a queued one.
            Manager()->slotOnProgress(
                progress, TextFromEntry(progressText), TextFromEntry(topicText), TextFromEntry(detailsText));
            return 1;
        });
    }

    int32_t OnTotalProgressChanged(double total)
    {
        return GuardEntry("<OnTotalProgressChanged> Unhandled exception.", 0, [&] {
            Manager()->slotOnTotalProgress(TruncatedProgress(total));
            return 1;
        });
    }

    int32_t IsPluginLogs()
    {
        // A failure answers 0, the same as logging switched off: without a manager the plug-in is
        // told not to log.
        return GuardEntry("<IsPluginLogs> Unhandled exception.", 0, [] { return Manager()->IsPluginLogs() ? 1 : 0; });
    }

    int32_t IsSerialLogs()
    {
        return GuardEntry("<IsSerialLogs> Unhandled exception.", 0, [] { return Manager()->IsSerialLogs() ? 1 : 0; });
    }

    int32_t OnEnableCancel(int32_t enable)
    {
        return GuardEntry("<OnEnableCancel> Unhandled exception.", 0, [&] {
            // Exactly 1 enables cancelling; 2 or -1 disable it just as 0 does.
            Manager()->EnableCancel(enable == 1);
            return 1;
        });
    }

    // Gives reserved slots something callable. It needs no guard, since nothing in it can throw.
    int32_t AnswerOne()
    {
        return 1;
    }

    int32_t AnswerZero()
    {
        return 0;
    }

    // The examiner may take minutes to answer, and the program may die meanwhile: what the plug-in has written
    // so far is committed before it waits.
    void CommitBeforeQuestion()
    {
        AcquisitionHandler::Instance()->EndWrites();
    }

    // A question the examiner cancelled stops the whole run; the entry itself succeeded.
    bool AbortWhenCancelled(IAcquisitionManager* manager, int abort)
    {
        // Values other than 1 count as answered, including the 0 that the callers start with.
        if (abort != 1)
            return false;
        manager->Abort();
        return true;
    }

    int32_t OnRequestPin(int32_t triesLeft, char* outPin)
    {
        return GuardEntry("Error request Pin", 0, [&] {
            TRACE_METHOD("Acquisition::AcquisitionHandler::OnRequestPin");
            IAcquisitionManager* manager = Manager();
            // Starts at 0, so a question that nobody handles yields an empty PIN and not a
            // cancelled run.
            int abort = 0;
            QString pin;
            CommitBeforeQuestion();
            manager->OnRequestPin(&abort, triesLeft, &pin);
            // After a cancel the plug-in's buffer stays as it was passed in, although the entry
            // still answers 1. The plug-in learns of the cancel through the abort.
            if (!AbortWhenCancelled(manager, abort))
                WriteAnswer(pin.toLatin1(), outPin, PluginManager::PinBufferSize);
            return 1;
        });
    }

    int32_t OnRequestPuk(int32_t triesLeft, char* outNewPin, char* outPuk)
    {
        return GuardEntry("Error request Puk", 0, [&] {
            IAcquisitionManager* manager = Manager();
            int abort = 0;
            QString pin;
            QString puk;
            CommitBeforeQuestion();
            manager->OnRequestPuk(&abort, triesLeft, &pin, &puk);
            // One cancel covers both answers, so neither buffer is written then.
            if (!AbortWhenCancelled(manager, abort)) {
                WriteAnswer(pin.toLatin1(), outNewPin, PluginManager::PinBufferSize);
                WriteAnswer(puk.toLatin1(), outPuk, PluginManager::PinBufferSize);
            }
            return 1;
        });
    }

    int32_t OnRequestPassword(const char16_t* info, char16_t* outPassword)
    {
        return GuardEntry("Error request Password", 0, [&] {
            TRACE_METHOD("Acquisition::AcquisitionHandler::OnRequestPassword");
            IAcquisitionManager* manager = Manager();
            int abort = 0;
            QString password;
            CommitBeforeQuestion();
            manager->OnRequestPassword(&abort, TextFromEntry(info), &password, 0);
            // The password is handed over as UTF-16, so it keeps characters that the Latin-1
            // conversion of PIN and PUK cannot carry.
            if (!AbortWhenCancelled(manager, abort))
                WriteAnswer(password, outPassword, PluginManager::PasswordBufferSize);
            return 1;
        });
    }

    int32_t OnShowMessage(const char16_t* caption, const char16_t* message, int32_t wait)
    {
        return GuardEntry("Error OnShowMessage failed", 0, [&] {
            TRACE_METHOD("Acquisition::AcquisitionHandler::OnShowMessage");
            // A message that is not waited for causes no long pause, so the running writes stay
            // open. Any nonzero value means waiting here, unlike the flag of OnEnableCancel.
            if (wait != 0)
                CommitBeforeQuestion();
            Manager()->OnShowMessage(TextFromEntry(caption), TextFromEntry(message), wait != 0);
            return 1;
        });
    }

} // namespace

std::shared_ptr<AcquisitionHandler> AcquisitionHandler::Instance()
{
    // Made with new, because make_shared cannot reach the private constructor. A local static is
    // initialized once even when two threads make the first call together.
    static const std::shared_ptr<AcquisitionHandler> instance(new AcquisitionHandler);
    return instance;
}

// The braces zero the whole table first, so a slot that is not assigned below would hold a null
// pointer.
AcquisitionHandler::AcquisitionHandler()
    : table_ {}
{
    table_.Common.OnProgressChanged = OnProgressChanged;
    table_.Common.OnTotalProgressChanged = OnTotalProgressChanged;
    table_.Common.OnCreateRootNode = CaseEntries::OnCreateRootNode;
    table_.Common.OnGetRootNode = CaseEntries::OnGetRootNode;
    table_.Common.IsPluginLogs = IsPluginLogs;
    table_.Common.IsSerialLogs = IsSerialLogs;
    table_.Common.OnEnableCancel = OnEnableCancel;
    table_.Common.OnCheckFreeSpace = CaseEntries::OnCheckFreeSpace;
    table_.Reserved8 = AnswerOne;
    table_.Reserved9 = AnswerZero;
    table_.Reserved10 = AnswerZero;
    table_.OnRequestPin = OnRequestPin;
    table_.OnRequestPuk = OnRequestPuk;
    table_.Reserved13 = AnswerOne;
    table_.Reserved14 = AnswerOne;
    table_.OnRequestPassword = OnRequestPassword;
    table_.Reserved16 = AnswerOne;
    table_.OnShowMessage = OnShowMessage;
}

Model::DatabaseModel* AcquisitionHandler::GetModel() const
{
    if (!model_)
        throw std::runtime_error("[AcquisitionHandler::GetModel()]: Model doesn't set!");
    return model_;
}

void AcquisitionHandler::EndWrites()
{
    // Lets callers end their writes without checking for a case first.
    if (!model_)
        return;
    try {
        // A failed commit is logged and goes no further, so the caller carries on and the
        // connection below is still closed.
        model_->Transactions().EndBulkWrite();
    } catch (const std::exception& error) {
        Tracer::PrintError("The session's last writes were not committed: %s", error.what());
    }
    // The session's thread is done with the case: its connection closes here, on that thread, before anyone
    // waiting for the thread goes on (the thread's own end comes only after QThread::wait has returned).
    model_->CloseThreadConnection();
}

void AcquisitionHandler::SetModel(Model::DatabaseModel* model)
{
    model_ = model;
}

IAcquisitionManager* AcquisitionHandler::GetManager() const
{
    // Loaded once, so that the pointer tested is the pointer returned. With two loads,
    // ForgetManager could clear it in between and a null would get out.
    IAcquisitionManager* manager = manager_;
    if (!manager)
        throw std::runtime_error("[AcquisitionHandler::GetManager()]: Manager doesn't set!");
    return manager;
}

void AcquisitionHandler::SetManager(IAcquisitionManager* manager)
{
    manager_ = manager;
}

void AcquisitionHandler::ForgetManager(IAcquisitionManager* manager)
{
    // Compares and clears in one atomic step, so a manager set at the same moment is not wiped
    // out. On a mismatch the current pointer is written into the parameter, which is a local copy.
    manager_.compare_exchange_strong(manager, nullptr);
}

const PluginManager::SessionCallbacks* AcquisitionHandler::GetTable() const
{
    return &table_;
}

IAcquisitionManager::~IAcquisitionManager() = default;

} // namespace Acquisition
