/*
 * Fills the picture and multimedia galleries as thumbnails arrive, and keeps their labels and page
 * buttons in step. Loading runs as begin, changed once per item, then end: begin brings up the
 * page, changed adds a thumbnail and updates the label, and end replaces the text with the count
 * held by the view. Pictures also come in pages: a page request empties the gallery and locks both
 * buttons until slotGraphicViewPageLoaded sets them again.
 */
#include "mainwindow/MVC_View.h"

#include "controls/GalleryView.h"
#include "controls/GraphicsViewWidget.h"
#include "controls/MainTreeWidget.h"
#include "mainwindow/FormPages.h"
#include "mvc/MVC_Constants.h"
#include "ui_VelmoraKR.h"
#include "widgets/GoogleMapsView.h"

namespace ModelViewController {

using namespace FormPages;

namespace {

    // The multimedia kinds whose thumbnail the gallery shows as a picture.
    constexpr int MusicNodeType = 7;
    constexpr int VideoNodeType = 25;

} // namespace

// index counts from zero: with a count of 5, index 3 reads "(Item 4 of 5)" and index 4 reads "5
// Items". A null label is ignored.
void MVC_View::SetLoadingLabel(QLabel* label, int index, int count)
{
    if (!label)
        return;
    if (index + 1 == count)
        label->setText(QString::number(count) + QStringLiteral(" Items"));
    else
        label->setText(tr("Progress.Label.Loading") + QStringLiteral(" (Item %1 of %2)").arg(index + 1).arg(count));
}

// Counts what the view holds, not what was announced at the start. Without a view the label keeps
// its last text.
void MVC_View::ShowItemCount(GraphicsViewWidget* gallery, QLabel* label)
{
    if (const Controls::GalleryView* view = gallery->GetView())
        label->setText(QString::number(view->GetItemCount()) + QStringLiteral(" Items"));
}

// The data page is set last, so it is the one that stays, whatever page selecting the tree entry
// may have brought up.
void MVC_View::JumpToItem(GraphicsViewWidget* gallery, int dataPage, int featureIndex, int index)
{
    form_->mainTree->SelectItem(featureIndex);
    gallery->SelectItem(index);
    form_->stackedWidgetData->setCurrentIndex(dataPage);
}

void MVC_View::slotGraphicsModelsBeginChanging(int count)
{
    form_->stackedWidgetData->setCurrentIndex(DataPage::Gallery);
    if (count == 0)
        form_->labelLoadingImages->setText(tr("Progress.Label.NoItems"));
}

void MVC_View::slotGraphicsModelsChanged(int index, int count, int id, const QPixmap& pixmap, QString itemText, int nodeType)
{
    form_->GraphicsViewWidgetClass->AddItem(
        id, pixmap, itemText, nodeType, true, thumbnailBackgroundColor_, thumbnailCaptionColor_);
    // Integer division turns the zero-based index into a page number from one: at 50 pictures per
    // page, index 49 is on page 1 and index 50 on page 2. picturesPerPage must not be zero.
    const int page = index / MVC_Constants::Instance()->picturesPerPage + 1;
    form_->labelLoadingImages->setText(tr("Progress.Label.Page") + QStringLiteral(" %1: ").arg(page)
        + tr("Progress.Label.LoadingItem") + QStringLiteral(" %1 of %2").arg(index + 1).arg(count));
}

void MVC_View::slotGraphicViewPageLoaded(int index, int count)
{
    // The previous button needs a page before this one. At 50 per page and 120 pictures, index 50
    // disables it, and 100 and 120 enable it. With 30 pictures index is 30, not 50, so the test on
    // count is what keeps it disabled.
    const int perPage = MVC_Constants::Instance()->picturesPerPage;
    // index is the number of the last picture loaded: a page ends at it.
    form_->pushButtonPrevPage->setEnabled(index != perPage && count >= perPage);
    form_->pushButtonNextPage->setEnabled(index != count);
    // Rounds up, because the last page may be short: at 50 per page, index 120 gives (120 + 49) /
    // 50 = 3, the first picture is 101, and the label ends in "101 - 120 of 120".
    const int page = (index + perPage - 1) / perPage;
    const int first = (page - 1) * perPage + 1;
    form_->labelLoadingImages->setText(tr("Progress.Label.Page") + QStringLiteral(" %1: ").arg(page) + tr("Progress.Label.Items")
        + QStringLiteral(" %1 - %2 of %3").arg(first).arg(index).arg(count));
}

// Both buttons stay disabled while the next page loads, so a second click cannot request another
// one in between.
void MVC_View::LeavePicturePage()
{
    form_->GraphicsViewWidgetClass->Clear();
    form_->pushButtonPrevPage->setEnabled(false);
    form_->pushButtonNextPage->setEnabled(false);
}

void MVC_View::slotGraphicsModelsLoadNextPage()
{
    // The gallery is emptied before the signal: pictures added during the emission would otherwise
    // be wiped.
    LeavePicturePage();
    emit signalGraphicViewLoadNextPage();
}

void MVC_View::slotGraphicsModelsLoadPrevPage()
{
    LeavePicturePage();
    emit signalGraphicViewLoadPrevPage();
}

void MVC_View::slotGraphicsModelsEndChanging()
{
    ShowItemCount(form_->GraphicsViewWidgetClass, form_->labelLoadingImages);
}

void MVC_View::slotMultimediaModelsBeginChanging(int count)
{
    form_->stackedWidgetData->setCurrentIndex(DataPage::Multimedia);
    form_->labelLoadingImagesMultimedia->setText(tr("Progress.Label.Loading") + QStringLiteral(" (Item  0  of %1)").arg(count));
}

void MVC_View::slotMultimediaModelsChanged(int index, int count, int id, const QPixmap& pixmap, QString itemText, int nodeType)
{
    // Music shows a fixed picture and its delivered pixmap is ignored; other kinds show the pixmap
    // they came with.
    const QPixmap thumbnail
        = nodeType == MusicNodeType ? QPixmap(QStringLiteral(":/VelmoraKR/Resources/Images/HP-iTunes-256x256.png")) : pixmap;
    const bool display = nodeType == MusicNodeType || nodeType == VideoNodeType;
    form_->MultimediaViewWidgetClass->AddItem(
        id, thumbnail, itemText, nodeType, display, thumbnailBackgroundColor_, thumbnailCaptionColor_);
    SetLoadingLabel(form_->labelLoadingImagesMultimedia, index, count);
}

void MVC_View::slotMultimediaModelsEndChanging()
{
    ShowItemCount(form_->MultimediaViewWidgetClass, form_->labelLoadingImagesMultimedia);
}

void MVC_View::slotGoogleEarthDataModelsBeginChanging(int)
{
    form_->stackedWidgetData->setCurrentIndex(DataPage::GoogleEarth);
}

void MVC_View::slotLoadKML(QString kml)
{
    form_->widgetEarth->LoadKML(kml);
}

void MVC_View::slotCurrentGraphicsChanged(int featureIndex, int graphicIndex)
{
    JumpToItem(form_->GraphicsViewWidgetClass, DataPage::Gallery, featureIndex, graphicIndex);
}

void MVC_View::slotCurrentMultimediaChanged(int featureIndex, int graphicIndex)
{
    JumpToItem(form_->MultimediaViewWidgetClass, DataPage::Multimedia, featureIndex, graphicIndex);
}

void MVC_View::slotOpenFileWith(int id)
{
    emit signalOpenFileWith(id);
}

} // namespace ModelViewController
