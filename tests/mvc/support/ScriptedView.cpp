/*
 * Stands in for the program's view: each slot call becomes a line of text, and questions take
 * their answers from queues that the test fills beforehand. A call passes through Note, which
 * stores the line, checks the thread and runs the test's hook; only then is an answer taken from
 * its queue. Most slots do no more than be noted, through Record. The lock guards the queues, the
 * lines and the hooks, and is released before a hook runs, so a hook may call back into the view.
 * A save click is the exception with a flow of its own: it shows a box, emits the wait for a drive
 * and then perhaps the save.
 */
#include "tests/mvc/support/ScriptedView.h"

#include "pluginmanager/contract/PreAcquisitionQuestion.h"
#include "tests/mvc/support/CallText.h"
#include "widgets/CustomMessageBox.h"

#include <QMutexLocker>
#include <QScopedValueRollback>
#include <QTimer>

// Queued behind earlier answers. With "1234" and then std::nullopt scripted, the first PIN
// question gets 1234, the second is cancelled, and so is every later one, as the queue is then
// empty.
void ScriptedView::AnswerPin(std::optional<QString> pin)
{
    QMutexLocker locker(&lock_);
    pins_.push_back(std::move(pin));
}

void ScriptedView::AnswerPuk(std::optional<PukAnswer> answer)
{
    QMutexLocker locker(&lock_);
    puks_.push_back(std::move(answer));
}

void ScriptedView::AnswerPassword(std::optional<QString> password)
{
    QMutexLocker locker(&lock_);
    passwords_.push_back(std::move(password));
}

// The number reaches the caller as it stands, without a check that it is 0 or 1.
void ScriptedView::AnswerFreeSpace(int isEnoughSpace)
{
    QMutexLocker locker(&lock_);
    freeSpace_.push_back(isEnoughSpace);
}

// Wrapped in an optional only to share Next with the other queues; a refusal is scripted with
// accept = false, not with an empty optional.
void ScriptedView::AnswerOptions(OptionsAnswer answer)
{
    QMutexLocker locker(&lock_);
    options_.push_back(std::move(answer));
}

// Replaces the earlier hook, and an empty function removes it. Unlike an answer, a hook is not
// used up by a call.
void ScriptedView::OnMessage(std::function<void()> hook)
{
    QMutexLocker locker(&lock_);
    onMessage_ = std::move(hook);
}

void ScriptedView::AnswerDriveWait(bool waitForDrive)
{
    QMutexLocker locker(&lock_);
    driveWaits_.push_back(waitForDrive);
}

// The pointer is kept without ownership, so the record must live as long as the view may hand it
// out. It is set without the lock, hence before other threads use the view.
void ScriptedView::UseSettings(Settings* settings)
{
    settings_ = settings;
}

void ScriptedView::UseDialogsManager(std::shared_ptr<ModelViewController::DialogsManager> dialogsManager)
{
    dialogsManager_ = std::move(dialogsManager);
}

void ScriptedView::SetEditionFolder(const QString& folder)
{
    editionFolder_ = folder;
}

Settings* ScriptedView::GetSettings()
{
    return settings_;
}

// Returns the member itself by reference, as IView asks, so a caller could replace it. The pointer
// is null until UseDialogsManager has set one.
std::shared_ptr<ModelViewController::DialogsManager>& ScriptedView::GetDialogsManager()
{
    return dialogsManager_;
}

QString ScriptedView::GetEditionFolder()
{
    return editionFolder_;
}

// Not a slot, yet noted like one, so its place among the slot calls shows in the list.
void ScriptedView::ClearGridTabs()
{
    Record("ClearGridTabs");
}

void ScriptedView::OnCall(std::function<void(const QString&)> hook)
{
    QMutexLocker locker(&lock_);
    onCall_ = std::move(hook);
}

// A copy taken under the lock: calls that come later do not change a list already fetched.
QStringList ScriptedView::Calls() const
{
    QMutexLocker locker(&lock_);
    return calls_;
}

bool ScriptedView::AllCallsOnOwnThread() const
{
    QMutexLocker locker(&lock_);
    return allOnOwnThread_;
}

