#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

#include <cstdint>

namespace ModelViewController {

// The texts, keys, sizes and resource paths that the controller, the model, the views and several dialogs
// share. The class name is the translation context of every text it holds, and of the keys plug-ins report.
// Built on first use, in the language installed at that moment; GUI thread only, so no lock.
class MVC_Constants : public QObject {
    Q_OBJECT

public:
    static MVC_Constants* Instance();
    // Deletes the instance, so that the next Instance builds one in the language installed then.
    static void Destroy();

    // The translated caption of a content bit; empty for a bit that names no category.
    QString FeatureName(uint32_t contentBit) const;
    // The case word of case file names and folders ("Case" or "Workspace"), translated in this class's context.
    QString CaseWord() const;

    const QString caseFileFilter;
    const QString excelFileExtension;
    const QString questionSaveData;
    const QString questionSaveDataBeforeClose;
    const QString questionCloseCaseBeforeNewOperation;
    const QString questionChangeDefaultFolder;
    const QString questionNeedUpdate;
    const QString notShowAgainText;
    const QString menuStyleSheet;
    const QString scrollBarStyleSheet;
    const QString wordListFileFilter;
    const QString styleSheetRoot;

    const QString featureCallHistory;
    const QString featureContacts;
    const QString featureMessages;
    const QString featureOrganizer;
    const QString featureOtherData;
    const QString featureInternetData;
    const QString featureRecoveredData;
    const QString featureGraphics;
    const QString featureMultimedia;
    const QString featureTrackingHistory;
    const QString featureSkype;

    // The untranslated keys that plug-ins report as error, action, advice and message texts; callers
    // translate a reported text in this class's context, never entry by entry.
    const QStringList pluginKeyCatalogue;

    // Untranslated keys; callers translate them in this class's context.
    const QString caseWordKey;
    const QString defaultFolderForCasesKey;
    const QString acquisitionWithErrorsKey;
    const QString acquisitionErrorTextKey;

    const int mainWindowMinimumHeight;
    const qint64 freeSpaceMargin;
    // Pictures on one gallery page: the page size of the picture loader and the divisor of page numbers.
    const int picturesPerPage;
    // Without a separator: the views add it.
    const QString tkLogsFolder;
    const QString qfpLogsFolder;

private:
    MVC_Constants();
    ~MVC_Constants() override;

    static MVC_Constants* instance;
};

} // namespace ModelViewController
