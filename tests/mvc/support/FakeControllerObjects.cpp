#include "tests/mvc/support/FakeControllerObjects.h"

#include "model/threads/WorkerJoin.h"

#include <QMutexLocker>

void CallLog::Note(const QString& line)
{
    QMutexLocker locker(&lock_);
    lines_.append(line);
}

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
    wait();
}

void FakeExportManager::RunExport(const QStringList& progressTexts)
{
    progressTexts_ = progressTexts;
    start();
    Model::StopAndJoin(*this, [] {});
}

void FakeExportManager::slotOnAbortExport()
{
    Record("slotOnAbortExport");
}

void FakeExportManager::run()
{
    for (const QString& text : progressTexts_)
        emit signalOnProgressExport(text);
}

void FakeCaseValidator::slotOnCancelValidate()
{
    Record("slotOnCancelValidate");
}
