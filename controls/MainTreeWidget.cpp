/*
 * Wraps the button view in a widget that creates it lazily and passes its two signals on as its
 * own. Calls that need a view make it first, while Clear and SelectItem do nothing until one
 * exists. The current style is kept here and handed to the view with each new button, so a style
 * must be set before the buttons it is meant for.
 */
#include "controls/MainTreeWidget.h"

#include "controls/MainTreeView.h"

#include <QAction>
#include <QCoreApplication>
#include <QEvent>
#include <QMutexLocker>
#include <QVBoxLayout>

MainTreeWidget::MainTreeWidget(QWidget* parent, Qt::WindowFlags flags)
    : QWidget(parent, flags)
{
    setObjectName(QStringLiteral("mainTree"));
}

void MainTreeWidget::SetItemStyle(const MainTreeItemStyle& newStyle)
{
    style = newStyle;
}

int MainTreeWidget::AddItem(int id, QPixmap buttonPicture, QPixmap featureIcon, QString caption)
{
    QMutexLocker lock(&mutex);
    if (!created)
        CreateView();
    // The caption goes into the kept style, so GetItemStyle returns the last one added along with
    // the rest.
    style.caption = std::move(caption);
    if (!view)
        return -1;
    const int narrowest = view->minimumWidth();
    const int index = view->AddItem(id, buttonPicture, featureIcon, style);
    // A wider caption widens the view; Qt tells only the window's layout of that. Whoever holds this widget to a
    // size measures it again on a layout request of its own.
    if (view->minimumWidth() != narrowest)
        QCoreApplication::postEvent(this, new QEvent(QEvent::LayoutRequest));
    return index;
}

void MainTreeWidget::Clear()
{
    if (view)
        view->Clear();
}

void MainTreeWidget::StartWaitAnimation(int index)
{
    if (!created)
        CreateView();
    // The -1 that AddItem gives while the view clears can be passed in here and is dropped.
    if (index >= 0)
        view->StartWaitAnimation(index);
}

void MainTreeWidget::StopWaitAnimation(int index)
{
    if (!created)
        CreateView();
    if (index >= 0)
        view->StopWaitAnimation(index);
}

int MainTreeWidget::IndexOf(int id)
{
    if (!created)
        CreateView();
    return view->IndexOf(id);
}

void MainTreeWidget::SelectItem(int index)
{
    if (view)
        view->SelectItem(index);
}

void MainTreeWidget::SetContextMenu(QMenu* menu)
{
    if (!created)
        CreateView();
    view->SetContextMenu(menu);
}

void MainTreeWidget::slotContextMenuItemClicked(QAction* action, QString item)
{
    emit signalContextMenuItemClicked(action, item);
}

void MainTreeWidget::slotItemSelected(int item)
{
    emit signalItemSelected(item);
}

void MainTreeWidget::CreateView()
{
    QLayout* existing = layout();
    // A layout already set on the widget is reused and the view appended to it; only a fresh one
    // has to be installed below.
    QLayout* target = existing ? existing : new QVBoxLayout;
    view = new Controls::MainTreeView(this);
    target->addWidget(view);
    if (!existing)
        setLayout(target);
    created = true;
    connect(view, &Controls::MainTreeView::signalContextMenuItemClicked, this, &MainTreeWidget::slotContextMenuItemClicked);
    connect(view, &Controls::MainTreeView::signalItemSelected, this, &MainTreeWidget::slotItemSelected);
}