// The one way into the list of calls. Slots that answer call it before they look for their answer,
// so a hook can still script the answer to the very question it is told of.
void ScriptedView::Note(const QString& call)
{
    std::function<void(const QString&)> hook;
    {
        QMutexLocker locker(&lock_);
        calls_.append(call);
        // Once cleared the flag stays so: one call on a wrong thread marks the whole run. A slot
        // called directly, or over a direct connection, from a worker would do it.
        if (QThread::currentThread() != thread())
            allOnOwnThread_ = false;
        // Copied under the lock and run after it: the mutex is not recursive, so a hook that calls
        // Calls or an Answer method would otherwise block forever.
        hook = onCall_;
    }
    if (hook)
        hook(call);
}

// Builds the line from the slot's name and its arguments. The name is typed by hand in each slot,
// so renaming a slot means changing its text here and in the tests that compare lines.
template <typename... Args> void ScriptedView::Record(const char* slot, const Args&... args)
{
    Note(CallLine(slot, args...));
}

// Takes the oldest answer off its queue. An empty queue and a scripted std::nullopt both come back
// as std::nullopt, so callers treat them alike, as a cancelled question.
template <typename Answer> std::optional<Answer> ScriptedView::Next(std::deque<std::optional<Answer>>& answers)
{
    QMutexLocker locker(&lock_);
    if (answers.empty())
        return std::nullopt;
    // The value is moved, not the optional: GCC 12 takes moving an optional for a read of an empty one's value.
    std::optional<Answer> answer;
    if (answers.front())
        answer.emplace(std::move(*answers.front()));
    // A scripted cancellation is used up as well, so the next question gets the answer after it.
    answers.pop_front();
    return answer;
}

void ScriptedView::slotCheckFreeSpace(qint64 estimatedSize, QString casePath, int& isEnoughSpace)
{
    Note(QStringLiteral("free %1 %2").arg(estimatedSize).arg(casePath));
    // Enough space is assumed first; a scripted answer then overrides it, and without one only a
    // failed check of the case's disk turns it into 0.
    isEnoughSpace = 1;
    const std::optional<int> scripted = Next(freeSpace_);
    if (scripted)
        isEnoughSpace = *scripted;
    else if (!HasEnoughFreeSpace(estimatedSize, casePath))
        isEnoughSpace = 0;
}

// Writes either the PIN or the abort flag, never both: on an answer the flag keeps the value the
// caller gave it, so the caller has to clear it beforehand.
void ScriptedView::slotRequestPin(int* abort, int triesLeft, QString* pin)
{
    Note(QStringLiteral("pin %1").arg(triesLeft));
    const std::optional<QString> answer = Next(pins_);
    if (answer)
        *pin = *answer;
    else
        *abort = 1;
}

// Both codes come from one scripted answer, so a PUK question takes nothing from the PIN queue.
void ScriptedView::slotRequestPuk(int* abort, int triesLeft, QString* pin, QString* puk)
{
    Note(QStringLiteral("puk %1").arg(triesLeft));
    const std::optional<PukAnswer> answer = Next(puks_);
    if (answer) {
        *pin = answer->pin;
        *puk = answer->puk;
    } else {
        *abort = 1;
    }
}

// The length asked for is only noted; a scripted password of another length is passed on
// unchanged.
void ScriptedView::slotRequestPassword(int* abort, QString info, QString* password, uint passwordLength)
{
    Note(QStringLiteral("password %1 %2").arg(info).arg(passwordLength));
    const std::optional<QString> answer = Next(passwords_);
    if (answer)
        *password = *answer;
    else
        *abort = 1;
}

// Nothing is shown and nobody is waited for, whatever the wait argument says: the call returns as
// soon as the hook has. The general hook of OnCall has run before this one, from Note.
void ScriptedView::slotShowMessageWithWait(QString caption, QString message, bool wait)
{
    Note(QStringLiteral("message %1|%2|%3").arg(caption, message).arg(wait ? 1 : 0));
    std::function<void()> hook;
    {
        QMutexLocker locker(&lock_);
        hook = onMessage_;
    }
    if (hook)
        hook();
}

