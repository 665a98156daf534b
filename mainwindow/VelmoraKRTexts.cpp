/*
 * Fills the form with translated texts from tables that pair a widget with a translation key, one
 * table for each kind of text: button texts, label texts, tool tips and window titles. A loop
 * after each table looks the keys up with tr and hands the result to the widget. The search field,
 * the loading labels and the cases folder label follow one by one, as they need other handling.
 * The widgets must exist already, so setupUi comes first, and the translation must be installed
 * before the window is constructed, because the lookups happen here and are not repeated.
 */
#include "mainwindow/VelmoraKR.h"

#include "mvc/MVC_Constants.h"

#include <QCoreApplication>

namespace {

// One row of a text table. The widget type is a parameter because the setters belong to different
// classes: setText is declared separately by QAbstractButton and QLabel, while setToolTip and
// setWindowTitle come from QWidget. It stays a plain aggregate so that rows can be written in
// braces and taken apart by the loops.
template <typename Widget> struct Keyed {
    // Not owned: the pointer is only used while RetranslateTexts runs.
    Widget* widget;
    // The untranslated key. QT_TR_NOOP leaves the literal as it is and only marks it for lupdate,
    // so the pointer stays valid and the lookup is left to the loop.
    const char* key;
};

} // namespace

// The constructor calls this before it grows the controls to their texts and before it creates the
// view, so the growing already meets the translated texts. Running it again later would do more
// than change the language: the title would lose the open case's path, the search field its
// content, and the loading labels would go back to 0.
void VelmoraKR::RetranslateTexts()
{
    SetTitleWithoutCase();

    // The common base lets push buttons and check boxes share the table. The keys are marked
    // inside a member function, which gives lupdate the context VelmoraKR, the same one tr uses
    // below; marked outside the class they would have no such context. A button without a row here
    // keeps the text that setupUi gave it.
    const Keyed<QAbstractButton> buttons[] = {
        { form.pushButtonSaveCase, QT_TR_NOOP("VelmoraKR.pushButtonSaveCase") },
        { form.pushButtonDeleteCase, QT_TR_NOOP("VelmoraKR.pushButtonDeleteCase") },
        { form.pushButtonFile, QT_TR_NOOP("VelmoraKR.pushButtonFile") },
        { form.pushButtonEdit, QT_TR_NOOP("VelmoraKR.pushButtonEdit") },
        { form.pushButtonTools, QT_TR_NOOP("VelmoraKR.pushButtonTools") },
        { form.pushButtonHelp, QT_TR_NOOP("VelmoraKR.pushButtonHelp") },
        { form.pushButtonBackToWelcome, QT_TR_NOOP("VelmoraKR.pushButtonBackToWelcome") },
        { form.pushButtonBackToWelcomeViewPage, QT_TR_NOOP("VelmoraKR.pushButtonBackToWelcomeViewPage") },
        { form.pushButtonBackToThumbnails, QT_TR_NOOP("VelmoraKR.pushButtonBackToThumbnails") },
        { form.pushButtonBackToCase, QT_TR_NOOP("VelmoraKR.pushButtonBackToCase") },
        // Welcome, device and feature pages
        { form.pushButtonAbout, QT_TR_NOOP("VelmoraKR.pushButtonAbout") },
        { form.pushButtonCancelSelectDevice, QT_TR_NOOP("VelmoraKR.pushButtonCancelSelectDevice") },
        { form.pushButtonCancelSelectFeature, QT_TR_NOOP("VelmoraKR.pushButtonCancelSelectFeature") },
        { form.pushButtonAcquireTextualData, QT_TR_NOOP("VelmoraKR.pushButtonAcquireTextualData") },
        { form.pushButtonAcquireAllFeatures, QT_TR_NOOP("VelmoraKR.pushButtonAcquireAllFeatures") },
        { form.pushButtonChooseAnotherDevice, QT_TR_NOOP("VelmoraKR.pushButtonChooseAnotherDevice") },
        // Data view page
        { form.pushButtonViewProperties, QT_TR_NOOP("VelmoraKR.pushButtonViewProperties") },
        { form.pushButtonCloseRecoveryDataViewer, QT_TR_NOOP("VelmoraKR.pushButtonCloseRecoveryDataViewer") },
        { form.pushButtonAbortAcquisition, QT_TR_NOOP("VelmoraKR.pushButtonAbortAcquisition") },
        { form.pushButtonCloseAcqusitionWidget, QT_TR_NOOP("VelmoraKR.pushButtonCloseAcqusitionWidget") },
        { form.pushButtonBookmarksOptions, QT_TR_NOOP("VelmoraKR.pushButtonBookmarksOptions") },
        { form.pushButtonAbortSearch, QT_TR_NOOP("VelmoraKR.pushButtonAbortSearch") },
        // Options, about and export pages
        { form.checkBoxPluginLogs, QT_TR_NOOP("VelmoraKR.checkBoxPluginLogs") },
        { form.checkBoxSerialLogs, QT_TR_NOOP("VelmoraKR.checkBoxSerialLogs") },
        { form.pushButtonBrowseFolder, QT_TR_NOOP("VelmoraKR.pushButtonBrowseFolder") },
        { form.pushButtonSaveOptions, QT_TR_NOOP("VelmoraKR.pushButtonSaveOptions") },
        { form.pushButtonCancelOptions, QT_TR_NOOP("VelmoraKR.pushButtonCancelOptions") },
        { form.pushButtonCloseAbout, QT_TR_NOOP("VelmoraKR.pushButtonCloseAbout") },
        { form.pushButtonExportBrowse, QT_TR_NOOP("VelmoraKR.pushButtonExportBrowse") },
        { form.OpenAfterSaveCheckBox, QT_TR_NOOP("VelmoraKR.OpenAfterSaveCheckBox") },
        { form.pushButtonSaveReport, QT_TR_NOOP("VelmoraKR.pushButtonSaveReport") },
        { form.pushButtonExportCancel, QT_TR_NOOP("VelmoraKR.pushButtonExportCancel") },
        { form.pushButtonExportingCancel, QT_TR_NOOP("VelmoraKR.pushButtonExportingCancel") },
        { form.pushButtonExportOk, QT_TR_NOOP("VelmoraKR.pushButtonExportOk") },
    };
    // A key that has no translation comes back from tr unchanged, so the button would read, for
    // example, VelmoraKR.pushButtonFile. In a button's text a single & marks the shortcut letter,
    // so a translation that wants to show the sign must write &&.
    for (const auto& [button, key] : buttons)
        button->setText(tr(key));

    // The three start labels and the three open labels of the editions' start pages share one key each.
    const Keyed<QLabel> labels[] = {
        { form.page_Welcome_ProductName, QT_TR_NOOP("VelmoraKR.page_Welcome_ProductName") },
        { form.labelRecommendation, QT_TR_NOOP("VelmoraKR.labelRecommendation") },
        { form.labelWelcomeWhatsNew, QT_TR_NOOP("VelmoraKR.labelWelcomeWhatsNew") },
        { form.page_Welcome_Text, QT_TR_NOOP("VelmoraKR.page_Welcome_Text") },
        { form.labelStartAcquisition_Quenfel, QT_TR_NOOP("VelmoraKR.labelStartAcquisition") },
        { form.labelStartAcquisition, QT_TR_NOOP("VelmoraKR.labelStartAcquisition") },
        { form.labelStartAcquisition_2, QT_TR_NOOP("VelmoraKR.labelStartAcquisition") },
        { form.labelOpenCase, QT_TR_NOOP("VelmoraKR.labelOpenCase") },
        { form.labelOpenCase_2, QT_TR_NOOP("VelmoraKR.labelOpenCase") },
        { form.labelOpenCase_3, QT_TR_NOOP("VelmoraKR.labelOpenCase") },
        { form.labeImport, QT_TR_NOOP("VelmoraKR.labeImport") },
        { form.labelDataAcquisition, QT_TR_NOOP("VelmoraKR.labelDataAcquisition") },
        { form.labeDetectedDevices, QT_TR_NOOP("VelmoraKR.labeDetectedDevices") },
        { form.labeHintClickDevice, QT_TR_NOOP("VelmoraKR.labeHintClickDevice") },
        { form.labelDataAcquisitionType, QT_TR_NOOP("VelmoraKR.labelDataAcquisitionType") },
        // Data view page
        { form.labelAcquiredData, QT_TR_NOOP("VelmoraKR.labelAcquiredData") },
        { form.labelDataSeizedFrom, QT_TR_NOOP("VelmoraKR.labelDataSeizedFrom") },
        { form.labelDataInAcquisition, QT_TR_NOOP("VelmoraKR.labelDataInAcquisition") },
        { form.labelElapsedTimeText, QT_TR_NOOP("VelmoraKR.labelElapsedTimeText") },
        { form.labelTotalStoredText_2, QT_TR_NOOP("VelmoraKR.labelTotalStoredText_2") },
        { form.labelAcquiredFeatures, QT_TR_NOOP("VelmoraKR.labelAcquiredFeatures") },
        { form.labelAcquiredDetailsStatus, QT_TR_NOOP("VelmoraKR.labelAcquiredDetailsStatus") },
        { form.labelAcquiredDetailsDuration, QT_TR_NOOP("VelmoraKR.labelAcquiredDetailsDuration") },
        { form.labeAcquiredDetailsAction, QT_TR_NOOP("VelmoraKR.labeAcquiredDetailsAction") },
        { form.labelAcquiredDetailsResult, QT_TR_NOOP("VelmoraKR.labelAcquiredDetailsResult") },
        { form.labelAcquiredDetailsAdvice, QT_TR_NOOP("VelmoraKR.labelAcquiredDetailsAdvice") },
        { form.labelSearchInProgress, QT_TR_NOOP("VelmoraKR.labelSearchInProgress") },
        // Options, about and export pages
        { form.labelOptions, QT_TR_NOOP("VelmoraKR.labelOptions") },
        { form.labelLogsOptionText, QT_TR_NOOP("VelmoraKR.labelLogsOptionText") },
        { form.page_About_ProductName, QT_TR_NOOP("VelmoraKR.page_About_ProductName") },
        { form.labelVersionAbout, QT_TR_NOOP("VelmoraKR.labelVersionAbout") },
        { form.page_About_Text, QT_TR_NOOP("VelmoraKR.page_About_Text") },
        { form.label_About_Warning, QT_TR_NOOP("VelmoraKR.label_About_Warning") },
        { form.labelWebSite, QT_TR_NOOP("VelmoraKR.labelWebSite") },
        { form.ExportLabel, QT_TR_NOOP("VelmoraKR.ExportLabel") },
        { form.page_Export_Text, QT_TR_NOOP("VelmoraKR.page_Export_Text") },
        { form.labelExportDestination, QT_TR_NOOP("VelmoraKR.labelExportDestination") },
        { form.labelExportingToExcel, QT_TR_NOOP("VelmoraKR.labelExportingToExcel") },
        { form.labelStatus, QT_TR_NOOP("VelmoraKR.labelStatus") },
        { form.labelExportedTo, QT_TR_NOOP("VelmoraKR.labelExportedTo") },
    };
    // Unless a label's format is set otherwise, QLabel shows a text that looks like HTML as rich
    // text, so tags in a translation take effect.
    for (const auto& [label, key] : labels)
        label->setText(tr(key));

    // This becomes the field's content and not a place-holder: text() returns it until something
    // replaces it. The view does not exist yet, so none of its connections see this change.
    form.lineEditSearch->setText(tr("VelmoraKR.lineEditSearch"));

    // A widget may stand in two tables: pushButtonSaveCase gets its text above and its tool tip
    // here, under the same key with .ToolTip added. Others, such as pushButtonOpenCase, have only
    // a tool tip row.
    const Keyed<QWidget> toolTips[] = {
        { form.pushButtonSaveCase, QT_TR_NOOP("VelmoraKR.pushButtonSaveCase.ToolTip") },
        { form.pushButtonDeleteCase, QT_TR_NOOP("VelmoraKR.pushButtonDeleteCase.ToolTip") },
        { form.pushButtonStartAcquisition, QT_TR_NOOP("VelmoraKR.pushButtonStartAcquisition.ToolTip") },
        { form.pushButtonOpenCase, QT_TR_NOOP("VelmoraKR.pushButtonOpenCase.ToolTip") },
        { form.pushButtonImport, QT_TR_NOOP("VelmoraKR.pushButtonImport.ToolTip") },
        { form.pushButtonStartAcquisition_VKR_page, QT_TR_NOOP("VelmoraKR.pushButtonStartAcquisition_VKR_page.ToolTip") },
        { form.pushButtonStartAcquisition_VKR_page_Small,
            QT_TR_NOOP("VelmoraKR.pushButtonStartAcquisition_VKR_page_Small.ToolTip") },
        { form.pushButtonStartAcquisition_VKRBOX, QT_TR_NOOP("VelmoraKR.pushButtonStartAcquisition_VKRBOX.ToolTip") },
        { form.pushButtonOpenCase_VKR_page, QT_TR_NOOP("VelmoraKR.pushButtonOpenCase_VKR_page.ToolTip") },
        { form.pushButtonOpenCase_VKR_page_Small, QT_TR_NOOP("VelmoraKR.pushButtonOpenCase_VKR_page_Small.ToolTip") },
        { form.pushButtonAcquireTextualData, QT_TR_NOOP("VelmoraKR.pushButtonAcquireTextualData.ToolTip") },
        { form.pushButtonAcquireAllFeatures, QT_TR_NOOP("VelmoraKR.pushButtonAcquireAllFeatures.ToolTip") },
    };
    for (const auto& [widget, key] : toolTips)
        widget->setToolTip(tr(key));

    // The panel's tabs keep the form's fixed titles; only the pages' window titles are translated.
    const Keyed<QWidget> titles[] = {
        { form.dockWidgetAcquisition, QT_TR_NOOP("VelmoraKR.dockWidgetAcquisition.Title") },
        { form.tabProperties, QT_TR_NOOP("VelmoraKR.tabProperties.Title") },
        { form.tabBookmarks, QT_TR_NOOP("VelmoraKR.tabBookmarks.Title") },
        { form.tabAcquisitionDetails, QT_TR_NOOP("VelmoraKR.tabAcquisitionDetails.Title") },
        { form.tabExtendedView, QT_TR_NOOP("VelmoraKR.tabExtendedView.Title") },
        { form.tabSearch, QT_TR_NOOP("VelmoraKR.tabSearch.Title") },
    };
    for (const auto& [widget, key] : titles)
        widget->setWindowTitle(tr(key));

    // The place-holders are replaced as text: a translation never reaches a printf-style formatter, where a
    // different conversion would read arguments that are not there.
    const QString loading = tr("VelmoraKR.labelLoadingImagesFormat").replace(QLatin1String("%d"), QLatin1String("0"));
    // The three labels start with the same text and a count of 0: a translation "Loading %d
    // images" shows as "Loading 0 images". A translation without %d is shown as it stands, and
    // another place-holder such as %1 would stay visible.
    for (QLabel* label : { form.labelLoadingImages, form.labelLoadingRecoveryData, form.labelLoadingImagesMultimedia })
        label->setText(loading);

    // The bytes need a name of their own, because constData points into them and the next
    // statement still reads it. The key belongs to the context of MVC_Constants, so this window's
    // own tr, which searches under VelmoraKR, would not find it.
    const QByteArray casesFolderKey = ModelViewController::MVC_Constants::Instance()->defaultFolderForCasesKey.toUtf8();
    form.labelLogsOptionFolderText->setText(
        QCoreApplication::translate("ModelViewController::MVC_Constants", casesFolderKey.constData()));
}
