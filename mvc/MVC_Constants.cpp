#include "mvc/MVC_Constants.h"

#include "mvc/IView.h"
#include "mvc/PluginKeyCatalogue.h"

#include <QCoreApplication>

namespace ModelViewController {

namespace {

    // The context is spelled out rather than taken from tr(), so that the translation tools file every key
    // under the class's full name.
    QString Translated(const char* key)
    {
        return QCoreApplication::translate("ModelViewController::MVC_Constants", key);
    }

} // namespace

MVC_Constants* MVC_Constants::instance = nullptr;

MVC_Constants* MVC_Constants::Instance()
{
    if (!instance)
        instance = new MVC_Constants();
    return instance;
}

void MVC_Constants::Destroy()
{
    delete instance;
    instance = nullptr;
}

MVC_Constants::MVC_Constants()
    : caseFileFilter(Translated(QT_TRANSLATE_NOOP("ModelViewController::MVC_Constants", "Model.SaveData.FileExtension")))
    // The export plug-in writes the Office Open XML workbook.
    , excelFileExtension(QStringLiteral(".xlsx"))
    , questionSaveData(
          Translated(QT_TRANSLATE_NOOP("ModelViewController::MVC_Constants", "Model.SaveDataDilog.QuestionSaveData")))
    , questionSaveDataBeforeClose(
          Translated(QT_TRANSLATE_NOOP("ModelViewController::MVC_Constants", "Model.SaveDataDilog.QuestionSaveDataBeforeClose")))
    , questionCloseCaseBeforeNewOperation(Translated(
          QT_TRANSLATE_NOOP("ModelViewController::MVC_Constants", "Model.OpenCaseDataDilog.QuestionCloseCaseBeforeNewOperation")))
    , questionChangeDefaultFolder(Translated(QT_TRANSLATE_NOOP(
          "ModelViewController::MVC_Constants", "Model.ChangeCaseFolderDilog.QuestionChangeDefaultFolderBeforeAcquisition")))
    , questionNeedUpdate(Translated(QT_TRANSLATE_NOOP("ModelViewController::MVC_Constants", "Model.NeedUpdate.TK")))
    , notShowAgainText(
          Translated(QT_TRANSLATE_NOOP("ModelViewController::MVC_Constants", "Model.OpenCase.NotShowThisMessageAgain")))
    , scrollBarStyleSheet(QStringLiteral("QScrollBar:horizontal { background-color: rgb(80, 80, 80); }\n"
                                         "QScrollBar:vertical { background-color: rgb(80, 80, 80); }"))
    , wordListFileFilter(
          Translated(QT_TRANSLATE_NOOP("ModelViewController::MVC_Constants", "Model.Search.WordListFileExtension")))
    , styleSheetRoot(QStringLiteral(":/VelmoraKR/Resources/Stylesheets/"))
    , featureCallHistory(Translated(QT_TRANSLATE_NOOP("ModelViewController::MVC_Constants", "Feature.CallHistory")))
    , featureContacts(Translated(QT_TRANSLATE_NOOP("ModelViewController::MVC_Constants", "Feature.Contacts")))
    , featureMessages(Translated(QT_TRANSLATE_NOOP("ModelViewController::MVC_Constants", "Feature.Messages")))
    , featureOrganizer(Translated(QT_TRANSLATE_NOOP("ModelViewController::MVC_Constants", "Feature.Organizer")))
    , featureOtherData(Translated(QT_TRANSLATE_NOOP("ModelViewController::MVC_Constants", "Feature.OtherData")))
    , featureInternetData(Translated(QT_TRANSLATE_NOOP("ModelViewController::MVC_Constants", "Feature.InternetData")))
    , featureRecoveredData(Translated(QT_TRANSLATE_NOOP("ModelViewController::MVC_Constants", "Feature.RecoveredData")))
    , featureGraphics(Translated(QT_TRANSLATE_NOOP("ModelViewController::MVC_Constants", "Feature.Graphics")))
    , featureMultimedia(Translated(QT_TRANSLATE_NOOP("ModelViewController::MVC_Constants", "Feature.Multimedia")))
    , featureTrackingHistory(Translated(QT_TRANSLATE_NOOP("ModelViewController::MVC_Constants", "Feature.TrackingHistory")))
    , featureSkype(Translated(QT_TRANSLATE_NOOP("ModelViewController::MVC_Constants", "Feature.Skype")))
    , pluginKeyCatalogue(PluginKeyCatalogue())
    , caseWordKey(QStringLiteral(QT_TRANSLATE_NOOP("ModelViewController::MVC_Constants", "Application.Case")))
    , defaultFolderForCasesKey(
          QStringLiteral(QT_TRANSLATE_NOOP("ModelViewController::MVC_Constants", "Application.Options.DefaultFolderForCases")))
    , acquisitionWithErrorsKey(
          QStringLiteral(QT_TRANSLATE_NOOP("ModelViewController::MVC_Constants", "Acquisition.Completed.WithErrors")))
    , acquisitionErrorTextKey(
          QStringLiteral(QT_TRANSLATE_NOOP("ModelViewController::MVC_Constants", "Acquisition.Completed.ErrorText")))
    , mainWindowMinimumHeight(760)
    , freeSpaceMargin(IView::FreeSpaceMargin)
    , picturesPerPage(100)
    , tkLogsFolder(QStringLiteral("TalvikLogs"))
    , qfpLogsFolder(QStringLiteral("QuenfelLogs"))
{
}

MVC_Constants::~MVC_Constants() = default;

QString MVC_Constants::CaseWord() const
{
    return Translated(caseWordKey.toUtf8().constData());
}

QString MVC_Constants::FeatureName(uint32_t contentBit) const
{
    switch (contentBit) {
    case 1:
        return featureContacts;
    case 2:
        return featureMessages;
    case 4:
        return featureCallHistory;
    case 8:
        return featureOrganizer;
    case 16:
        return featureGraphics;
    case 32:
        return featureMultimedia;
    case 64:
        return featureInternetData;
    case 128:
        return featureRecoveredData;
    case 256:
        return featureOtherData;
    case 512:
        return featureTrackingHistory;
    case 2048:
        return featureSkype;
    default:
        return {};
    }
}

} // namespace ModelViewController