// Fills in an answer for each of the count questions, even when the dialog is refused. Without a
// scripted answer all of them get 0 and accept is false.
void ScriptedView::slotShowPreAcquisitionOptionsDialog(
    QString titleKey, QString shortDescriptionKey, PluginManager::PreAcquisitionQuestion* questions, uint count, bool* accept)
{
    Note(QStringLiteral("options %1|%2|%3").arg(titleKey, shortDescriptionKey).arg(count));
    const std::optional<OptionsAnswer> answer = Next(options_);
    for (uint i = 0; i < count; ++i) {
        int state = 0;
        // Questions past the scripted states stay at 0: for three questions and the states 2 and
        // 0, the answers are 1, 0 and 0.
        if (answer && i < answer->checkStates.size())
            state = answer->checkStates[i];
        // Only 2, the value of Qt::Checked, counts as ticked; a partial check, 1, gives 0.
        questions[i].answer = state == 2 ? 1 : 0;
    }
    *accept = answer && answer->accept;
}

void ScriptedView::slotAppearedDevice(const Autodetect::DeviceInfo& device)
{
    Record("slotAppearedDevice", device);
}

void ScriptedView::slotDisappearedDevice(const Autodetect::DeviceInfo& device)
{
    Record("slotDisappearedDevice", device);
}

// The outcome is noted field by field, in this order, so a test's expected line has to follow the
// same order.
void ScriptedView::slotAcquisitionFinished(const ModelViewController::AcquisitionOutcome& outcome)
{
    Record("slotAcquisitionFinished", outcome.status, outcome.result, outcome.action, outcome.advice, outcome.elapsedTime,
        outcome.sealFailure);
}

void ScriptedView::slotUpdateElapsedTimeAcquisition(const QTime& elapsed)
{
    Record("slotUpdateElapsedTimeAcquisition", elapsed);
}

void ScriptedView::slotNewFeatureAcquired(int index)
{
    Record("slotNewFeatureAcquired", index);
}

void ScriptedView::slotContentFeatureAcquired(int type)
{
    Record("slotContentFeatureAcquired", type);
}

void ScriptedView::slotFeatureFailed(int index)
{
    Record("slotFeatureFailed", index);
}

// Shares its name with the search progress slot further down; in the list the two differ only in
// the number of arguments.
void ScriptedView::slotOnProgress(int progress, QString progressText, QString topicText, QString detailsText)
{
    Record("slotOnProgress", progress, progressText, topicText, detailsText);
}

void ScriptedView::slotOnTotalProgress(int progress)
{
    Record("slotOnTotalProgress", progress);
}

void ScriptedView::slotFeatureFound(QString featureName)
{
    Record("slotFeatureFound", featureName);
}

void ScriptedView::slotEnableCancel(bool enable)
{
    Record("slotEnableCancel", enable);
}

void ScriptedView::slotOnCaseIsEmpty()
{
    Record("slotOnCaseIsEmpty");
}

void ScriptedView::slotModelClosed()
{
    Record("slotModelClosed");
}

void ScriptedView::slotContentFeatureFound(int type)
{
    Record("slotContentFeatureFound", type);
}

void ScriptedView::slotContentFeatureLoaded(int type)
{
    Record("slotContentFeatureLoaded", type);
}

// The pointer is noted and not kept, so the view never reaches into a database after the call.
void ScriptedView::slotModelOpened(Model::DatabaseModel* database)
{
    Record("slotModelOpened", database);
}

void ScriptedView::slotModelAboutToOpen()
{
    Record("slotModelAboutToOpen");
}

void ScriptedView::slotCaseCreated(const QString& casePath)
{
    Record("slotCaseCreated", casePath);
}

void ScriptedView::slotRenameMainTitle(const QString& casePath)
{
    Record("slotRenameMainTitle", casePath);
}

void ScriptedView::slotGridModelsChanged(const QVector<ModelViewController::GridModel>& grids)
{
    Record("slotGridModelsChanged", grids);
}

