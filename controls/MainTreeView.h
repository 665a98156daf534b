#pragma once

#include "controls/MainTreeItemStyle.h"

#include <QGraphicsView>
#include <QMutex>
#include <QPoint>
#include <QVector>

class MainTreeItem;
class QAction;
class QGraphicsScene;
class QMenu;

// One feature button of the tree, owned by the view.
struct MainTreeEntry {
    int row = 0;
    MainTreeItem* item = nullptr;
    int id = 0;
};

namespace Controls {

// The column of feature buttons on the case page, 30 pixels apart.
class MainTreeView : public QGraphicsView {
    Q_OBJECT

public:
    explicit MainTreeView(QWidget* parent);
    ~MainTreeView() override;

    // The new button's index, or -1 while Clear runs.
    int AddItem(int id, const QPixmap& buttonPicture, const QPixmap& featureIcon, const MainTreeItemStyle& style);
    void Clear();
    void StartWaitAnimation(int index);
    void StopWaitAnimation(int index);
    int IndexOf(int id) const;
    // Selects without telling anyone: the caller is the one navigating.
    void SelectItem(int index);
    void SetContextMenu(QMenu* menu);
    void EnableContextMenu();

    const QVector<MainTreeEntry*>& Entries() const { return entries; }
    MainTreeItem* SelectedItem() const { return selectedItem; }
    MainTreeItem* HoveredItem() const { return hoveredItem; }
    int ContextIndex() const { return contextIndex; }

signals:
    void signalContextMenuItemClicked(QAction* action, QString item);
    void signalItemSelected(int item);

public slots:
    void slotContextMenuShow(MainTreeItem* item, QPoint position);
    void slotItemSelected(MainTreeItem* item);
    void slotItemHowered(MainTreeItem* item);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void BuildCoordinates();
    void AssignRow(MainTreeEntry& entry) const;
    int LastIndexOf(const MainTreeItem* item) const;

    QMutex mutex;
    QGraphicsScene* viewScene;
    QVector<MainTreeEntry*> entries;
    MainTreeItem* selectedItem = nullptr;
    MainTreeItem* hoveredItem = nullptr;
    bool clearing = false;
    int contextIndex = 0;
    QVector<QVector<QPoint>> positions;
    int marginX = 5;
    int marginY = 5;
    // The scene's x of the widest caption's end at rest.
    int captionReach = 0;
    // The width of every button: the picture's, or more where the widest caption at rest needs it.
    int buttonWidth = 0;
    QMenu* contextMenu = nullptr;
};

} // namespace Controls
