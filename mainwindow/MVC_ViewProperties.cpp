#include "mainwindow/MVC_View.h"

#include "controls/GalleryView.h"
#include "controls/GraphicsItem.h"
#include "controls/GraphicsViewWidget.h"
#include "mainwindow/FormPages.h"
#include "model/CaseCorruptedException.h"
#include "model/DatabaseModel.h"
#include "model/tree/FolderWrapper.h"
#include "platform/tracing/Tracer.h"
#include "ui_VelmoraKR.h"
#include "widgets/PlainTextWrap.h"

#include <QIcon>

#include <exception>

namespace ModelViewController {

using namespace FormPages;

void MVC_View::slotOnShowHidePropertiesAndPanel()
{
    emit signalOnShowHidePropertiesAndPanel();
}

void MVC_View::slotOnShowProperties()
{
    emit signalOnShowProperties();
}

void MVC_View::slotOnShowBookmarks()
{
    emit signalOnShowBookmarks();
}

void MVC_View::slotOnShowAcquisitionDetails()
{
    emit signalOnShowAcquisitionDetails();
}

void MVC_View::slotOnShowExtendedView()
{
    emit signalOnShowExtendedView();
}

void MVC_View::slotOnShowSearchResult()
{
    emit signalOnShowSearchResult();
}

void MVC_View::SetPropertiesPanelVisible(bool visible)
{
    form_->widgetPropertiesView->setVisible(visible);
    form_->pushButtonViewProperties->setText(
        visible ? tr("LeftPanel.Button.ViewProperties.HideDetails") : tr("LeftPanel.Button.ViewProperties.ViewDetails"));
}

void MVC_View::slotViewHidePropertiesAndPanel(Model::DatabaseModel* model)
{
    if (!model)
        return;
    if (form_->widgetPropertiesView->isHidden())
        slotViewProperties(model);
    else
        SetPropertiesPanelVisible(false);
}

QList<QHash<QString, QString>> MVC_View::ReadRootProperties(Model::DatabaseModel& database)
{
    // The view cannot close the case; it reports what it could not read and shows an empty table.
    try {
        const std::shared_ptr<Model::FolderWrapper> root = database.GetRootNode();
        // A case whose acquisition ended before the plug-in made its root folder.
        if (!root)
            return {};
        return database.GetProperties(static_cast<int>(root->GetID()));
    } catch (const Model::Utils::CaseCorruptedException&) {
        Tracer::PrintError("<MVC_View::slotViewProperties> The case's properties cannot be deciphered.");
        slotShowMessage(tr("Model.Error.TitleCaseCorrupted"), tr("Model.Error.CaseCorrupted"), MessageIcon::Information);
    } catch (const std::exception& error) {
        Tracer::PrintError("<MVC_View::slotViewProperties> %s", error.what());
    }
    return {};
}

int MVC_View::ShownPictureId() const
{
    GraphicsViewWidget* gallery = nullptr;
    switch (form_->stackedWidgetData->currentIndex()) {
    case DataPage::Gallery:
        gallery = form_->GraphicsViewWidgetClass;
        break;
    case DataPage::Multimedia:
        gallery = form_->MultimediaViewWidgetClass;
        break;
    default:
        return -1;
    }
    const Controls::GalleryView* view = gallery->GetView();
    const Controls::GraphicsItem* shown = view && view->IsShowingFullSize() ? view->GetShownItem() : nullptr;
    return shown ? shown->GetId() : -1;
}

QList<QHash<QString, QString>> MVC_View::ReadShownProperties(Model::DatabaseModel& database)
{
    const int picture = ShownPictureId();
    if (picture < 0)
        return ReadRootProperties(database);
    try {
        return database.GetProperties(picture);
    } catch (const Model::Utils::CaseCorruptedException&) {
        Tracer::PrintError("<MVC_View::slotViewProperties> The picture's properties cannot be deciphered.");
        slotShowMessage(tr("Model.Error.TitleCaseCorrupted"), tr("Model.Error.CaseCorrupted"), MessageIcon::Information);
    } catch (const std::exception& error) {
        Tracer::PrintError("<MVC_View::slotViewProperties> %s", error.what());
    }
    return {};
}

void MVC_View::RefreshShownProperties()
{
    if (form_->widgetPropertiesView->isVisible() && form_->tabWidgetPanel->currentWidget() == form_->tabProperties)
        emit signalOnShowProperties();
}

void MVC_View::FillPropertiesTable(const QList<QHash<QString, QString>>& properties)
{
    QTableWidget* table = form_->tableWidgetPropertiesView;
    table->setRowCount(properties.size());
    for (int row = 0; row < properties.size(); ++row) {
        const QHash<QString, QString>& property = properties.at(row);
        for (auto pair = property.cbegin(); pair != property.cend(); ++pair) {
            table->setItem(row, 0, new QTableWidgetItem(pair.key()));
            table->setItem(row, 1, new QTableWidgetItem(pair.value()));
        }
    }
}

void MVC_View::slotViewProperties(Model::DatabaseModel* database)
{
    if (!database)
        return;
    form_->tableWidgetPropertiesView->clearContents();
    FillPropertiesTable(ReadShownProperties(*database));
    // From another tab this re-enters through the Properties tab's pick once; that nested call finds the tab current.
    form_->tabWidgetPanel->setCurrentWidget(form_->tabProperties);
    SetPropertiesPanelVisible(true);
    slotBackToCase();
}

void MVC_View::slotPropertiesLoaded(const QList<QHash<QString, QString>>& properties)
{
    form_->tableWidgetPropertiesView->clearContents();
    FillPropertiesTable(properties);
}

void MVC_View::slotOnTabWidgetClick(int index)
{
    if (index != PanelTab::Properties)
        return;
    // Hidden, the panel is read again and shown by the controller's answer; with no case open it stays hidden.
    SetPropertiesPanelVisible(false);
    emit signalOnShowHidePropertiesAndPanel();
}

void MVC_View::slotPropertiesViewVisibilityChanged(bool visible)
{
    SetPropertiesPanelVisible(visible);
}

void MVC_View::ShowPanelTab(QWidget* tab)
{
    form_->widgetPropertiesView->show();
    form_->tabWidgetPanel->setCurrentIndex(form_->tabWidgetPanel->indexOf(tab));
    slotBackToCase();
}

void MVC_View::slotViewBookmarks(Model::DatabaseModel*)
{
    ShowPanelTab(form_->tabBookmarks);
}

void MVC_View::slotViewAcquisitionDetails(Model::DatabaseModel*)
{
    ShowPanelTab(form_->tabAcquisitionDetails);
}

void MVC_View::slotViewSearchResult(Model::DatabaseModel*)
{
    ShowPanelTab(form_->tabSearch);
}

void MVC_View::InsertExtendedViewTab()
{
    if (form_->tabWidgetPanel->indexOf(form_->tabExtendedView) != -1)
        return;
    form_->tabWidgetPanel->insertTab(PanelTab::ExtendedView, form_->tabExtendedView,
        QIcon(QStringLiteral(":/VelmoraKR/Resources/Images/text_rich.png")), tr("VelmoraKR.tabExtendedView.Title"));
}

void MVC_View::slotViewExtendedView(Model::DatabaseModel*)
{
    InsertExtendedViewTab();
    ShowPanelTab(form_->tabExtendedView);
}

// The application sheet's text colour is light in the dark editions: on this white ground the text is dark.
QString MVC_View::ExtendedBrowserStyleSheet() const
{
    return QStringLiteral("QTextBrowser{background-color: rgb(255, 255, 255); color: rgb(0, 0, 0);}");
}

void MVC_View::slotExtendedViewDataChanged(const QByteArray& data, int)
{
    QTabWidget* tabs = form_->tabWidgetPanel;
    if (data.isEmpty()) {
        form_->textExtendedBrowser->clear();
        // A cell without text never closes the panel the examiner is reading: the tab in view stays with the word
        // that says what fills it; one out of view goes.
        const int position = tabs->indexOf(form_->tabExtendedView);
        if (position != -1 && tabs->currentIndex() != position)
            tabs->removeTab(position);
        return;
    }
    form_->textExtendedBrowser->setStyleSheet(ExtendedBrowserStyleSheet());
    InsertExtendedViewTab();
    // Device data, shown as it is: markup in it is neither rendered nor allowed to load a file.
    PlainTextWrap::SetPlainText(*form_->textExtendedBrowser, Model::DatabaseModel::TextUpToNul(data));
    tabs->setCurrentWidget(form_->tabExtendedView);
    form_->widgetPropertiesView->show();
}

void MVC_View::slotSelectionLeftCell()
{
    // The tab stays where it is; its browser says what would fill it.
    form_->textExtendedBrowser->clear();
    form_->textEditMainRecoveredDataViewer->clear();
    form_->widgetRecoveredDataViewer->hide();
}

void MVC_View::slotOnCaseIsEmpty()
{
    OnCaseIsEmpty();
}

} // namespace ModelViewController