// Takes the same arguments in the same order as the multimedia and recovered data slots; only the
// name at the start tells their lines apart.
void ScriptedView::slotGraphicsModelsChanged(int index, int count, int id, const QPixmap& pixmap, QString itemText, int nodeType)
{
    Record("slotGraphicsModelsChanged", index, count, id, pixmap, itemText, nodeType);
}

void ScriptedView::slotGraphicsModelsBeginChanging(int count)
{
    Record("slotGraphicsModelsBeginChanging", count);
}

void ScriptedView::slotGraphicsModelsEndChanging()
{
    Record("slotGraphicsModelsEndChanging");
}

void ScriptedView::slotMultimediaModelsChanged(
    int index, int count, int id, const QPixmap& pixmap, QString itemText, int nodeType)
{
    Record("slotMultimediaModelsChanged", index, count, id, pixmap, itemText, nodeType);
}

void ScriptedView::slotMultimediaModelsBeginChanging(int count)
{
    Record("slotMultimediaModelsBeginChanging", count);
}

void ScriptedView::slotMultimediaModelsEndChanging()
{
    Record("slotMultimediaModelsEndChanging");
}

void ScriptedView::slotRecoveredDataModelsChanged(
    int index, int count, int id, const QPixmap& pixmap, QString itemText, int nodeType)
{
    Record("slotRecoveredDataModelsChanged", index, count, id, pixmap, itemText, nodeType);
}

void ScriptedView::slotRecoveredDataModelsBeginChanging(int count)
{
    Record("slotRecoveredDataModelsBeginChanging", count);
}

void ScriptedView::slotGoogleEarthDataModelsBeginChanging(int count)
{
    Record("slotGoogleEarthDataModelsBeginChanging", count);
}

// Ends the recovered data series, though its name says Recovery where the slots before it say
// RecoveredData; expected lines need this exact spelling.
void ScriptedView::slotRecoveryModelsEndChanging()
{
    Record("slotRecoveryModelsEndChanging");
}

void ScriptedView::slotInternalInfoLoaded(const PluginManager::InternalInfo& info)
{
    Record("slotInternalInfoLoaded", info);
}

void ScriptedView::slotExtendedViewDataChanged(const QByteArray& data, int cellType)
{
    Record("slotExtendedViewDataChanged", data, cellType);
}

void ScriptedView::slotAfterCreateCase()
{
    Record("slotAfterCreateCase");
}

void ScriptedView::slotCreateCaseProgress(int percent, QString text)
{
    Record("slotCreateCaseProgress", percent, text);
}

void ScriptedView::slotBookmarkAdded(const Model::BookmarkData& bookmark)
{
    Record("slotBookmarkAdded", bookmark);
}

void ScriptedView::slotBookmarksLoaded(const QVector<Model::BookmarkData>& bookmarks)
{
    Record("slotBookmarksLoaded", bookmarks);
}

void ScriptedView::slotDeleteBookmarkView(const QVector<int>& indexes)
{
    Record("slotDeleteBookmarkView", indexes);
}

void ScriptedView::slotAcquisitionDetailsLoaded(const Model::AcquisitionResult& result)
{
    Record("slotAcquisitionDetailsLoaded", result);
}

void ScriptedView::slotOnShowCaseInfo(const Model::CaseInfo& caseInfo, const QHash<QString, int>& columnLengths)
{
    Record("slotOnShowCaseInfo", caseInfo, columnLengths);
}

void ScriptedView::slotPropertiesLoaded(const QList<QHash<QString, QString>>& properties)
{
    Record("slotPropertiesLoaded", properties);
}

// One line per hit, in the order in which the hits arrive at this view.
void ScriptedView::slotSearchItemFound(const Model::SearchResult& hit, int id)
{
    Record("slotSearchItemFound", hit, id);
}

void ScriptedView::slotCurrentGridChanged(int featureIndex, int gridIndex, int row, int column)
{
    Record("slotCurrentGridChanged", featureIndex, gridIndex, row, column);
}

void ScriptedView::slotCurrentGraphicsChanged(int featureIndex, int graphicIndex)
{
    Record("slotCurrentGraphicsChanged", featureIndex, graphicIndex);
}

