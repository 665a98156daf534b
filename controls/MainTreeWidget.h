#pragma once

#include "controls/MainTreeItemStyle.h"

#include <QMutex>
#include <QPixmap>
#include <QWidget>

class QAction;
class QMenu;

namespace Controls {
class MainTreeView;
}

// The main window form's holder of the evidence tree: makes the view on first use and forwards its signals.
class MainTreeWidget : public QWidget {
    Q_OBJECT

public:
    explicit MainTreeWidget(QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());

    void SetItemStyle(const MainTreeItemStyle& style);
    MainTreeItemStyle GetItemStyle() const { return style; }
    // The new button's index, or -1 while the view clears.
    int AddItem(int id, QPixmap buttonPicture, QPixmap featureIcon, QString caption);
    void Clear();
    void StartWaitAnimation(int index);
    void StopWaitAnimation(int index);
    int IndexOf(int id);
    void SelectItem(int index);
    void SetContextMenu(QMenu* menu);

    Controls::MainTreeView* View() const { return view; }

signals:
    void signalItemSelected(int item);
    void signalContextMenuItemClicked(QAction* action, QString item);

public slots:
    void slotContextMenuItemClicked(QAction* action, QString item);
    void slotItemSelected(int item);

private:
    void CreateView();

    QMutex mutex;
    Controls::MainTreeView* view = nullptr;
    MainTreeItemStyle style;
    bool created = false;
};
