/*
 * Notes the view's calls in one locked log and plays scripted export and validation runs on real
 * threads. The plain slots only record their arguments. The two thread classes take a script
 * before a run, and run() emits what it lists; atomic flags set from other threads end their
 * waits, which poll about every millisecond. Both destructors join the thread first.
 */
#include "tests/mvc/support/FakeControllerObjects.h"

#include "platform/sync/WaitUntil.h"

#include <QMutexLocker>

void CallLog::Note(const QString& line)
{
    QMutexLocker locker(&lock_);
    lines_.append(line);
}

// Returns a copy made under the lock, so a test can read it while other threads go on noting.
QStringList CallLog::Lines() const
{
    QMutexLocker locker(&lock_);
    return lines_;
}

void CallLog::Clear()
{
    QMutexLocker locker(&lock_);
    lines_.clear();
}

void FakeAcquisitionManager::AskPreAcquisitionOptions(
    QString title, QString shortDescription, PluginManager::PreAcquisitionQuestion* questions, uint size, bool* accept)
{
    // Blocks the worker until the emit has returned on this object's thread, so the lambda may
    // capture by reference and accept holds what a direct receiver wrote. That thread must be
    // handling events, and a call from it would deadlock.
    QMetaObject::invokeMethod(
        this, [&] { emit signalShowPreAcquisitionOptions(title, shortDescription, questions, size, accept); },
        Qt::BlockingQueuedConnection);
}

void FakeAcquisitionManager::slotDeviceSelected(Autodetect::DeviceInfo deviceInfo)
{
    Record("slotDeviceSelected", deviceInfo);
}

FakeCaseModel::FakeCaseModel(CallLog& log)
    : FakeRole("model", log)
{
    connect(this, &FakeCaseModel::signalLoadNextPage, this, [this] { Record("signalLoadNextPage"); });
    connect(this, &FakeCaseModel::signalLoadPrevPage, this, [this] { Record("signalLoadPrevPage"); });
}

void FakeCaseModel::slotSetSelected(int index)
{
    Record("slotSetSelected", index);
}

void FakeCaseModel::slotOnShowCaseInfo()
{
    Record("slotOnShowCaseInfo");
}

void FakeCaseModel::slotCaseInfoChanged(const Model::CaseInfo& caseInfo)
{
    Record("slotCaseInfoChanged", caseInfo);
}

void FakeCaseModel::slotSearchResultCurrentIndexChanged(int id)
{
    Record("slotSearchResultCurrentIndexChanged", id);
}

void FakeCaseModel::slotBookmarkCurrentIndexChanged(int index)
{
    Record("slotBookmarkCurrentIndexChanged", index);
}

void FakeCaseModel::slotOnBookmarkEdit(int index)
{
    Record("slotOnBookmarkEdit", index);
}

void FakeCaseModel::slotDeleteBookmark(const QVector<int>& indexes)
{
    Record("slotDeleteBookmark", indexes);
}

void FakeCaseModel::slotDeleteAllBookmarks()
{
    Record("slotDeleteAllBookmarks");
}

void FakeCaseModel::slotAddGraphicsToBookmark(int id)
{
    Record("slotAddGraphicsToBookmark", id);
}

void FakeCaseModel::slotExportGraphicItem(int id)
{
    Record("slotExportGraphicItem", id);
}

void FakeCaseModel::slotExportAllGraphics()
{
    Record("slotExportAllGraphics");
}

void FakeCaseModel::slotExportAllMultimedias()
{
    Record("slotExportAllMultimedias");
}

void FakeCaseModel::slotExportAllRecoveredData()
{
    Record("slotExportAllRecoveredData");
}

void FakeCaseModel::slotOpenFileWith(int id)
{
    Record("slotOpenFileWith", id);
}

void FakeCaseModel::slotOpenFileWithRecoveryDataViewer(int id)
{
    Record("slotOpenFileWithRecoveryDataViewer", id);
}

void FakeCaseModel::slotOnGetBinaryStreamForRecoveryViewer()
{
    Record("slotOnGetBinaryStreamForRecoveryViewer");
}

FakeExportManager::~FakeExportManager()
{
    // The thread must end before the members that run() reads are destroyed; the flag ends a run
    // that waits for the abort.
    Platform::JoinThread(*this, [this] { aborted_ = true; });
}

void FakeExportManager::SetScript(Script script)
{
    script_ = std::move(script);
}

void FakeExportManager::Export()
{
    // Cleared before the start, not in run(), so an abort that comes before the thread gets going
    // still counts.
    aborted_ = false;
    start();
}

QString FakeExportManager::GetErrorText() const
{
    return script_.errorText;
}

void FakeExportManager::slotOnAbortExport()
{
    Record("slotOnAbortExport");
    aborted_ = true;
}

void FakeExportManager::run()
{
    // An abort does not cut the texts short; it is looked at only afterwards, and only when the
    // script waits for it.
    for (const QString& text : script_.progressTexts)
        emit signalOnProgressExport(text);
    while (script_.untilAborted && !aborted_)
        msleep(1);
}

FakeCaseValidator::FakeCaseValidator(CallLog& log)
    : FakeRole("validator", log)
{
    // Noted on the validator's thread as it asks, so that the note's place in the log tells when it asked.
    connect(
        this, &FakeCaseValidator::signalCloseCaseWithoutSave, this, [this] { Record("signalCloseCaseWithoutSave"); },
        Qt::DirectConnection);
}

FakeCaseValidator::~FakeCaseValidator()
{
    // A run may wait on the view's answer to the corrupted case: the GUI thread's events go on meanwhile.
    Platform::JoinThread(*this, [this] { cancelled_ = true; });
}

void FakeCaseValidator::SetScript(Script script)
{
    script_ = std::move(script);
}

void FakeCaseValidator::Release()
{
    // Counts only once the run has cleared the flag at its start; a progress signal received from
    // the run shows that it has.
    released_ = true;
}

void FakeCaseValidator::slotOnCancelValidate()
{
    Record("slotOnCancelValidate");
    cancelled_ = true;
}

void FakeCaseValidator::run()
{
    // As the real one: a new run forgets the last cancel.
    cancelled_ = false;
    released_ = false;
    for (int progress : script_.progress) {
        if (cancelled_)
            return;
        emit signalSetProgress(progress);
    }
    while (script_.holdBeforeOutcome && !released_ && !cancelled_)
        msleep(1);
    // A cancel wins over a release and leaves without an outcome. With progress 10 and 50 and a
    // cancel during the hold, the view gets 10 and 50 and no result.
    if (cancelled_)
        return;
    switch (script_.outcome) {
    case Outcome::Good:
        emit signalGoodHash();
        break;
    case Outcome::Bad:
        emit signalBadHash();
        break;
    case Outcome::Corrupted:
        // With a blocking queued receiver this emit returns only when the receiver is done, so the
        // request to close comes after it.
        emit signalCaseCorrupted();
        emit signalCloseCaseWithoutSave();
        break;
    }
}
