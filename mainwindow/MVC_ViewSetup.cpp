/*
 * Brings the main window to its starting state and fills the lists that other parts of the view
 * read. SetupWidgets selects the first pages, hides what is not needed yet, makes the galleries
 * and the device list build their views, and applies pictures and colours by edition; on its way
 * it calls FillDeviceTable and FillEncodings. It needs form_ and mainWindow_ in place and is
 * written for a single run: a second would add another note label and another search menu.
 */
#include "mainwindow/MVC_View.h"

#include "controls/DevicesViewWidget.h"
#include "controls/GraphicsViewWidget.h"
#include "controls/MainTreeWidget.h"
#include "mainwindow/VelmoraKR.h"
#include "mvc/MVC_Constants.h"
#include "platform/tracing/Tracing.h"
#include "pluginmanager/contract/PluginId.h"
#include "widgets/BookmarkTableWidget.h"
#include "widgets/PlastiqueStyle.h"

#include <QAction>
#include <QCoreApplication>
#include <QHeaderView>
#include <QIcon>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QStringList>
#include <QTextCodec>

namespace ModelViewController {

namespace {

    // The node type of the placeholder item that makes each gallery build its view.
    constexpr int PlaceholderNodeType = 6;
    // The details panel can vary between these two heights; the minimum also serves its dock.
    constexpr int DetailsPanelMinimumHeight = 200;
    constexpr int DetailsPanelMaximumHeight = 230;
    // The tab's position in the form as it is first built. It holds only until a tab at or before
    // it is removed, so it is good for the removal during setup and not for finding the tab later.
    constexpr int ExtendedViewTab = 3;

    // "Version 1.0 build 1.7" for the application version 1.0.1.7.
    QString VersionText(const QString& label)
    {
        // Parts beyond the fourth are dropped, and missing ones are simply left out: "1.0" gives
        // "1.0 build " with nothing after it, since mid returns whatever is there.
        const QStringList parts = QCoreApplication::applicationVersion().split(QLatin1Char('.'));
        return label + QLatin1Char(' ') + parts.mid(0, 2).join(QLatin1Char('.')) + QStringLiteral(" build ")
            + parts.mid(2, 2).join(QLatin1Char('.'));
    }

    // The QFP and TK editions are light, the others dark.
    bool IsLightEdition(int edition)
    {
        return edition == 1 || edition == 3;
    }

    // The twins of the pictures drawn in the dark editions' light text colour, for the light editions' pale ground.
    const QString LightGroundPictures = QStringLiteral(":/VelmoraKR/Resources/Images/OnLight/");

    DevicesViewColors DeviceListColors(int edition)
    {
        if (IsLightEdition(edition))
            return { QColor(75, 75, 75), QColor(0, 0, 0) };
        return { QColor(255, 255, 255), QColor(255, 255, 255) };
    }

