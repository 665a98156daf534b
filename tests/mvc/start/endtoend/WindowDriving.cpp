/*
 * Finds the main window's parts by object name, then either drives them with simulated input or
 * reads back what they show. The evidence tree and the device list are graphics views: a click on
 * an entry takes the centre of its scene rectangle, maps it to view coordinates and goes to the
 * viewport, which is where such a view receives the mouse. No function here has a wait of its own,
 * so a step must first let the program reach the state it wants to use.
 */
#include "tests/mvc/start/endtoend/WindowDriving.h"

#include "controls/DeviceItem.h"
#include "controls/DevicesView.h"
#include "controls/DevicesViewWidget.h"
#include "controls/GalleryView.h"
#include "controls/GraphicsItem.h"
#include "controls/GraphicsViewWidget.h"
#include "controls/MainTreeItem.h"
#include "controls/MainTreeView.h"
#include "controls/MainTreeWidget.h"
#include "widgets/CustomTableWidget.h"
#include "widgets/GoogleMapsView.h"

#include <gtest/gtest.h>

#include <marble/MarbleModel.h>
#include <marble/MarbleWidget.h>

#include <QAction>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTest>
#include <QWindow>

namespace {

// Throws instead of returning null, so callers can use the view without a check.
Controls::MainTreeView& Tree(QWidget& window)
{
    Controls::MainTreeView* view = FindPart<MainTreeWidget>(window, "mainTree").View();
    if (!view)
        throw std::runtime_error("the evidence tree has no view");
    return *view;
}

Controls::DevicesView& Devices(QWidget& window)
{
    Controls::DevicesView* view = FindPart<DevicesViewWidget>(window, "widgetConnectedDevices").View();
    if (!view)
        throw std::runtime_error("the device list has no view");
    return *view;
}

} // namespace

int CurrentPage(QWidget& window, const char* stack)
{
    return FindPart<QStackedWidget>(window, stack).currentIndex();
}

QString LabelText(QWidget& window, const char* label)
{
    return FindPart<QLabel>(window, label).text();
}

void Click(QWidget& window, const char* button)
{
    auto& part = FindPart<QPushButton>(window, button);
    // A disabled button ignores the mouse, and the step would run on as if the click had worked;
    // the throw stops it at the cause.
    if (!part.isVisible() || !part.isEnabled())
        throw std::runtime_error(std::string(button) + " cannot be clicked");
    QTest::mouseClick(&part, Qt::LeftButton);
}

void ClickAt(QWidget& widget, QPoint position)
{
    QTest::mouseClick(&widget, Qt::LeftButton, Qt::NoModifier, position);
}

void DoubleClickAt(QWidget& widget, QPoint position)
{
    QTest::mouseClick(&widget, Qt::LeftButton, Qt::NoModifier, position);
    QTest::mouseDClick(&widget, Qt::LeftButton, Qt::NoModifier, position);
}

void RightClickAt(QWidget& window, QWidget& widget, QPoint position)
{
    // Sent to the native window, not the widget, so Qt's own window handling picks the target and
    // makes the context menu event. The position is therefore mapped first: (5, 5) in a widget
    // lying at (100, 40) becomes (105, 45). The window must be a top-level one already shown, or
    // it has no handle.
    QTest::mouseClick(window.windowHandle(), Qt::RightButton, Qt::NoModifier, widget.mapTo(&window, position));
}

void PickMenuEntry(QWidget& window, const char* button, const QString& words)
{
    QMenu* menu = FindPart<QPushButton>(window, button).menu();
    // A button without a menu counts as one with no entries and ends in the same throw as words
    // that match nothing.
    const QList<QAction*> actions = menu ? menu->actions() : QList<QAction*>();
    for (QAction* action : actions) {
        // The first entry holding the words decides, even when it is disabled and a later one
        // would match too, so the words must be distinctive.
        if (action->text().contains(words)) {
            if (!action->isEnabled())
                throw std::runtime_error(action->text().toStdString() + " is disabled");
            action->trigger();
            return;
        }
    }
    throw std::runtime_error(std::string(button) + " has no entry with " + words.toStdString());
}

