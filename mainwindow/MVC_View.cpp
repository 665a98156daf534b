/*
 * Builds the base view over the main window's form and keeps its page history, its grid tab pages
 * and the base edition's answers to the edition hooks. The constructor sets up widgets, signals
 * and menus first and only then creates the dialogs manager, the search feed and the case-size
 * timer. PushPageState and PopPageState share one stack of page numbers, and the destructor
 * empties the grid tabs and the device list while the form still exists.
 */
#include "mainwindow/MVC_View.h"

#include "mainwindow/SearchHitsFeed.h"
#include "mainwindow/VelmoraKR.h"
#include "mvc/MVC_Constants.h"
#include "platform/links/SymbolicLinkHelper.h"
#include "platform/tracing/Tracer.h"
#include "platform/tracing/Tracing.h"
#include "pluginmanager/DocumentOpener.h"
#include "pluginmanager/ExportManager.h"
#include "widgets/DialogsManager.h"
#include "widgets/ValidateDialog.h"

#include <QFile>
#include <QLayout>
#include <QTimer>

#include <cerrno>
#include <stdexcept>

namespace ModelViewController {

namespace {

    constexpr int TotalSizeInterval = 2000;
    constexpr int DeviceImageSide = 170;

} // namespace

MVC_View::MVC_View(Ui::VelmoraKRClass* form, QWidget* parent, int casesFolderMode)
    : form_(form)
{
    // The cast gives null both for a null parent and for a widget that is not the main window;
    // either one ends in the throw below, before the form is touched.
    mainWindow_ = dynamic_cast<VelmoraKR*>(parent);
    TRACE_METHOD("ModelViewController::MVC_View::MVC_View");
    if (!mainWindow_) {
        Tracer::PrintError("Function: %s. velmoraKR pointer is 0.", "ModelViewController::MVC_View::MVC_View");
        throw std::runtime_error("velmoraKR pointer is 0.");
    }
    // The base versions, whatever an edition view overrides: its own constructor runs its versions afterwards.
    MVC_View::SetupWidgets();
    MVC_View::ConnectSignals();
    MVC_View::CreateMenus();
    dialogsManager_ = std::make_shared<DialogsManager>(parent, casesFolderMode);
    searchHits_ = std::make_unique<SearchHitsFeed>(*form_->tableViewSearchResults);
    // The timer has two owners, the window as its parent and this pointer. Deleting it through the
    // pointer also takes it off the window's list of children, so the pointer has to go first.
    totalSizeTimer_ = std::make_shared<QTimer>(mainWindow_);
    totalSizeTimer_->setInterval(TotalSizeInterval);
    connect(totalSizeTimer_.get(), &QTimer::timeout, this, &MVC_View::slotUpdateTotalSize);
    form_->widgetRecoveredDataViewer->hide();
    form_->pushButtonBackToThumbnails->hide();
    mainWindow_->setMinimumHeight(MVC_Constants::Instance()->mainWindowMinimumHeight);
    form_->labelDeviceImage->setMinimumSize(DeviceImageSide, DeviceImageSide);
    form_->labelDeviceImage->setMaximumSize(DeviceImageSide, DeviceImageSide);
    checkLinkSupport_ = [] { return SymbolicLinkHelper::CheckSupport(); };
    documentOpener_ = std::make_shared<DesktopDocumentOpener>();
    xdgFolders_ = XdgFolders::FromEnvironment();
    exportErrorText_ = [] { return ExportManager::Instance()->GetErrorText(); };
    connect(this, &MVC_View::signalRenameMainTitle, this, &MVC_View::slotRenameMainTitle);
    connect(this, &MVC_View::signalEnableActions, this, &MVC_View::slotEnableActions);
}

MVC_View::~MVC_View()
{
    {
        TRACE_METHOD("ModelViewController::MVC_View::~MVC_View");
        // In a destructor this runs the base version even if an edition overrides it, because the
        // derived part is already gone.
        ClearGridTabs();
        form_->widgetConnectedDevices->Clear();
    }
    // The members go in reverse order; the case-size timer with its pointer, while the window still lives.
}

std::shared_ptr<DialogsManager>& MVC_View::GetDialogsManager()
{
    return dialogsManager_;
}

Settings* MVC_View::GetSettings()
{
    // The dialogs manager is still null while the constructor runs SetupWidgets, ConnectSignals
    // and CreateMenus, so those must not call this.
    return &dialogsManager_->GetSettings();
}

void MVC_View::ClearGridTabs()
{
    DeleteGridTabPages();
}

void MVC_View::DeleteGridTabPages()
{
    for (QWidget* page : gridTabPages_) {
        QLayout* layout = page->layout();
        if (layout && layout->count() > 0) {
            // takeAt hands over the layout item, which is freed here; the table it refers to is
            // not freed with it.
            const std::unique_ptr<QLayoutItem> item(layout->takeAt(0));
            if (QWidget* table = item->widget()) {
                table->hide();
                // Deleting a page deletes its child widgets, so the table must be detached before
                // the page goes.
                table->setParent(nullptr);
            }
        }
        delete page;
    }
    // The pointers dangle by now; with the list cleared, a second call, such as the destructor's,
    // finds nothing to delete.
    gridTabPages_.clear();
}

void MVC_View::PushPageState()
{
    // Records what is current, so it has to run before the pages are switched. Leaving the case
    // view with its main tool bar pushes (3, 2), and the matching PopPageState sets both stacks
    // back to those pages.
    pageHistory_.emplace(form_->stackedMainPage->currentIndex(), form_->stackedToolBar->currentIndex());
}

bool MVC_View::PopPageState()
{
    if (pageHistory_.empty())
        return false;
    const std::pair<int, int> pages = pageHistory_.top();
    pageHistory_.pop();
    form_->stackedMainPage->setCurrentIndex(pages.first);
    form_->stackedToolBar->setCurrentIndex(pages.second);
    return true;
}

void MVC_View::LoadStyleSheet(QWidget* widget, const QString& path)
{
    QFile file(path);
    if (file.open(QIODevice::ReadOnly)) {
        widget->setStyleSheet(QString::fromUtf8(file.readAll()));
        return;
    }
    // Qt's resource files leave errno as it was; only the file's own error says what went wrong there.
    const int lastError = path.startsWith(QLatin1Char(':')) ? static_cast<int>(file.error()) : errno;
    // Logged only after the error has been read, since the logging itself may change errno.
    Tracer::PrintError("Error can't open the %s", path.toUtf8().constData());
    Tracer::PrintError("Last Error = %d", lastError);
}

QString MVC_View::GetEditionFolder()
{
    return QStringLiteral("VKR/");
}

void MVC_View::OnCaseIsEmpty()
{
}

std::u16string MVC_View::GetManualFileName()
{
    return u"Velmora Korvath manual.pdf";
}

void MVC_View::SetTableStyleSheet()
{
    LoadStyleSheet(
        form_->tableWidgetBookmarksView, QStringLiteral(":/VelmoraKR/Resources/Stylesheets/VKR/CustomTableWidget.qss"));
}

QString MVC_View::GetLogsFolder()
{
    return QString::fromStdString(Tracer::GetLogFilePath(std::string()));
}

} // namespace ModelViewController