    MainTreeItemStyle TreeStyle(int edition)
    {
        if (IsLightEdition(edition))
            return { QString(), QColor(25, 25, 25), QColor(128, 56, 0), QColor(25, 25, 25), LightGroundPictures };
        // No picture folder is given here, so that last field keeps its default; the folder holds
        // twins drawn for a pale ground.
        return { QString(), QColor(255, 255, 255), QColor(255, 219, 38), QColor(255, 255, 255) };
    }

} // namespace

void MVC_View::SetupWidgets()
{
    TRACE_METHOD("ModelViewController::MVC_View::SetupWidgets");
    form_->labelVersionAbout->setText(VersionText(tr("Label.VersionText")));

    form_->stackedMainPage->setCurrentIndex(0);
    form_->stackedToolBar->setCurrentIndex(0);
    form_->stackedWidgetData->setCurrentIndex(0);
    // The page is the label's parent and deletes it, so emptyDataNote_ does not own it. The label
    // has no text until one is set elsewhere.
    emptyDataNote_ = new QLabel(form_->pageEmpty_2);
    emptyDataNote_->setObjectName(QStringLiteral("labelEmptyDataNote"));
    emptyDataNote_->setAlignment(Qt::AlignCenter);
    emptyDataNote_->setWordWrap(true);
    form_->verticalLayoutEmptyViewData->addWidget(emptyDataNote_);

    // Each gallery builds its view on its first item; one placeholder makes it build now and show nothing.
    for (GraphicsViewWidget* gallery :
        { form_->GraphicsViewWidgetClass, form_->MultimediaViewWidgetClass, form_->RecoveryDataViewWidgetClass }) {
        gallery->AddItem(-1, QPixmap(), QString(), PlaceholderNodeType, false, thumbnailBackgroundColor_, thumbnailCaptionColor_);
        gallery->Clear();
    }

    form_->widgetPropertiesView->setMinimumHeight(DetailsPanelMinimumHeight);
    form_->widgetPropertiesView->setMaximumHeight(DetailsPanelMaximumHeight);
    // The panel's dock shrinks with the panel: kept at its full height, it would reach over the acquisition panel
    // below it, whose caption it then covers.
    form_->dockWidget->setMinimumHeight(DetailsPanelMinimumHeight);
    form_->widgetAcquisition->hide();
    // Starting hidden makes the first call of slotViewHidePropertiesAndPanel load and open the
    // panel, because that slot decides by isHidden.
    form_->widgetPropertiesView->hide();

    // The first tab is made current before a later one is removed, so the removal cannot change
    // which tab is in front.
    form_->tabWidgetPanel->setCurrentIndex(0);
    // Removing a tab does not delete its page, which is why InsertExtendedViewTab can put the same
    // widget back when there is data to show.
    form_->tabWidgetPanel->removeTab(ExtendedViewTab);
    form_->tabExtendedView->hide();

    form_->labelSearchInProgress->setText(QString());
    form_->pushButtonAbortSearch->hide();
    form_->progressBarSearch->hide();

    ApplyPlastiqueStyle(*form_->tableViewSearchResults);
    form_->tableViewSearchResults->verticalHeader()->show();
    form_->tableViewSearchResults->horizontalHeader()->show();
    ApplyPlastiqueStyle(*form_->tableWidgetBookmarksView);
    SetTableStyleSheet();
    form_->tableWidgetBookmarksView->verticalHeader()->show();
    form_->tableWidgetBookmarksView->horizontalHeader()->show();
    form_->tableWidgetBookmarksView->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft);
    ApplyPlastiqueStyle(*form_->tableWidgetPropertiesView);
    form_->tableWidgetPropertiesView->verticalHeader()->hide();
    form_->tableWidgetPropertiesView->horizontalHeader()->show();

    // Only these two galleries show full-size pictures.
    form_->GraphicsViewWidgetClass->SetImageHolder(&imageHolder_);
    // Both galleries get the address of the same holder, so they share its state, and it must
    // outlive their use of it.
    form_->MultimediaViewWidgetClass->SetImageHolder(&imageHolder_);

    // The parent is what deletes the menu, since setMenu on the other button takes no ownership.
    // The action is in turn a child of the menu, so actionSearchWordList is valid only as long as
    // the menu lives.
    auto* searchMenu = new QMenu(form_->pushButtonSearch);
    actionSearchWordList = new QAction(tr("Search.Menu.SearchWordsList", "Menu"), searchMenu);
    connect(actionSearchWordList, &QAction::triggered, this, &MVC_View::slotSearchWordListSelected);
    searchMenu->addAction(actionSearchWordList);
    form_->pushButtonSearchAdvanced->setMenu(searchMenu);
    form_->pushButtonSearchAdvanced->setIcon(QIcon(QStringLiteral(":/VelmoraKR/Resources/Images/SearchMore.png")));