int DeviceCount(QWidget& window)
{
    return FindPart<DevicesViewWidget>(window, "widgetConnectedDevices").GetDevices().size();
}

void PickDevice(QWidget& window, int index)
{
    Controls::DevicesView& devices = Devices(window);
    // value() gives null for an index out of range, negative ones included, so the one check below
    // covers them all.
    Controls::DeviceItem* item = devices.Items().value(index);
    if (!item)
        throw std::runtime_error("the device list has no device " + std::to_string(index));
    ClickAt(*devices.viewport(), devices.mapFromScene(item->sceneBoundingRect().center()));
}

QList<int> TreeKinds(QWidget& window)
{
    QList<int> kinds;
    for (const MainTreeEntry* entry : Tree(window).Entries())
        kinds << entry->id;
    return kinds;
}

void SelectCategory(QWidget& window, int kind)
{
    Controls::MainTreeView& tree = Tree(window);
    for (const MainTreeEntry* entry : tree.Entries()) {
        if (entry->id == kind) {
            // The entry must be in view, since nothing scrolls to it before the click.
            ClickAt(*tree.viewport(), tree.mapFromScene(entry->item->sceneBoundingRect().center()));
            return;
        }
    }
    throw std::runtime_error("the evidence tree has no category " + std::to_string(kind));
}

QMap<QString, int> GridTabs(QWidget& window)
{
    auto& tabs = FindPart<QTabWidget>(window, "tabWidgetViewData");
    QMap<QString, int> grids;
    // Tabs without a CustomTableWidget are passed over, so a missing name can mean a tab of
    // another kind. Of two tabs with the same text the later one's row count stays.
    for (int index = 0; index < tabs.count(); ++index)
        if (auto* table = tabs.widget(index)->findChild<CustomTableWidget*>())
            grids.insert(tabs.tabText(index), table->rowCount());
    return grids;
}

Controls::GalleryView& Gallery(QWidget& window, const char* name)
{
    Controls::GalleryView* view = FindPart<GraphicsViewWidget>(window, name).GetView();
    if (!view)
        throw std::runtime_error(std::string(name) + " has no view");
    return *view;
}

int GalleryCount(QWidget& window, const char* name)
{
    const Controls::GalleryView* view = FindPart<GraphicsViewWidget>(window, name).GetView();
    // Unlike Gallery, a view not there yet counts as zero items, which lets a caller ask
    // repeatedly until the gallery fills.
    return view ? view->GetItemCount() : 0;
}

QStringList GalleryCaptions(QWidget& window, const char* name)
{
    QStringList captions;
    // Without a view the list stays empty, in line with GalleryCount.
    if (const Controls::GalleryView* view = FindPart<GraphicsViewWidget>(window, name).GetView())
        for (int index = 0; index < view->GetItemCount(); ++index)
            captions << view->GetItem(index)->GetCaption();
    return captions;
}

Marble::MarbleWidget* ShownMap(QWidget& window)
{
    return FindPart<GoogleMapsView>(window, "widgetEarth").findChild<Marble::MarbleWidget*>();
}

bool MapHasPlacemark(Marble::MarbleWidget& map, const QString& name)
{
    const QAbstractItemModel* placemarks = map.model()->placemarkModel();
    // Searches the display text from the first row down and stops at one hit. MatchExactly
    // replaces Qt's default of matching beginnings, so "Lake" does not find "Lake Town".
    return !placemarks->match(placemarks->index(0, 0), Qt::DisplayRole, name, 1, Qt::MatchExactly).isEmpty();
}

int ChooseFile(QDialog& dialog, const QString& path)
{
    auto* files = qobject_cast<QFileDialog*>(&dialog);
    if (!files) {
        // Records the failure without throwing, and the code that opened the dialog sees an
        // ordinary cancel.
        ADD_FAILURE() << "a file dialog was expected, not " << dialog.metaObject()->className();
        return QDialog::Rejected;
    }
    files->selectFile(path);
    // Sets the full path over whatever selectFile left in the name field. The field is looked up
    // by the object name it has in Qt's own file dialog, so a native dialog would not do.
    FindPart<QLineEdit>(*files, "fileNameEdit").setText(path);
    return QDialog::Accepted;
}
