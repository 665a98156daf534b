#pragma once

#include <QColor>
#include <QRectF>
#include <QString>

class QPainter;

// The pictures drawn with QPainter, each into the given rectangle of a transparent image.
void DrawTransparentButton(QPainter& painter, const QRectF& area);
void DrawCheckBox(QPainter& painter, const QRectF& area, bool checked);
void DrawButtonFeature(QPainter& painter, const QRectF& area);
void DrawEditionIcon(QPainter& painter, const QRectF& area, const QString& productName);
void DrawSplash(QPainter& painter, const QRectF& area, const QString& productName);
// The welcome page's product picture: the edition's mark over its name, on a transparent ground.
void DrawProductLogo(QPainter& painter, const QRectF& area, const QString& productName, const QColor& text);
// The gallery's placeholders for a damaged file and for a file too large to read.
void DrawCorrupted(QPainter& painter, const QRectF& area);
void DrawLargeImage(QPainter& painter, const QRectF& area);

// A neutral device of the given kind with the given body colour, for the device list.
enum class DeviceKind { Smartphone, Keypad, SimCard };
void DrawDevice(QPainter& painter, const QRectF& area, DeviceKind kind, const QColor& body);
// The maker's mark on the about page: a neutral emblem with the maker's name.
void DrawMakerMark(QPainter& painter, const QRectF& area);
