#include "mainwindow/MVC_View.h"

#include "controls/GraphicsViewWidget.h"
#include "ui_VelmoraKR.h"

namespace ModelViewController {

// The form's widgets to the view's slots and to each other, in one fixed order that the slots rely on.
void MVC_View::ConnectSignals()
{
    GraphicsViewWidget* gallery = form_->GraphicsViewWidgetClass;
    connect(form_->pushButtonBackToThumbnails, &QPushButton::clicked, gallery, &GraphicsViewWidget::slotBackToThumbNails);
    connect(this, &MVC_View::signalChangeFeatureSelected, gallery, &GraphicsViewWidget::slotBackToThumbNails);
    connect(form_->pushButtonCloseAcqusitionWidget, &QPushButton::clicked, form_->widgetAcquisition, &QWidget::hide);
}

} // namespace ModelViewController
