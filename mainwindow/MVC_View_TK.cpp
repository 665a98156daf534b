#include "mainwindow/MVC_View_TK.h"

#include "mainwindow/FormPages.h"
#include "mainwindow/LightEditionSetup.h"
#include "mainwindow/VelmoraKR.h"
#include "mvc/MVC_Constants.h"
#include "platform/tracing/Tracer.h"
#include "ui_VelmoraKR.h"

#include <QMenu>

namespace ModelViewController {

namespace {

    // The casesFolderMode of the edition's dialogs manager.
    constexpr int TkCasesFolderMode = 2;

} // namespace

MVC_View_TK::MVC_View_TK(Ui::VelmoraKRClass* form, QWidget* parent)
    : MVC_View(form, parent, TkCasesFolderMode)
{
    SetupWidgets();
    // The base construction's connections serve this edition as they stand.
    // Fresh menus from this edition's builders replace the base construction's on the buttons.
    CreateMenus();
}

QString MVC_View_TK::GetEditionFolder()
{
    return QStringLiteral("Talvik/");
}

void MVC_View_TK::CreateFileMenu()
{
    SetMenu(form_->pushButtonFile, [this](QMenu* menu) {
        CreateOpenAction(menu);
        CreateSaveAsAction(menu);
        menu->addSeparator();
        CreateAcquisitionAction(menu);
        menu->addSeparator();
        CreateExportToExcelAction(menu);
        menu->addSeparator();
        CreateExitAction(menu);
    });
}

void MVC_View_TK::CreateToolsMenu()
{
    CreateToolsMenuWithUpdates();
}

void MVC_View_TK::SetupWidgets()
{
    form_->stackedWidget->setCurrentIndex(FormPages::StartButtonsPage::VKR);
    ApplyLightLook(*form_, mainWindow_->styleSheet(), thumbnailBackgroundColor_, thumbnailCaptionColor_);
    gridTableSheet_ = mainWindow_->styleSheet();
    ShowEditionTexts(*form_, form_->labelStartAcquisition,
        { tr("WelcomePage.WelcomeText.Text"), tr("WelcomePage.WelcomeTextBody.Text"), tr("About.ProductName.Text"),
            tr("About.AboutText.Text"), tr("Export.ExportText.Text"), tr("WelcomePage.StartAcquisitionLabel.Text") });
    FillEncodings();
    ShowLogsFolder(*form_, GetLogsFolder());
}

std::u16string MVC_View_TK::GetManualFileName()
{
    return u"Talvik Vazud Manual.pdf";
}

// Only the base construction runs the table sheet, with the base version: the bookmarks keep the base look.
void MVC_View_TK::SetTableStyleSheet()
{
    LoadStyleSheet(
        form_->tableWidgetBookmarksView, QStringLiteral(":/VelmoraKR/Resources/Stylesheets/Talvik/CustomTableWidget.qss"));
}

QString MVC_View_TK::GetLogsFolder()
{
    return TemporaryLogsFolder(MVC_Constants::Instance()->tkLogsFolder);
}

void MVC_View_TK::slotStartImport()
{
    Tracer::PrintLevel1("MVC_View_TK::slotStartImport function is not implemented");
}

} // namespace ModelViewController