void ScriptedView::slotCurrentMultimediaChanged(int featureIndex, int graphicIndex)
{
    Record("slotCurrentMultimediaChanged", featureIndex, graphicIndex);
}

void ScriptedView::slotCurrentRecoveredDataChanged(int featureIndex, int graphicIndex)
{
    Record("slotCurrentRecoveredDataChanged", featureIndex, graphicIndex);
}

void ScriptedView::slotExportGraphicsBegin(int count)
{
    Record("slotExportGraphicsBegin", count);
}

void ScriptedView::slotExportGraphicsProgress(int index, int count)
{
    Record("slotExportGraphicsProgress", index, count);
}

void ScriptedView::slotExportMultimediasBegin(int count)
{
    Record("slotExportMultimediasBegin", count);
}

void ScriptedView::slotExportMultimediasProgress(int index, int count)
{
    Record("slotExportMultimediasProgress", index, count);
}

void ScriptedView::slotExportRecoveredDataBegin(int count)
{
    Record("slotExportRecoveredDataBegin", count);
}

void ScriptedView::slotExportRecoveredDataProgress(int index, int count)
{
    Record("slotExportRecoveredDataProgress", index, count);
}

void ScriptedView::slotShowCaseCorrupted()
{
    Record("slotShowCaseCorrupted");
}

// Only noted: the OnMessage hook belongs to slotShowMessageWithWait and does not run here. A
// caller that leaves out the icon still gets one in the line, the default from the declaration.
void ScriptedView::slotShowMessage(const QString& caption, const QString& text, ModelViewController::MessageIcon icon)
{
    Record("slotShowMessage", caption, text, icon);
}

void ScriptedView::slotLoadFileToRecoveryDataViewer(const QByteArray& data)
{
    Record("slotLoadFileToRecoveryDataViewer", data);
}

void ScriptedView::slotChangeRecoveryDataViewerEncoding(const QByteArray& data)
{
    Record("slotChangeRecoveryDataViewerEncoding", data);
}

void ScriptedView::slotLoadKML(QString kml)
{
    Record("slotLoadKML", kml);
}

void ScriptedView::slotGraphicViewPageLoaded(int index, int count)
{
    Record("slotGraphicViewPageLoaded", index, count);
}

void ScriptedView::slotBeforeCreateCase()
{
    Record("slotBeforeCreateCase");
}

// Record takes the settings by const reference, so the caller's object comes back as it was.
void ScriptedView::slotRestoreOptions(Settings& settings)
{
    Record("slotRestoreOptions", settings);
}

void ScriptedView::slotAcquisitionDataStarted()
{
    Record("slotAcquisitionDataStarted");
}

void ScriptedView::slotAcquisitionStarted()
{
    Record("slotAcquisitionStarted");
}

// The spelling of the name is the interface's own, and expected lines have to repeat it.
void ScriptedView::slotAcqusitionEndAbort(bool aborted)
{
    Record("slotAcqusitionEndAbort", aborted);
}

void ScriptedView::slotViewHidePropertiesAndPanel(Model::DatabaseModel* database)
{
    Record("slotViewHidePropertiesAndPanel", database);
}

void ScriptedView::slotViewShowWelcome(ModelViewController::DataBaseModelState state)
{
    Record("slotViewShowWelcome", state);
}

void ScriptedView::slotViewProperties(Model::DatabaseModel* database)
{
    Record("slotViewProperties", database);
}

void ScriptedView::slotViewBookmarks(Model::DatabaseModel* database)
{
    Record("slotViewBookmarks", database);
}

void ScriptedView::slotViewAcquisitionDetails(Model::DatabaseModel* database)
{
    Record("slotViewAcquisitionDetails", database);
}

void ScriptedView::slotViewExtendedView(Model::DatabaseModel* database)
{
    Record("slotViewExtendedView", database);
}

void ScriptedView::slotViewSearchResult(Model::DatabaseModel* database)
{
    Record("slotViewSearchResult", database);
}

void ScriptedView::slotShowExportError(const QString& text)
{
    Record("slotShowExportError", text);
}