    // The button opens the table's own context menu, not a copy, so a change to that menu shows in
    // both places.
    form_->pushButtonBookmarksOptions->setMenu(form_->tableWidgetBookmarksView->GetContextMenu());
    // Applies until the first data arrives: slotExtendedViewDataChanged then replaces this whole
    // sheet with its own.
    form_->textExtendedBrowser->setStyleSheet(
        QStringLiteral("QTextBrowser{background-color: white;}") + MVC_Constants::Instance()->scrollBarStyleSheet);

    const int edition = mainWindow_->GetEdition();
    // Only the light editions swap pictures here; the others keep those set in the form. A picture
    // added to one of these widgets in the form therefore needs a twin in the light folder too.
    if (IsLightEdition(edition)) {
        for (QPushButton* back : { form_->pushButtonBackToWelcome, form_->pushButtonBackToWelcomeViewPage,
                 form_->pushButtonBackToThumbnails, form_->pushButtonBackToCase })
            back->setIcon(QIcon(LightGroundPictures + QStringLiteral("Arrow.png")));
        form_->pushButtonSearch->setIcon(QIcon(LightGroundPictures + QStringLiteral("Search.png")));
        form_->pushButtonViewProperties->setIcon(QIcon(LightGroundPictures + QStringLiteral("Document_view.png")));
        form_->labelAcquiredStatusImage->setPixmap(QPixmap(LightGroundPictures + QStringLiteral("Document_view.png")));
        for (QLabel* clock : { form_->labelDurationImage, form_->labelTimerImage })
            clock->setPixmap(QPixmap(LightGroundPictures + QStringLiteral("Clock.png")));
    }
    form_->mainTree->SetItemStyle(TreeStyle(edition));
    form_->widgetConnectedDevices->SetColors(DeviceListColors(edition));
    // As the galleries: one device makes the list build its view, in the colours just set.
    form_->widgetConnectedDevices->AddDevice(QPixmap(), QString(), QVariant(), 0);
    form_->widgetConnectedDevices->RemoveDevice(0);

    form_->textEditMainRecoveredDataViewer->setReadOnly(true);
    form_->pushButtonAbout->hide();
    form_->textEditMainRecoveredDataViewer->setTextColor(QColor(QStringLiteral("White")));
    form_->pushButtonSaveCase->hide();
    form_->pushButtonDeleteCase->hide();

    FillDeviceTable();
    FillEncodings();
    form_->comboBoxMainRecoveredDataViewerEncodings->setStyleSheet(QStringLiteral("color: white;"));

    form_->logsPathField->hide();
    form_->QFPPrepareToAcquisitionProgressBar->hide();
    form_->VKRPrepareToAcquisitionProgressBar->hide();
    // Device and plug-in texts are shown as they are, never as markup that could load a file.
    for (QLabel* label : { form_->labelSelectedDeviceToAcquire, form_->label_Acquisition_TopicText,
             form_->label_Acquisition_Details, form_->labelAcquiredDetailsDurationData, form_->labelAcquiredDetailsActionData,
             form_->labelAcquiredDetailsResultData, form_->labelAcquiredDetailsAdviceData })
        label->setTextFormat(Qt::PlainText);
}

