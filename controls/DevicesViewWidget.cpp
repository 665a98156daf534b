/*
 * Puts off building the device view until the first device arrives, then passes calls on to it and
 * emits its selection signal again as its own. Before that, removing and clearing do nothing and
 * GetDevices returns an empty list.
 */
#include "controls/DevicesViewWidget.h"

#include "controls/DevicesView.h"
#include "widgets/PlastiqueStyle.h"

#include <QMutexLocker>
#include <QVBoxLayout>

DevicesViewWidget::DevicesViewWidget(QWidget* parent, Qt::WindowFlags flags)
    : QWidget(parent, flags)
{
    // Every rule names its property: Qt drops the whole of a sheet with one rule it cannot parse.
    setStyleSheet(styleSheet()
        + QStringLiteral("QScrollBar:horizontal { background: rgb(90, 90, 90); }"
                         " QScrollBar:vertical { background: rgb(90, 90, 90); }"));
    ApplyPlastiqueStyle(*this);
}

void DevicesViewWidget::SetColors(const DevicesViewColors& newColours)
{
    // Read when CreateView builds the view, so colours must be set before the first AddDevice; an
    // existing view is not told of a change.
    colours = newColours;
}

void DevicesViewWidget::AddDevice(const QPixmap& picture, QString caption, QVariant deviceInfo, int pluginId)
{
    // Held through CreateView and the forwarded call. The mutex is not recursive, so nothing
    // reached from here may call AddDevice again.
    QMutexLocker lock(&mutex);
    if (!created)
        CreateView();
    // -1 means the view is clearing; the device is dropped then.
    view->AddDevice(picture, std::move(caption), std::move(deviceInfo), pluginId);
}

void DevicesViewWidget::RemoveDevice(int index)
{
    if (view)
        view->RemoveDevice(index);
}

QVector<QVariant> DevicesViewWidget::GetDevices() const
{
    return view ? view->GetDevices() : QVector<QVariant>();
}

void DevicesViewWidget::Clear()
{
    if (view)
        view->Clear();
}

void DevicesViewWidget::slotItemSelected(QVariant deviceInfo)
{
    emit signalItemSelected(deviceInfo);
}

void DevicesViewWidget::CreateView()
{
    QLayout* existing = layout();
    // Qt refuses a second layout on a widget, so an existing one is reused.
    QLayout* target = existing ? existing : new QVBoxLayout;
    view = new Controls::DevicesView(colours, this);
    view->setStyleSheet(styleSheet());
    connect(view, &Controls::DevicesView::signalItemSelected, this, &DevicesViewWidget::slotItemSelected);
    target->addWidget(view);
    if (!existing)
        setLayout(target);
    created = true;
}
