/*
 * Answers a close by ignoring the event, which leaves the dock open, and hiding the remembered
 * parent instead.
 */
#include "widgets/PropertiesDockWidget.h"

#include <QCloseEvent>

PropertiesDockWidget::PropertiesDockWidget(QWidget* parent, Qt::WindowFlags flags)
    : QDockWidget(parent, flags)
    , parentWidget_(parent)
{
}

void PropertiesDockWidget::closeEvent(QCloseEvent* event)
{
    event->ignore();
    if (parentWidget_)
        parentWidget_->hide();
}
