// Every signal and slot that the controller's wiring names at the view's end, as the connection tables
// spell it. The wiring connects by signature text, so a name "corrected" or a parameter type changed on
// either side would only show at run time as a connection that silently fails.

#include "mvc/IView.h"

#include <gtest/gtest.h>

#include <QMetaObject>

namespace {

// One method that the view must offer, given by its kind and its signature text. A row proves only
// that the member exists on the view; it says nothing about whether the other end of the
// connection exists or whether the two are ever connected.
struct Member {
    // Selects which lookup is used below. The kind matters as much as the name: a slot listed with
    // true is not found among the signals, so the row fails even though a method of that name
    // exists.
    bool signal;
    // Holds the name and parameter types, without a return type or parameter names. Types are
    // matched as text and not resolved by the compiler, so scopes and typedef names must be
    // spelled as in the declaration: Model::DatabaseModel* and DatabaseModel* count as different,
    // as do int64 and qint64.
    const char* signature;
};

// The tables write a 64-bit size as "int64"; the acquisition manager, which sends it, declares qint64.
const Member ViewEnd[] = {
    // Device manager to view.
    { false, "slotAppearedDevice(const Autodetect::DeviceInfo&)" },
    { false, "slotDisappearedDevice(const Autodetect::DeviceInfo&)" },
    // Acquisition manager to view.
    { false, "slotUpdateElapsedTimeAcquisition(const QTime&)" },
    { false, "slotNewFeatureAcquired(int)" },
    { false, "slotContentFeatureAcquired(int)" },
    { false, "slotFeatureFailed(int)" },
    { false, "slotOnProgress(int, QString, QString, QString)" },
    { false, "slotOnTotalProgress(int)" },
    { false, "slotFeatureFound(QString)" },
    { false, "slotEnableCancel(bool)" },
    { false,
        "slotShowPreAcquisitionOptionsDialog(const QString&, const QString&, PluginManager::PreAcquisitionQuestion*, uint, "
        "bool*)" },
    { false, "slotOnCaseIsEmpty()" },
    { false, "slotRequestPin(int*, int, QString*)" },
    { false, "slotRequestPuk(int*, int, QString*, QString*)" },
    { false, "slotRequestPassword(int*, const QString&, QString*, const uint)" },
    { false, "slotShowMessageWithWait(const QString&, const QString&, bool)" },
    { false, "slotCheckFreeSpace(qint64, const QString&, int&)" },
    // View to acquisition manager.
    { true, "signalDeviceSelected(Autodetect::DeviceInfo)" },
    // Model to view.
    { false, "slotModelClosed()" },
    { false, "slotContentFeatureFound(int)" },
    { false, "slotContentFeatureLoaded(int)" },
    { false, "slotModelOpened(Model::DatabaseModel*)" },
    { false, "slotModelAboutToOpen()" },
    { false, "slotCaseCreated(const QString&)" },
    { false, "slotRenameMainTitle(const QString&)" },
    { false, "slotGridModelsChanged(const QVector<ModelViewController::GridModel>&)" },
    { false, "slotGraphicsModelsChanged(int, int, int, const QPixmap&, QString, int)" },
    { false, "slotGraphicsModelsBeginChanging(int)" },
    { false, "slotGraphicsModelsEndChanging()" },
    { false, "slotMultimediaModelsChanged(int, int, int, const QPixmap&, QString, int)" },
    { false, "slotMultimediaModelsBeginChanging(int)" },
    { false, "slotMultimediaModelsEndChanging()" },
    { false, "slotRecoveredDataModelsChanged(int, int, int, const QPixmap&, QString, int)" },
    { false, "slotRecoveredDataModelsBeginChanging(int)" },
    { false, "slotGoogleEarthDataModelsBeginChanging(int)" },
    { false, "slotRecoveryModelsEndChanging()" },
    { false, "slotInternalInfoLoaded(const PluginManager::InternalInfo&)" },
    { false, "slotExtendedViewDataChanged(const QByteArray&, int)" },
    { false, "slotAfterCreateCase()" },
    { false, "slotCreateCaseProgress(int, QString)" },
    { false, "slotBookmarkAdded(const Model::BookmarkData&)" },
    { false, "slotBookmarksLoaded(const QVector<Model::BookmarkData>&)" },
    { false, "slotDeleteBookmarkView(const QVector<int>&)" },
    { false, "slotAcquisitionDetailsLoaded(const Model::AcquisitionResult&)" },
    { false, "slotOnShowCaseInfo(const Model::CaseInfo&, const QHash<QString,int>&)" },
    { false, "slotPropertiesLoaded(const QList<QHash<QString, QString>>&)" },
    { false, "slotSearchItemFound(const Model::SearchResult&, int)" },
    { false, "slotCurrentGridChanged(int, int, int, int)" },
    { false, "slotCurrentGraphicsChanged(int, int)" },
    { false, "slotCurrentMultimediaChanged(int, int)" },
    { false, "slotCurrentRecoveredDataChanged(int, int)" },
    { false, "slotExportGraphicsBegin(int)" },
    { false, "slotExportGraphicsProgress(int, int)" },
    { false, "slotExportMultimediasBegin(int)" },
    { false, "slotExportMultimediasProgress(int, int)" },
    { false, "slotExportRecoveredDataBegin(int)" },
    { false, "slotExportRecoveredDataProgress(int, int)" },
    { false, "slotShowCaseCorrupted()" },
    { false, "slotShowMessage(const QString&, const QString&, ModelViewController::MessageIcon)" },
    { false, "slotShowMessage(const QString&, const QString&)" },
    { false, "slotLoadFileToRecoveryDataViewer(const QByteArray&)" },
    { false, "slotChangeRecoveryDataViewerEncoding(const QByteArray&)" },
    { false, "slotLoadKML(QString)" },
    { false, "slotGraphicViewPageLoaded(int, int)" },
    // View to model, and the summary that the view hands to the model.
    { true, "signalContentFeatureSelected(int)" },
    { true, "signalOnShowCaseInfo()" },
    { true, "signalCaseInfoChanged(const Model::CaseInfo&)" },
    { true, "signalSearchResultCurrentIndexChanged(int)" },
    { true, "signalBookmarkCurrentIndexChanged(int)" },
    { true, "signalOnBookmarkEdit(int)" },
    { true, "signalDeleteBookmark(const QVector<int>&)" },
    { true, "signalDeleteAllBookmarks()" },
    { true, "signalAddGraphicsToBookmark(int)" },
    { true, "signalExportGraphicItem(int)" },
    { true, "signalExportAllGraphics()" },
    { true, "signalExportAllMultimedias()" },
    { true, "signalExportAllRecoveredData()" },
    { true, "signalOpenFileWith(int)" },
    { true, "signalOpenFileWithRecoveryDataVeiwer(int)" },
    { true, "signalGetBinaryStreamForRecoveryViewer()" },
    { true, "signalGraphicViewLoadNextPage()" },
    { true, "signalGraphicViewLoadPrevPage()" },
    { true, "signalSaveAcquisitionResult(Model::AcquisitionResult&)" },
    // View to controller.
    { true, "signalImportFrom(QString, PluginManager::PluginIdEnum)" },
    { true, "signalPushButtonOpenCaseClicked()" },
    { true, "signalOptionsRestore()" },
    { true, "signalOptionsChanged(bool, bool, QString)" },
    { true, "signalStartAcqusition()" },
    { true, "signalStartAcquisitionAllData()" },
    { true, "signalStartAcquisitionTextualData()" },
    { true, "signalAcqusitionBeginAbort()" },
    { true, "signalOnShowHidePropertiesAndPanel()" },
    { true, "signalShowWelcomePage()" },
    { true, "signalOnShowProperties()" },
    { true, "signalOnShowBookmarks()" },
    { true, "signalOnShowAcquisitionDetails()" },
    { true, "signalOnShowExtendedView()" },
    { true, "signalOnShowSearchResult()" },
    { true, "signalOnClose()" },
    { true, "signalStartSearch(const QString&)" },
    { true, "signalStartSearchWordList(const QString&)" },
    { true, "signalStopSearch()" },
    { true, "signalOnSaveAs()" },
    { true, "signalOnExport(const QString&, bool)" },
    { true, "signalOnValidate()" },
    { true, "signalCheckUpdates()" },
    { true, "signalExportCaseToKorvath()" },
    // Controller to view, with the two slots it calls directly.
    { false, "slotAcquisitionFinished(const ModelViewController::AcquisitionOutcome&)" },
    { false, "slotBeforeCreateCase()" },
    { false, "slotRestoreOptions(Settings&)" },
    { false, "slotAcquisitionDataStarted()" },
    { false, "slotAcquisitionStarted()" },
    { false, "slotAcqusitionEndAbort(bool)" },
    { false, "slotViewHidePropertiesAndPanel(Model::DatabaseModel*)" },
    { false, "slotViewShowWelcome(ModelViewController::DataBaseModelState)" },
    { false, "slotViewProperties(Model::DatabaseModel*)" },
    { false, "slotViewBookmarks(Model::DatabaseModel*)" },
    { false, "slotViewAcquisitionDetails(Model::DatabaseModel*)" },
    { false, "slotViewExtendedView(Model::DatabaseModel*)" },
    { false, "slotViewSearchResult(Model::DatabaseModel*)" },
    { false, "slotShowExportError(const QString&)" },
    { false, "slotShowValidationDialog()" },
    { false, "slotStartingAcquisitionFailed()" },
    { false, "slotOptions()" },
    { false, "slotSelectDeviceCancel()" },
    // Search manager, export manager and case validator.
    { false, "slotSearchFinished()" },
    { false, "slotSearchAborted()" },
    { false, "slotOnProgress(int)" },
    { true, "signalOnAbortExport()" },
    { false, "slotOnProgressExport(const QString&)" },
    { false, "slotShowStatus()" },
    { false, "slotShowBadValidateResult()" },
    { false, "slotShowGoodValidateResult()" },
    { false, "slotOnSetProgress(int)" },
    { true, "signalOnCancelValidate()" },
    // The KRBOX edition's view and controller.
    { true, "signalWaitFlashDrive(std::shared_ptr<CustomMessageBox>&, QFileInfo&)" },
    { true, "signalSaveCase(const QFileInfo&)" },
    { true, "signalDeleteCase()" },
    { false, "slotCaseDeleteStart(std::shared_ptr<QDialog>&)" },
    { false, "slotCaseDeleteDone(std::shared_ptr<QDialog>&)" },
    { false, "slotCaseDeleteError(std::shared_ptr<QDialog>&)" },
    { false, "slotSaveCaseStart(std::shared_ptr<QDialog>&)" },
    { false, "slotSaveCaseDone(std::shared_ptr<QDialog>&, const QString&)" },
    { false, "slotSaveCaseClicked()" },
    { false, "slotOnDeleteCase()" },
};

} // namespace

