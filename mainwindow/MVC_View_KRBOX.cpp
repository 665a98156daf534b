#include "mainwindow/MVC_View_KRBOX.h"

#include "mainwindow/FormPages.h"
#include "platform/tracing/Tracer.h"
#include "ui_VelmoraKR.h"

#include <QCoreApplication>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

namespace ModelViewController {

using namespace FormPages;

MVC_View_KRBOX::MVC_View_KRBOX(Ui::VelmoraKRClass* form, QWidget* parent)
    : MVC_View(form, parent, 0)
{
    // The base construction has run the base setup, wiring and menus; the menus are not built again.
    MVC_View_KRBOX::SetupWidgets();
    MVC_View_KRBOX::ConnectSignals();
}

MVC_View_KRBOX::~MVC_View_KRBOX() = default;

QString MVC_View_KRBOX::GetEditionFolder()
{
    return QStringLiteral("KRBOX/");
}

void MVC_View_KRBOX::CreateFileMenu()
{
}

void MVC_View_KRBOX::CreateEditMenu()
{
}

void MVC_View_KRBOX::CreateToolsMenu()
{
}

void MVC_View_KRBOX::CreateHelpMenu()
{
}

void MVC_View_KRBOX::ConnectSignals()
{
    connect(form_->pushButtonSaveCase, &QPushButton::clicked, this, &MVC_View_KRBOX::slotSaveCaseClicked);
    connect(form_->pushButtonDeleteCase, &QPushButton::clicked, this, &MVC_View_KRBOX::slotDeleteCaseClicked);
    connect(form_->pushButtonStartAcquisition_VKRBOX, &QPushButton::clicked, this, &MVC_View_KRBOX::slotStartAcquisition);
}

void MVC_View_KRBOX::EnableActions(int state)
{
    MVC_View::EnableActions(state);
    for (QPushButton* button : { form_->pushButtonDeleteCase, form_->pushButtonSaveCase, form_->pushButtonBackToCase })
        button->setVisible(caseOpened_);
    form_->pushButtonStartAcquisition_VKRBOX->setEnabled(true);
}

void MVC_View_KRBOX::DisableActions()
{
    MVC_View::DisableActions();
    for (QPushButton* button : { form_->pushButtonDeleteCase, form_->pushButtonSaveCase, form_->pushButtonBackToCase })
        button->hide();
    form_->pushButtonStartAcquisition_VKRBOX->setEnabled(false);
}

// The edition's dark browser stays dark when a cell's data arrive.
QString MVC_View_KRBOX::ExtendedBrowserStyleSheet() const
{
    return QStringLiteral("QTextBrowser{background-color: rgb(46, 46, 46);}");
}

void MVC_View_KRBOX::SetupWidgets()
{
    form_->textExtendedBrowser->setStyleSheet(ExtendedBrowserStyleSheet());
    // The base setup has taken the Extended View tab out, so the Search Results tab is the fourth now.
    form_->tabWidgetPanel->removeTab(PanelTab::ExtendedView);
    form_->pushButtonAbout->show();
    form_->frameSearchPanel->hide();
    const std::initializer_list<QPushButton*> menuButtons
        = { form_->pushButtonFile, form_->pushButtonEdit, form_->pushButtonTools, form_->pushButtonHelp };
    for (QPushButton* button : menuButtons)
        button->setEnabled(false);
    for (QPushButton* button : menuButtons)
        button->hide();
    form_->widget_ImportGroup->hide();
    form_->stackedWidget->setCurrentIndex(StartButtonsPage::KRBOX);
    AddStartButtonCaption();
    thumbnailBackgroundColor_ = QColor(26, 26, 26, 255);
    thumbnailCaptionColor_ = QColor(255, 255, 255, 255);
}

void MVC_View_KRBOX::AddStartButtonCaption()
{
    // The edition's one start button shows a picture only: the caption under it says what it does, as the other
    // editions' captions under their start buttons do.
    auto* caption = new QLabel(QCoreApplication::translate("VelmoraKR", "VelmoraKR.labelStartAcquisition"), form_->page_KRBOX);
    caption->setObjectName(QStringLiteral("labelStartAcquisition_KRBOX"));
    caption->setFont(form_->labelStartAcquisition_2->font());
    auto* grid = static_cast<QGridLayout*>(form_->page_KRBOX->layout());
    grid->addWidget(caption, 2, 1, Qt::AlignHCenter | Qt::AlignTop);
}

void MVC_View_KRBOX::slotModelClosed()
{
    MVC_View::slotModelClosed();
    caseOpened_ = false;
}

void MVC_View_KRBOX::slotStartImport()
{
    Tracer::PrintLevel1("MVC_View_KRBOX::slotStartImport function is not implemented");
}

} // namespace ModelViewController
