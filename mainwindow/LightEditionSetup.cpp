/*
 * Recolours the main window's form and fills in its texts for the light editions. The functions
 * keep no state of their own: they write into the form, label and colours passed to them.
 * ApplyLightLook goes further and restyles the widgets of the whole application that exist when it
 * runs, so a widget created later is not covered.
 */
#include "mainwindow/LightEditionSetup.h"

#include "platform/io/PathJoin.h"
#include "platform/win/Files.h"
#include "ui_VelmoraKR.h"

#include <QApplication>
#include <QIcon>
#include <QTabWidget>

#include <algorithm>
#include <iterator>

namespace ModelViewController {

namespace {

    // The widgets whose own style sheets give the light editions their look.
    const char* const KeepOwnStyleSheet[]
        = { "pushButtonStartAcquisition", "pushButtonStartAcquisition_VKR_page", "pushButtonStartAcquisition_VKR_page_Small",
              "pushButtonOpenCase", "pushButtonOpenCase_VKR_page", "pushButtonOpenCase_VKR_page_Small", "pushButtonImport",
              "pushButtonSearchAdvanced", "WidgetProductLogo", "pushButtonAbortAcquisition", "pushButtonCloseAcqusitionWidget",
              "MultimediaViewWidgetClass", "pushButtonSearch", "widgetConnectedDevices" };

    const QString DarkTwinsFolder = QStringLiteral(":/VelmoraKR/Resources/Images/OnLight/");

    // The match is exact and case-sensitive, so a listed widget that is renamed in the form loses
    // its own sheet in ApplyLightLook without any error.
    bool KeepsOwnStyleSheet(const QString& objectName)
    {
        return std::any_of(std::begin(KeepOwnStyleSheet), std::end(KeepOwnStyleSheet),
            [&objectName](const char* name) { return objectName == QLatin1String(name); });
    }

} // namespace

void ApplyLightLook(Ui::VelmoraKRClass& form, const QString& windowSheet, QColor& thumbnailBackground, QColor& thumbnailCaption)
{
    thumbnailBackground = QColor(255, 255, 255, 255);
    thumbnailCaption = QColor(5, 5, 5, 255);
    form.textEditMainRecoveredDataViewer->setTextColor(QColor(50, 50, 50));
    for (QWidget* widget : QApplication::allWidgets()) {
        // The sheet is replaced, not extended: a widget off the list loses whatever sheet it had
        // before this call.
        if (!KeepsOwnStyleSheet(widget->objectName()))
            widget->setStyleSheet(windowSheet);
    }
    // The details panel's tabs show the dark twins of their pictures.
    const struct {
        QWidget* tab;
        const char* picture;
    } tabPictures[] = { { form.tabProperties, "Document_view.png" }, { form.tabBookmarks, "Bookmarks.png" },
        { form.tabAcquisitionDetails, "history.png" }, { form.tabSearch, "Search.png" } };
    for (const auto& tab : tabPictures) {
        // The index is looked up by the tab's page, so the pictures stay right when tabs move; a
        // page that is not in the panel at the moment gives -1 and is skipped.
        const int index = form.tabWidgetPanel->indexOf(tab.tab);
        if (index != -1)
            form.tabWidgetPanel->setTabIcon(index, QIcon(DarkTwinsFolder + QLatin1String(tab.picture)));
    }
}

void ShowEditionTexts(Ui::VelmoraKRClass& form, QLabel* startLabel, const EditionTexts& texts)
{
    form.page_Welcome_ProductName->setText(texts.welcome);
    form.page_Welcome_Text->setText(texts.welcomeBody);
    form.page_About_ProductName->setText(texts.productName);
    form.page_About_Text->setText(texts.about);
    form.page_Export_Text->setText(texts.exportText);
    startLabel->setText(texts.startLabel);
}

void ShowLogsFolder(Ui::VelmoraKRClass& form, const QString& folder)
{
    form.logsPathField->show();
    form.logsPathField->setText(folder);
}

QString TemporaryLogsFolder(const QString& name)
{
    // Both parts are joined as UTF-16 and converted back. With the temporary folder /tmp and the
    // name Logs, the field shows /tmp/Logs/.
    return QString::fromStdU16String(Platform::JoinPath(Platform::NameSystemTempPath(), name.toStdU16String()))
        + QLatin1Char('/');
}

} // namespace ModelViewController
