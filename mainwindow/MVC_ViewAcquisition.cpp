/*
 * Takes the window through one acquisition run. PrepareAcquisitionView clears the texts, tables,
 * tree and device picture of the last run, the feature and progress slots then fill the panel as
 * reports come in, and slotAcquisitionFinished writes the result and brings the main toolbar back.
 * The live status list and the details feature list are filled side by side, so a feature has the
 * same row number in both. Features must therefore be announced before their results are reported
 * by index.
 */
#include "mainwindow/MVC_View.h"

#include "controls/MainTreeWidget.h"
#include "mainwindow/ContentFeatures.h"
#include "mainwindow/FormTables.h"
#include "pluginmanager/contract/Status.h"
#include "ui_VelmoraKR.h"

#include <QTableWidget>
#include <QTimer>

namespace ModelViewController {

namespace {

    // These are positions in the form's stackedMainPage and stackedToolBar, so reordering the
    // pages there means changing them here.
    constexpr int ViewDataPage = 3;
    constexpr int EmptyToolBarPage = 0;
    constexpr int MainToolBarPage = 2;
} // namespace

// Shown literally, blanks and line breaks kept: Qt's rich text has no <xmp>, so the text is escaped instead.
QString MVC_View::MakeProgressHtml(const QString& text)
{
    return QStringLiteral("<html><body><div align=\"center\" style=\"white-space: pre-wrap;\">") + text.toHtmlEscaped()
        + QStringLiteral("</div></body></html>");
}

QString MVC_View::StatusPicture(const char* name) const
{
    return form_->mainTree->GetItemStyle().pictureFolder + QLatin1String(name);
}

void MVC_View::slotAcquisitionDataStarted()
{
    PrepareAcquisitionView();
}

void MVC_View::PrepareAcquisitionView()
{
    // Without the closable flag the panel has no close button during a run;
    // slotAcquisitionFinished gives the flag back.
    form_->dockWidgetAcquisition->setFeatures(QDockWidget::DockWidgetMovable);
    form_->widgetAcquisition->show();
    form_->pushButtonCloseAcqusitionWidget->hide();
    form_->pushButtonAbortAcquisition->show();
    form_->progressBar_Total->show();
    form_->progressBar->show();
    form_->label_Acquisition_ProgressText->setPlainText(QString());
    for (QLabel* label :
        { form_->label_Acquisition_TopicText, form_->label_Acquisition_Details, form_->labelAcquiredDetailsDurationData,
            form_->labelAcquiredDetailsActionData, form_->labelAcquiredDetailsResultData, form_->labelAcquiredDetailsAdviceData })
        label->setText(QString());
    form_->pushButtonAbortAcquisition->setEnabled(true);
    form_->stackedMainPage->setCurrentIndex(ViewDataPage);
    form_->stackedToolBar->setCurrentIndex(EmptyToolBarPage);
    RemoveAllRows(form_->tableWidgetStatuses);
    RemoveAllRows(form_->tableAcquiredDetailsFeaturesTable);
    totalSizeTimer_->start();
    form_->labelElapsedTime->setText(QStringLiteral("00:00:00"));
    form_->mainTree->Clear();
    form_->labelDeviceImage->setPixmap(QPixmap());
    form_->labelDeviceModel->setText(QString());
    form_->widgetPropertiesView->hide();
    form_->pushButtonViewProperties->setEnabled(false);
    // The total bar stays hidden until slotOnTotalProgress brings a value of zero or more.
    form_->progressBar_Total->hide();
    form_->lineEditSearch->setEnabled(false);
    DisableActions();
}

void MVC_View::slotStartingAcquisitionFailed()
{
    DisableActions();
}

// Appends the feature to both tables without an icon, which slotNewFeatureAcquired or
// slotFeatureFailed sets later. The first feature after PrepareAcquisitionView gets row 0, the
// second row 1, and the later reports must use these numbers as their index.
void MVC_View::slotFeatureFound(QString featureName)
{
    const int row = form_->tableWidgetStatuses->rowCount();
    for (QTableWidget* table : { form_->tableWidgetStatuses, form_->tableAcquiredDetailsFeaturesTable }) {
        table->insertRow(row);
        table->setItem(row, 0, new QTableWidgetItem(QLatin1Char(' ') + featureName));
    }
}

void MVC_View::slotNewFeatureAcquired(int index)
{
    for (QTableWidget* table : { form_->tableWidgetStatuses, form_->tableAcquiredDetailsFeaturesTable })
        SetStatusIcon(table, index, StatusPicture(FeatureAcquiredIcon));
}

void MVC_View::slotFeatureFailed(int index)
{
    for (QTableWidget* table : { form_->tableWidgetStatuses, form_->tableAcquiredDetailsFeaturesTable })
        SetStatusIcon(table, index, StatusPicture(FeatureFailedIcon));
}

// A null text leaves its label alone, while an empty but non-null one is still written. A report
// can thus move just the bar by passing three null texts.
void MVC_View::slotOnProgress(int progress, QString progressText, QString topicText, QString detailsText)
{
    form_->progressBar->setValue(progress);
    // A progress of -1 gives the range 0 to 0, which Qt draws as a busy bar; 40 gives 0 to 100 and
    // a bar at 40.
    form_->progressBar->setRange(0, progress == -1 ? 0 : 100);
    if (!progressText.isNull())
        form_->label_Acquisition_ProgressText->setHtml(MakeProgressHtml(ConstantText(progressText)));
    if (!topicText.isNull()) {
        const QString topic = ConstantText(topicText);
        form_->label_Acquisition_TopicText->setText(topic);
        form_->label_Acquisition_ProgressText->setToolTip(topic);
    }
    if (!detailsText.isNull()) {
        const QString details = ConstantText(detailsText);
        form_->label_Acquisition_Details->setText(details);
        // Topic and details share this tooltip, and the details are set last, so they win when a
        // report brings both.
        form_->label_Acquisition_ProgressText->setToolTip(details);
    }
}

void MVC_View::slotOnTotalProgress(int progress)
{
    form_->progressBar_Total->setVisible(progress >= 0);
    form_->progressBar_Total->setValue(progress);
}

void MVC_View::slotUpdateElapsedTimeAcquisition(const QTime& time)
{
    form_->labelElapsedTime->setText(time.toString(QStringLiteral("hh:mm:ss")));
}

void MVC_View::slotEnableCancel(bool value)
{
    form_->pushButtonAbortAcquisition->setEnabled(value);
}

void MVC_View::slotContentFeatureAcquired(int contentBits)
{
    // One report may name several kinds; their animations stop in the tree's order.
    for (const ContentFeature& feature : ContentFeatures) {
        if (contentBits & feature.bit)
            StopWaitAnimation(feature.bit);
    }
}

void MVC_View::slotContentFeatureLoaded(int contentBit)
{
    StopWaitAnimation(contentBit);
}

void MVC_View::StopWaitAnimation(int contentBit)
{
    const int index = form_->mainTree->IndexOf(contentBit);
    // An index of -1 means that the tree has no entry for the bit, and nothing is stopped.
    if (index != -1)
        form_->mainTree->StopWaitAnimation(index);
}

// The button is disabled before the signal leaves, so that a second click does not send another
// request. slotAcqusitionEndAbort enables it again if the run was not aborted.
void MVC_View::slotAbortAcqusitionProcess()
{
    form_->pushButtonAbortAcquisition->setEnabled(false);
    emit signalAcqusitionBeginAbort();
}

void MVC_View::slotAcqusitionEndAbort(bool aborted)
{
    form_->pushButtonAbortAcquisition->setEnabled(!aborted);
}

// Puts the panel back into its idle state, then picks the texts from two separate results: the
// status of the run and the seal, where an empty sealFailure means that the seal succeeded. The
// short success text needs both to be good; otherwise action, result and advice are shown.
void MVC_View::slotAcquisitionFinished(const AcquisitionOutcome& outcome)
{
    form_->dockWidgetAcquisition->setFeatures(QDockWidget::DockWidgetClosable | QDockWidget::DockWidgetMovable);
    form_->pushButtonCloseAcqusitionWidget->show();
    form_->pushButtonAbortAcquisition->hide();
    form_->progressBar_Total->hide();
    form_->progressBar->hide();
    form_->lineEditSearch->setEnabled(true);
    form_->pushButtonSearch->setEnabled(true);
    form_->pushButtonSearchAdvanced->setEnabled(true);
    const bool sealed = outcome.sealFailure.isEmpty();
    if (outcome.status.code == PluginManager::StatusCode::Successful && sealed) {
        const QString completed = tr("Acquisition.Completed.Successful");
        form_->label_Acquisition_TopicText->setText(QString());
        form_->label_Acquisition_Details->setText(completed);
        form_->label_Acquisition_ProgressText->setPlainText(QString());
        form_->labelAcquiredDetailsActionData->setText(QString());
        form_->labelAcquiredDetailsResultData->setText(completed);
        form_->labelAcquiredDetailsAdviceData->setText(QString());
    } else {
        QString actionText = ConstantText(outcome.action);
        QString resultText = ConstantText(outcome.result);
        QString adviceText = ConstantText(outcome.advice);
        if (!sealed) {
            // The seal's failure takes the place of a success, and follows the texts of a run that failed.
            const QString sealResult = tr("Acquisition.SealFailed.Result") + QLatin1Char(' ') + outcome.sealFailure;
            const QString sealAdvice = tr("Acquisition.SealFailed.Advice");
            if (outcome.status.code == PluginManager::StatusCode::Successful) {
                actionText = tr("Acquisition.SealFailed.Action");
                resultText = sealResult;
                adviceText = sealAdvice;
            } else {
                // If the run's result is "Cable lost" and the seal failure is "disk full", the
                // text reads "Cable lost", the translated seal message and "disk full", with
                // blanks between them.
                resultText += QLatin1Char(' ') + sealResult;
                adviceText += QLatin1Char(' ') + sealAdvice;
            }
        }
        // The prefixes go into the panel alone; the details labels below get the bare texts.
        form_->label_Acquisition_TopicText->setText(QStringLiteral("Action: ") + actionText);
        form_->label_Acquisition_Details->setText(QStringLiteral("Result: ") + resultText);
        form_->label_Acquisition_ProgressText->setHtml(MakeProgressHtml(QStringLiteral("Advice: ") + adviceText));
        form_->labelAcquiredDetailsActionData->setText(actionText);
        form_->labelAcquiredDetailsResultData->setText(resultText);
        form_->labelAcquiredDetailsAdviceData->setText(adviceText);
    }
    form_->stackedToolBar->setCurrentIndex(MainToolBarPage);
    totalSizeTimer_->stop();
    form_->labelAcquiredDetailsDurationData->setText(outcome.elapsedTime);
    // Sent last because directly connected slots run during the emission and should find the
    // toolbar, labels and timer in their final state.
    emit signalEnableActions(CaseWithNewData);
}

} // namespace ModelViewController
