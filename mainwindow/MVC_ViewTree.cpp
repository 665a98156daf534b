#include "mainwindow/MVC_View.h"

#include "controls/MainTreeWidget.h"
#include "mainwindow/ContentFeatures.h"
#include "mainwindow/FormPages.h"
#include "mvc/MVC_Constants.h"
#include "ui_VelmoraKR.h"
#include "widgets/CustomTableWidget.h"

#include <QItemSelectionModel>
#include <QLabel>
#include <QPixmap>
#include <QVBoxLayout>

namespace ModelViewController {

using namespace FormPages;

void MVC_View::slotContentFeatureFound(int type)
{
    MainTreeWidget* tree = form_->mainTree;
    const QPixmap button(QStringLiteral(":/VelmoraKR/Resources/Images/ButtonFeature.png"));
    const QString pictures = tree->GetItemStyle().pictureFolder;
    int last = -1;
    for (const ContentFeature& feature : ContentFeatures) {
        // A kind reported again keeps its one item.
        if (!(type & feature.bit) || tree->IndexOf(feature.bit) != -1)
            continue;
        last = tree->AddItem(feature.bit, button, QPixmap(pictures + QLatin1String(feature.icon)),
            MVC_Constants::Instance()->FeatureName(static_cast<uint32_t>(feature.bit)));
    }
    // Only the newest item of a report waits for its kind to come.
    if (last != -1)
        tree->StartWaitAnimation(last);
}

void MVC_View::slotContentFeatureSelected(int index)
{
    slotSelectionLeftCell();
    emit signalContentFeatureSelected(index);
    emit signalChangeFeatureSelected();
}

void MVC_View::slotGridModelsChanged(const QVector<GridModel>& grids)
{
    DeleteGridTabPages();
    slotSelectionLeftCell();
    form_->stackedWidgetData->setCurrentIndex(DataPage::RecoveryData);
    QTabWidget* tabs = form_->tabWidgetViewData;
    // The Recovered Data tab goes too; a recovered-data load puts it back after the grids.
    tabs->clear();
    if (grids.isEmpty()) {
        ShowEmptyDataPage(tr("DataPage.Label.CategoryEmpty"));
        return;
    }
    for (const GridModel& grid : grids) {
        auto* page = new QWidget();
        gridTabPages_.push_back(page);
        tabs->addTab(page, grid.name);
        auto* layout = new QVBoxLayout(page);
        if (grid.table) {
            if (gridTableSheet_)
                grid.table->setStyleSheet(*gridTableSheet_);
            layout->addWidget(grid.table.get());
            grid.table->show();
            // The model keeps its tables from one pick of the kind to the next: connected once.
            connect(grid.table->selectionModel(), &QItemSelectionModel::currentChanged, this, &MVC_View::slotSelectionLeftCell,
                Qt::UniqueConnection);
        }
    }
}

void MVC_View::ShowEmptyDataPage(const QString& why)
{
    emptyDataNote_->setText(why);
    form_->stackedWidgetData->setCurrentIndex(DataPage::Empty);
}

void MVC_View::slotCurrentGridChanged(int featureIndex, int gridIndex, int, int)
{
    // The model selects the cell in its own table.
    form_->mainTree->SelectItem(featureIndex);
    form_->stackedWidgetData->setCurrentIndex(DataPage::RecoveryData);
    QTabWidget* tabs = form_->tabWidgetViewData;
    if (gridIndex >= 0 && gridIndex < tabs->count())
        tabs->setCurrentIndex(gridIndex);
}

} // namespace ModelViewController
