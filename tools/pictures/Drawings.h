#pragma once

#include <QRectF>
#include <QString>

class QPainter;

// The pictures drawn with QPainter, each into the given rectangle of a transparent image.
void DrawTransparentButton(QPainter& painter, const QRectF& area);
void DrawCheckBox(QPainter& painter, const QRectF& area, bool checked);
void DrawButtonFeature(QPainter& painter, const QRectF& area);
void DrawEditionIcon(QPainter& painter, const QRectF& area, const QString& productName);
void DrawSplash(QPainter& painter, const QRectF& area, const QString& productName);
// The gallery's placeholders for a damaged file and for a file too large to read.
void DrawCorrupted(QPainter& painter, const QRectF& area);
void DrawLargeImage(QPainter& painter, const QRectF& area);
