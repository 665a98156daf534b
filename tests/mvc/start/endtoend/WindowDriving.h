#pragma once

#include "tests/mvc/start/endtoend/WindowParts.h"

#include <QList>
#include <QMap>
#include <QPoint>
#include <QString>
#include <QStringList>

class QDialog;

namespace Controls {
class GalleryView;
}

namespace Marble {
class MarbleWidget;
}

// What the examiner does with the main window, as the end-to-end steps drive it: by the mouse where the window
// reads the mouse, by the menus' own actions where Qt would open a popup of its own. Each throws
// std::runtime_error when the part it needs is missing or cannot be used, which fails the step.

int CurrentPage(QWidget& window, const char* stack);
QString LabelText(QWidget& window, const char* label);
// A click on a visible, enabled push button.
void Click(QWidget& window, const char* button);
// A click on a widget's position, and a double click (which begins with a click).
void ClickAt(QWidget& widget, QPoint position);
void DoubleClickAt(QWidget& widget, QPoint position);
// A right click through the window, as the X server's right button reaches it: its press brings a context menu.
void RightClickAt(QWidget& window, QWidget& widget, QPoint position);
// Triggers the entry of a menu button's menu whose text holds the words (the editions word their entries
// differently).
void PickMenuEntry(QWidget& window, const char* button, const QString& words);

// The device list: the number of devices shown, and a click on one.
int DeviceCount(QWidget& window);
void PickDevice(QWidget& window, int index);

// The evidence tree: the content kinds of its buttons in their order, and a click on a kind's button.
QList<int> TreeKinds(QWidget& window);
void SelectCategory(QWidget& window, int kind);

// The grid tabs shown, by name, with their row counts.
QMap<QString, int> GridTabs(QWidget& window);

// A gallery (GraphicsViewWidgetClass, MultimediaViewWidgetClass, RecoveryDataViewWidgetClass), its item count and
// its items' captions in their order.
Controls::GalleryView& Gallery(QWidget& window, const char* name);
int GalleryCount(QWidget& window, const char* name);
QStringList GalleryCaptions(QWidget& window, const char* name);

// The map shown by the Tracking History page, once Marble has made it; null before.
Marble::MarbleWidget* ShownMap(QWidget& window);
// Whether Marble's placemark model (which holds many placemarks of its own) holds one of that name.
bool MapHasPlacemark(Marble::MarbleWidget& map, const QString& name);

// Answers a file dialog with a path, as the examiner types it into its name field.
int ChooseFile(QDialog& dialog, const QString& path);