// No dialog opens and no answer follows, so the caller goes on at once.
void ScriptedView::slotShowValidationDialog()
{
    Record("slotShowValidationDialog");
}

void ScriptedView::slotStartingAcquisitionFailed()
{
    Record("slotStartingAcquisitionFailed");
}

void ScriptedView::slotOptions()
{
    Record("slotOptions");
}

void ScriptedView::slotSelectDeviceCancel()
{
    Record("slotSelectDeviceCancel");
}

void ScriptedView::slotSearchFinished()
{
    Record("slotSearchFinished");
}

void ScriptedView::slotSearchAborted()
{
    Record("slotSearchAborted");
}

// The form with a single number; its line has one argument where the acquisition's has four.
void ScriptedView::slotOnProgress(int progress)
{
    Record("slotOnProgress", progress);
}

void ScriptedView::slotOnProgressExport(const QString& text)
{
    Record("slotOnProgressExport", text);
}

void ScriptedView::slotShowStatus()
{
    Record("slotShowStatus");
}

void ScriptedView::slotShowBadValidateResult()
{
    Record("slotShowBadValidateResult");
}

void ScriptedView::slotShowGoodValidateResult()
{
    Record("slotShowGoodValidateResult");
}

void ScriptedView::slotOnSetProgress(int progress)
{
    Record("slotOnSetProgress", progress);
}

// No dialog is made: the caller's pointer comes back unchanged, null if it was null. The other
// delete and save slots that take a dialog do the same.
void ScriptedView::slotCaseDeleteStart(std::shared_ptr<QDialog>& dialog)
{
    Record("slotCaseDeleteStart", dialog);
}

void ScriptedView::slotCaseDeleteDone(std::shared_ptr<QDialog>& dialog)
{
    Record("slotCaseDeleteDone", dialog);
}

void ScriptedView::slotCaseDeleteError(std::shared_ptr<QDialog>& dialog)
{
    Record("slotCaseDeleteError", dialog);
}

void ScriptedView::slotSaveCaseStart(std::shared_ptr<QDialog>& dialog)
{
    Record("slotSaveCaseStart", dialog);
}

// The saved path comes second in the line, after the text for the dialog.
void ScriptedView::slotSaveCaseDone(std::shared_ptr<QDialog>& dialog, const QString& savedPath)
{
    Record("slotSaveCaseDone", dialog, savedPath);
}

// Plays a save from the click to the emitted signals. The steps depend on the wait's signal being
// handled before emit returns, as over a direct connection, because the box and the drive are
// looked at right after it.
void ScriptedView::slotSaveCaseClicked()
{
    Record("slotSaveCaseClicked");
    // The wait may let events through, and with them another click. That click is noted but stops
    // here, before it takes an answer meant for a later save.
    if (saving_)
        return;
    // Set back on every way out, including the early return for a closed box.
    const QScopedValueRollback<bool> saving(saving_, true);
    auto box = std::make_shared<CustomMessageBox>(
        QMessageBox::Information, QStringLiteral("Waiting"), QStringLiteral("Save"), QMessageBox::Cancel);
    // Shown without a loop of its own, unlike exec, so the code goes on to the wait while the box
    // is open.
    box->show();
    // A zero timer fires only when events are processed, so the box is still open when the wait
    // begins and is rejected during it. With the box as context, the call is dropped if the box is
    // gone by then. No scripted answer counts as false.
    if (!Next(driveWaits_).value_or(false))
        QTimer::singleShot(0, box.get(), [shown = box.get()] { shown->reject(); });
    QFileInfo drive;
    emit signalWaitFlashDrive(box, drive);
    // Rejecting hides the box, so a hidden box means the examiner gave up and no save follows.
    if (!box->isVisible())
        return;
    // Closed before the save is emitted, so the waiting box is not open while the save runs.
    box->close();
    emit signalSaveCase(drive);
}

void ScriptedView::slotOnDeleteCase()
{
    // Noted before the signal goes out, so the lines of slots called during the deletion come
    // after this one. No confirmation is asked.
    Record("slotOnDeleteCase");
    emit signalDeleteCase();
}
