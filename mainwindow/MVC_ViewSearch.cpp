/*
 * Drives the search panel from start to end: a typed text or a word list prepares the results tab,
 * a signal asks for the search, and hits and progress come back through slots. PrepareSearchTab
 * empties the previous hits and locks the input; EndSearch unlocks it after a finished or aborted
 * search, and slotStopSearch does so itself when the search is stopped from the panel.
 */
#include "mainwindow/MVC_View.h"

#include "mainwindow/SearchHitsFeed.h"
#include "mainwindow/VelmoraKR.h"
#include "platform/tracing/Tracing.h"
#include "widgets/ModalSeam.h"
#include "widgets/SearchDialogWidget.h"

#include <QMutexLocker>

namespace ModelViewController {

void MVC_View::slotStartSearchText()
{
    // Held until the slot returns, so it also covers any receiver connected directly to
    // signalStartSearch.
    const QMutexLocker locker(&startSearchMutex_);
    // Searched as typed: blanks may be part of what the examiner looks for.
    const QString text = form_->lineEditSearch->text();
    // Leaves before the tab is prepared, so an empty line keeps the previous hits on view.
    if (text.isEmpty())
        return;
    PrepareSearchTab();
    emit signalStartSearch(text);
}

void MVC_View::slotSearchWordListSelected()
{
    TRACE_METHOD("ModelViewController::MVC_View::slotSearchWordListSelected");
    SearchDialogWidget dialog(DialogStyleSheetPath(QStringLiteral("SearchDialogWidget.qss")), mainWindow_);
    if (RunModal(dialog) != QDialog::Accepted)
        return;
    PrepareSearchTab();
    emit signalStartSearchWordList(dialog.GetWordListPath());
}

// The search line and buttons are off before the search is asked for, so that no second start can come while the
// first one still holds the start lock.
void MVC_View::PrepareSearchTab()
{
    // The second argument of tr tells equal keys apart for the translator; it is not part of the
    // text shown.
    form_->labelSearchInProgress->setText(tr("Search.ProgressText", "Search"));
    searchHits_->Clear();
    form_->tabWidgetPanel->setCurrentWidget(form_->tabSearch);
    form_->widgetPropertiesView->show();
    form_->pushButtonAbortSearch->setEnabled(true);
    form_->pushButtonAbortSearch->show();
    form_->progressBarSearch->setValue(0);
    form_->progressBarSearch->show();
    SetSearchInputEnabled(false);
}

void MVC_View::SetSearchInputEnabled(bool enabled)
{
    form_->pushButtonSearch->setEnabled(enabled);
    form_->pushButtonSearchAdvanced->setEnabled(enabled);
    form_->lineEditSearch->setEnabled(enabled);
}

void MVC_View::HideSearchProgress()
{
    form_->pushButtonAbortSearch->setEnabled(false);
    form_->pushButtonAbortSearch->hide();
    form_->progressBarSearch->setValue(0);
    form_->progressBarSearch->hide();
}

void MVC_View::slotSearchItemFound(const Model::SearchResult& hit, int id)
{
    const QMutexLocker locker(&searchResultsMutex_);
    searchHits_->Add(hit, id);
}

void MVC_View::slotOnProgress(int progress)
{
    form_->progressBarSearch->setValue(progress);
}

// The panel is reset before the signal goes out, so if EndSearch runs in response, its closing
// text replaces the one set here.
void MVC_View::slotStopSearch()
{
    SetSearchInputEnabled(true);
    HideSearchProgress();
    form_->labelSearchInProgress->setText(tr("Search.Aborted.Text", "Search"));
    emit signalStopSearch();
}

void MVC_View::slotSearchFinished()
{
    EndSearch(tr("Search.Results.Text"));
}

void MVC_View::slotSearchAborted()
{
    EndSearch(tr("Search.Error.Text", "Search"));
}

void MVC_View::EndSearch(const QString& text)
{
    // Flushed before the rows are counted, so that hits still waiting in the feed are included:
    // with 12 rows the label ends in "12 items found."
    searchHits_->Flush();
    SetSearchInputEnabled(true);
    form_->labelSearchInProgress->setText(text + QLatin1Char(' ')
        + QString::number(form_->tableViewSearchResults->model()->rowCount()) + QStringLiteral(" items found."));
    HideSearchProgress();
}

void MVC_View::slotSearchResultDoubleClicked(const QModelIndex& hit)
{
    // A row without an id under IdRole would be sent as 0, which is what toInt gives for an empty
    // value.
    emit signalSearchResultCurrentIndexChanged(hit.data(SearchHitsModel::IdRole).toInt());
}

} // namespace ModelViewController
