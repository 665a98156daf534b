/*
 * Wraps a gallery view that is created on demand and stands between it and the form. AddItem and
 * SetImageHolder create the gallery if needed, while Clear and SelectItem do nothing until it
 * exists. The gallery's signals arrive at this widget's slots, which emit them again under the
 * widget's own signals, so users connect only to the widget. The request to go back to the
 * thumbnails travels the other way, from the widget's slot to the gallery.
 */
#include "controls/GraphicsViewWidget.h"

#include "controls/GalleryView.h"

#include <QMutexLocker>
#include <QVBoxLayout>

GraphicsViewWidget::GraphicsViewWidget(QWidget* parent, Qt::WindowFlags flags)
    : QWidget(parent, flags)
{
}

GraphicsViewWidget::~GraphicsViewWidget()
{
    // Deleting the child here also takes it off the parent's child list, so QWidget's destructor
    // won't delete it again. Before first use the pointer is null and this does nothing.
    delete view_;
}

void GraphicsViewWidget::CreateView()
{
    QLayout* layout = this->layout();
    const bool newLayout = !layout;
    // A layout already on the widget is reused, and only a new one is installed below.
    if (newLayout)
        layout = new QVBoxLayout;
    view_ = new Controls::GalleryView(this);
    layout->addWidget(view_);
    connect(view_, &Controls::GalleryView::signalAddToBookmarks, this, &GraphicsViewWidget::slotAddToBookmarks);
    connect(view_, &Controls::GalleryView::signalExportItem, this, &GraphicsViewWidget::slotExportItem);
    connect(view_, &Controls::GalleryView::signalExportAll, this, &GraphicsViewWidget::slotExportAll);
    connect(view_, &Controls::GalleryView::signalOpenFileWith, this, &GraphicsViewWidget::slotOpenFileWith);
    connect(view_, &Controls::GalleryView::signalOpenFileWithRecoveryDataViewer, this,
        &GraphicsViewWidget::slotOpenFileWithRecoveryDataViewer);
    connect(view_, &Controls::GalleryView::signalChangeToolbarButton, this, &GraphicsViewWidget::slotChangeToolbarButton);
    // Runs opposite to the connections above: this widget emits and the gallery receives.
    connect(this, &GraphicsViewWidget::signalBackToThumbNails, view_, &Controls::GalleryView::slotBackToThumbNails);
    if (newLayout)
        setLayout(layout);
    created_ = true;
}

void GraphicsViewWidget::AddItem(int id, const QPixmap& thumbnail, const QString& caption, int nodeType, bool clickable,
    const QColor& background, const QColor& captionColour)
{
    // Held across both creation and adding, so concurrent AddItem calls can't each create a
    // gallery.
    QMutexLocker locker(&mutex_);
    if (!created_)
        CreateView();
    view_->AddItem(id, thumbnail, caption, nodeType, clickable, background, captionColour);
}

void GraphicsViewWidget::Clear()
{
    if (view_)
        view_->Clear();
}

void GraphicsViewWidget::SelectItem(int index)
{
    if (view_)
        view_->SelectItem(index);
}

void GraphicsViewWidget::SetImageHolder(Controls::ImageHolder* holder)
{
    if (!created_)
        CreateView();
    view_->SetImageHolder(holder);
}

void GraphicsViewWidget::slotExportItem(int id)
{
    emit signalExportItem(id);
}

void GraphicsViewWidget::slotAddToBookmarks(int id)
{
    emit signalAddToBookmarks(id);
}

void GraphicsViewWidget::slotExportAll()
{
    emit signalExportAll();
}

void GraphicsViewWidget::slotOpenFileWith(int id)
{
    emit signalOpenFileWith(id);
}

void GraphicsViewWidget::slotOpenFileWithRecoveryDataViewer(int id)
{
    emit signalOpenFileWithRecoveryDataViewer(id);
}

void GraphicsViewWidget::slotChangeToolbarButton(bool hide)
{
    emit signalChangeToolbarButton(hide);
}

void GraphicsViewWidget::slotBackToThumbNails()
{
    emit signalBackToThumbNails();
}
