/*
 * Fills the acquisition details labels and the feature table from a loaded result, replacing what
 * a live run wrote there.
 */
#include "mainwindow/MVC_View.h"

#include "mainwindow/FormTables.h"
#include "ui_VelmoraKR.h"

namespace ModelViewController {

namespace {

    constexpr int FeatureColumns = 3;

} // namespace

// The labels show the texts as they are: the widget setup made them plain text.
void MVC_View::slotAcquisitionDetailsLoaded(const Model::AcquisitionResult& result)
{
    form_->labelAcquiredDetailsDurationData->setText(result.duration);
    form_->labelAcquiredDetailsActionData->setText(result.action);
    form_->labelAcquiredDetailsResultData->setText(result.result);
    form_->labelAcquiredDetailsAdviceData->setText(result.advice);
    QTableWidget* table = form_->tableAcquiredDetailsFeaturesTable;
    // Clearing drops items and headers but keeps the table's size, so both counts are set anew; a
    // result without features leaves no rows.
    table->clear();
    table->setRowCount(result.features.size());
    table->setColumnCount(FeatureColumns);
    for (int row = 0; row < result.features.size(); ++row) {
        const Model::AcquiredFeature& feature = result.features[row];
        table->setItem(row, 0, new QTableWidgetItem(feature.name));
        // Code 1 gets the acquired icon and code 0 the failed one; a row with another code gets no
        // icon here.
        if (feature.statusCode == 1)
            SetStatusIcon(table, row, StatusPicture(FeatureAcquiredIcon));
        else if (feature.statusCode == 0)
            SetStatusIcon(table, row, StatusPicture(FeatureFailedIcon));
    }
}

} // namespace ModelViewController