// Maps each plug-in id to a hash with a single entry, whose key is the caption and whose value is
// the picture's resource path. Id 7, for instance, gives "LG GSM" with
// ":/VelmoraKR/Resources/Images/LG-icon.png".
void MVC_View::FillDeviceTable()
{
    using namespace PluginManager;
    // Captions and pictures may repeat, as for 19 and 25, but an id must stand in one row only,
    // because it is the key under which the entry is stored.
    const struct {
        int pluginId;
        const char* caption;
        const char* picture;
    } devices[] = {
        { 13, "Samsung CDMA", "Samsung-icon.png" },
        { 14, "Samsung GSM", "Samsung-icon.png" },
        { 7, "LG GSM", "LG-icon.png" },
        { 6, "LG CDMA", "LG-icon.png" },
        { 8, "Motorola", "Motorola-icon.png" },
        { 4, "Motorola iDen", "Moto_iDen-icon.png" },
        { PluginIdSimCardReader, "SIM Card Reader", "SIMCard-icon.png" },
        { 1, "BlackBerry", "BlackBerry-icon.png" },
        { PluginIdAllDataOnlyDevice, "iPhone/iPad/iPod Touch", "iPhone-icon.png" },
        { PluginIdIPhoneUsb, "iPhone/iPad/iPod Touch", "iPhone-icon.png" },
        { 8198, "iPhone/iPad/iPod Touch", "iPhone-icon.png" },
        { 41, "Android", "Android-icon.png" },
        { 10, "Nokia", "Nokia-icon.png" },
        { PluginIdWindowsMobile, "Windows Mobile Device", "WindowsMobile-icon.png" },
        { 19, "Symbian OS Device", "NokiaSymbian-icon.png" },
        { 25, "Symbian OS Device", "NokiaSymbian-icon.png" },
        { 33, "Kyocera CDMA", "Kyocera-icon.png" },
        { 39, "Sanyo", "Sanyo-icon.png" },
        { 18, "SonyEricsson", "SonyEricsson-icon.png" },
        { 16, "Siemens", "Siemens-icon.png" },
        { 42, "Palm Pre", "PalmPre-icon.png" },
        { 23, "STUB PDA", "Check.png" },
        { 45, "ZTE GSM", "ZTE-icon.png" },
        { 46, "Alcatel GSM", "Alcatel.png" },
        { 50, "Windows Phone device", "WindowsMobile-icon.png" },
    };
    const QString pictures = QStringLiteral(":/VelmoraKR/Resources/Images/");
    for (const auto& device : devices) {
        QHash<QString, QString> entry;
        entry.insert(QLatin1String(device.caption), pictures + QLatin1String(device.picture));
        deviceTable.insert(device.pluginId, entry);
    }
}

// Offers ASCII first and then those candidates that Qt has a codec for. The candidates' order does
// not carry over: the outer loop follows Qt's list of codecs, so that list decides the order in
// the box.
void MVC_View::FillEncodings(const QStringList& editionEncodings)
{
    const QStringList candidates
        = QStringList { QStringLiteral("UTF-8"), QStringLiteral("UTF-16"), QStringLiteral("UTF-32") } + editionEncodings;
    // Qt lists UTF-16 and UTF-32 under two numbers each, and names some codecs otherwise than their candidates (Apple
    // Roman is "macintosh"): a candidate is found by Qt's own lookup, offered under its name, once.
    QStringList encodings;
    for (const int mib : QTextCodec::availableMibs()) {
        const QTextCodec* codec = QTextCodec::codecForMib(mib);
        for (const QString& candidate : candidates) {
            // Codecs are compared by address, as both lookups return Qt's shared instance. A
            // candidate unknown to Qt yields null, matches nothing and is left out. If two numbers
            // lead to the codec of "UTF-16", the first appends the name and the second is stopped
            // by the contains test.
            if (QTextCodec::codecForName(candidate.toLatin1()) == codec && !encodings.contains(candidate))
                encodings.append(candidate);
        }
    }
    QComboBox* combo = form_->comboBoxMainRecoveredDataViewerEncodings;
    // Emptied first, so that a further call with other encodings replaces the list instead of
    // extending it.
    combo->clear();
    // Added without asking Qt, so the box is never empty and index 0, chosen below, always exists.
    combo->addItem(QStringLiteral("ASCII"));
    // These names are more than labels: ShowInRecoveredDataViewer decodes by the current text, and
    // a name starting with UTF-16 or UTF-32 makes it decode before control characters are masked.
    // Translating or rewording them would change how data is read.
    combo->addItems(encodings);
    combo->setCurrentIndex(0);
}

} // namespace ModelViewController
