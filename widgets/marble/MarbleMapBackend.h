#pragma once

#include "widgets/MapBackend.h"

#include <QObject>
#include <QPointer>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QVector>

#include <memory>

class QTemporaryDir;

namespace Marble {
class GeoDataLatLonBox;
class MarbleWidget;
}

// Sets the process's map backend factory to Marble's (see SetMapBackendFactory) and, in a root process, lets the
// web engine that Marble brings start without its sandbox; called by the program before the application object.
void InstallMarbleMapBackend();

// A Marble map on the offline plain theme inside the view. Each document is cleaned of every outside reference,
// written to a file of a private folder and shown alone, the map centred on it. Clicking a placemark opens no
// popup, so that no text of the evidence is ever rendered as a web page.
class MarbleMapBackend : public QObject, public MapBackend {
    Q_OBJECT

public:
    MarbleMapBackend();
    ~MarbleMapBackend() override;

    bool IsInstalled() override;
    bool IsRunningElsewhere() override;
    bool Create() override;
    QWidget* Widget() override;
    bool IsReady() override;
    bool LoadKml(const QString& kml) override;
    void Resize(int width, int height) override;
    void Close() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Keeps the map's navigation controls and compass apart at every size of the map.
    void ArrangeControls();
    void CentreOnDocument(const QString& key);
    // Where the map's shown controls stand on it.
    QVector<QRectF> ControlPlaces() const;
    // Where the box stands on the map as it is shown now.
    QRectF ShownPlace(const Marble::GeoDataLatLonBox& box) const;
    // Shows the box whole in the part of the map that its controls leave free, with room around it for the labels
    // of its placemarks: as wide as the widest of them to its right, a line high above and below.
    void Frame(const Marble::GeoDataLatLonBox& box, const QSizeF& labelRoom);
    QString WriteDocument(const QString& kml);

    QPointer<Marble::MarbleWidget> map_;
    std::unique_ptr<QTemporaryDir> documentFolder_;
    QString shownDocument_;
    int writtenDocuments_ = 0;
};