// Looks up each row in the view's meta-object, the same data that a connection by text searches at
// run time. Overloads need rows of their own because the parameters are part of the key:
// slotShowMessage is listed with three parameters and with two, and slotOnProgress with four and
// with one. When a member is renamed or its parameters change, the declaration, the wiring and the
// row here have to change together.
TEST(IViewSignatureTest, EverySignatureOfTheWiringIsAMemberOfTheView)
{
    // The static meta-object needs no view instance, so neither a window nor an application object
    // has to be created. Its lookups include inherited members but not those added by classes
    // derived from IView. The rows for the KRBOX edition therefore pass only if IView itself or
    // one of its bases declares those members.
    const QMetaObject& view = ModelViewController::IView::staticMetaObject;
    // The check in the loop is an EXPECT, so one run reports every mismatched row instead of
    // stopping at the first.
    for (const Member& member : ViewEnd) {
        // The index lookups compare text exactly and do not normalise it themselves. Normalising
        // drops needless spaces and turns a const reference into a plain value, while other
        // references stay: "slotCheckFreeSpace(qint64, const QString&, int&)" becomes
        // "slotCheckFreeSpace(qint64,QString,int&)". A change between const QString& and QString
        // thus goes unnoticed here, as it does for a connection, but losing the & of int& fails.
        // The byte array is kept in a variable because the lookup and the failure message both use
        // it.
        const QByteArray normalised = QMetaObject::normalizedSignature(member.signature);
        // Both lookups return -1 when nothing matches. Any other value is a position in the
        // combined method list of the class and its bases; it shifts when methods are added, so
        // only its sign is tested.
        const int index = member.signal ? view.indexOfSignal(normalised) : view.indexOfSlot(normalised);
        // Zero is a valid method index, hence the comparison with 0 and not a test for a nonzero
        // value. The message gives the kind and the normalised text that was searched for, which
        // may differ in spacing and const references from the row in the table, so search for the
        // method name when looking for the row.
        EXPECT_GE(index, 0) << (member.signal ? "signal " : "slot ") << normalised.constData();
    }
}
