#include "widgets/marble/MarbleMapBackend.h"

#include "platform/io/UserFolders.h"
#include "platform/tracing/Tracer.h"
#include "widgets/KmlCleaning.h"
#include "widgets/marble/MapFreeArea.h"

#include <marble/AbstractFloatItem.h>
#include <marble/FileManager.h>
#include <marble/GeoDataDocument.h>
#include <marble/GeoDataLatLonAltBox.h>
#include <marble/GeoDataPlacemark.h>
#include <marble/GeoDataPoint.h>
#include <marble/MarbleDirs.h>
#include <marble/MarbleModel.h>
#include <marble/MarbleWidget.h>
#include <marble/MarbleWidgetInputHandler.h>
#include <marble/ParseRunnerPlugin.h>
#include <marble/PluginManager.h>

#include <QDir>
#include <QDomDocument>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QPolygonF>
#include <QSaveFile>
#include <QTemporaryDir>

#include <algorithm>

#include <unistd.h>

namespace {

// Drawn from the map data installed with Marble; it needs no download.
const QString OfflineTheme = QStringLiteral("earth/plain/plain.dgml");
// The same theme over the same data with a deeper zoom limit, written beside the user's own Marble themes: the
// installed one stops at about 175 m a pixel, where a track's placemarks a few kilometres apart run together.
const QString DeepZoomThemeName = QStringLiteral("velmorakr-plain");
const QString DeepZoomTheme
    = QStringLiteral("earth/") + DeepZoomThemeName + QLatin1Char('/') + DeepZoomThemeName + QStringLiteral(".dgml");
// Marble's zoom z draws the Earth with a radius of e^(z / 200) pixels: 3000 is about 2 m a pixel, so that
// placemarks 50 m apart stand 25 pixels apart. The background's coastlines stay as coarse as the data.
const int DeepZoomMaximum = 3000;
// The area shown around a document that holds a single point.
const qreal PointMarginDegrees = 0.5;
// The map's own controls and the gap they keep to the map's edges and to each other.
const QString NavigationControls = QStringLiteral("navigation");
const QString Compass = QStringLiteral("compass");
const qreal ControlGap = 10;

// The bold face of the map's font, in which Marble writes a placemark's label.
QFont LabelFont(const QFont& font)
{
    QFont bold(font);
    bold.setBold(true);
    return bold;
}

// The widest name of the container's point placemarks: its label stands to the right of the placemark.
qreal WidestPointLabel(const Marble::GeoDataContainer& container, const QFont& font)
{
    const QFontMetricsF metrics(LabelFont(font));
    qreal widest = 0;
    for (const Marble::GeoDataFeature* feature : container.featureList()) {
        if (const auto* inner = dynamic_cast<const Marble::GeoDataContainer*>(feature)) {
            widest = std::max(widest, WidestPointLabel(*inner, font));
            continue;
        }
        const auto* placemark = dynamic_cast<const Marble::GeoDataPlacemark*>(feature);
        if (placemark && dynamic_cast<const Marble::GeoDataPoint*>(placemark->geometry()))
            widest = std::max(widest, metrics.horizontalAdvance(placemark->name()));
    }
    return widest;
}

bool HasKmlReader()
{
    const Marble::PluginManager plugins;
    for (const Marble::ParseRunnerPlugin* plugin : plugins.parsingRunnerPlugins()) {
        if (plugin->fileExtensions().contains(QStringLiteral("kml"), Qt::CaseInsensitive))
            return true;
    }
    return false;
}

// Marble's widget brings Qt WebEngine, whose browser ends the whole process when it runs as root with its
// sandbox on; and the program runs as root, which the SIM reader needs. The sandbox cannot work for root in any
// case, and the map never hands the engine a page of the evidence (no popups, documents cleaned of outside
// references), so a root process runs it without. Read when the engine first starts.
void RunWebEngineWithoutSandboxAsRoot()
{
    if (geteuid() == 0 || getuid() == 0)
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
}

// The installed plain theme with its name and zoom limit changed; the empty text when it cannot be read.
QByteArray DeepZoomThemeText()
{
    QFile installed(Marble::MarbleDirs::path(QStringLiteral("maps/") + OfflineTheme));
    QDomDocument theme;
    if (!installed.open(QIODevice::ReadOnly) || !theme.setContent(&installed))
        return {};
    const QDomElement head
        = theme.documentElement().firstChildElement(QStringLiteral("document")).firstChildElement(QStringLiteral("head"));
    QDomElement name = head.firstChildElement(QStringLiteral("theme"));
    QDomElement maximum = head.firstChildElement(QStringLiteral("zoom")).firstChildElement(QStringLiteral("maximum"));
    if (name.isNull() || maximum.isNull())
        return {};
    const auto setText = [&theme](QDomElement& element, const QString& text) {
        while (element.hasChildNodes())
            element.removeChild(element.firstChild());
        element.appendChild(theme.createTextNode(text));
    };
    setText(name, DeepZoomThemeName);
    setText(maximum, QString::number(DeepZoomMaximum));
    return theme.toByteArray();
}

// The theme id to show: the deep-zoom theme once it is in place, else the installed one.
QString InstallDeepZoomTheme()
{
    const QByteArray text = DeepZoomThemeText();
    const QString path = Marble::MarbleDirs::localPath() + QStringLiteral("/maps/") + DeepZoomTheme;
    QFile present(path);
    if (!text.isEmpty() && present.open(QIODevice::ReadOnly) && present.readAll() == text)
        return DeepZoomTheme;
    present.close();
    QSaveFile file(path);
    if (text.isEmpty() || !QDir().mkpath(QFileInfo(path).absolutePath()) || !file.open(QIODevice::WriteOnly)
        || file.write(text) != text.size() || !file.commit()) {
        Tracer::PrintError("The map's deep-zoom theme was not written; the map stops at the installed theme's zoom.");
        return OfflineTheme;
    }
    return DeepZoomTheme;
}

} // namespace

void InstallMarbleMapBackend()
{
    RunWebEngineWithoutSandboxAsRoot();
    SetMapBackendFactory([] { return std::make_unique<MarbleMapBackend>(); });
}

MarbleMapBackend::MarbleMapBackend() = default;

MarbleMapBackend::~MarbleMapBackend()
{
    Close();
}

bool MarbleMapBackend::IsInstalled()
{
    return !Marble::MarbleDirs::path(QStringLiteral("maps/") + OfflineTheme).isEmpty() && HasKmlReader();
}

bool MarbleMapBackend::IsRunningElsewhere()
{
    // The map runs inside this program; no other process can hold it.
    return false;
}

bool MarbleMapBackend::Create()
{
    if (map_)
        return true;
    const QString temporary = QFile::decodeName(QByteArray::fromStdString(Platform::TemporaryFolder()));
    auto folder = std::make_unique<QTemporaryDir>(temporary + QStringLiteral("/VelmoraKR-map-XXXXXX"));
    if (!folder->isValid())
        throw MapBackendError("No folder for the map's documents: " + folder->errorString().toStdString());
    auto map = std::make_unique<Marble::MarbleWidget>();
    // Offline before the theme is set, so that not even the theme's first view asks a server.
    map->model()->setWorkOffline(true);
    map->setMapThemeId(InstallDeepZoomTheme());
    if (map->mapThemeId() != DeepZoomTheme)
        map->setMapThemeId(OfflineTheme);
    if (map->mapThemeId() != DeepZoomTheme && map->mapThemeId() != OfflineTheme)
        return false;
    // The popup would render a placemark's description as a web page.
    map->inputHandler()->setMouseButtonPopupEnabled(Qt::LeftButton, false);
    // The coordinate grid writes its labels along the map's foot and right edge, under the navigation column and
    // into the licence line; the case's places carry labels of their own.
    map->setShowGrid(false);
    Marble::FileManager* files = map->model()->fileManager();
    connect(files, &Marble::FileManager::fileAdded, this, &MarbleMapBackend::CentreOnDocument);
    connect(files, &Marble::FileManager::fileError, this, [] { Tracer::PrintError("KML was not loaded"); });
    documentFolder_ = std::move(folder);
    map_ = map.release();
    map_->installEventFilter(this);
    ArrangeControls();
    return true;
}

bool MarbleMapBackend::eventFilter(QObject* watched, QEvent* event)
{
    // The type first: while the map is being deleted it is no map any more.
    if (event->type() == QEvent::Resize && watched == map_)
        ArrangeControls();
    return QObject::eventFilter(watched, event);
}

void MarbleMapBackend::ArrangeControls()
{
    Marble::AbstractFloatItem* navigation = map_->floatItem(NavigationControls);
    Marble::AbstractFloatItem* compass = map_->floatItem(Compass);
    if (!navigation || !compass)
        return;
    // Side by side from the top right corner: Marble hangs the navigation column from the bottom, from where it
    // climbs over the compass as soon as the map gets shorter.
    compass->setPosition(QPointF(-ControlGap, ControlGap));
    navigation->setPosition(QPointF(-(2 * ControlGap + compass->size().width()), ControlGap));
    // A map too short for the whole column goes without it; the wheel and the mouse still zoom and move the map.
    navigation->setVisible(map_->height() >= navigation->size().height() + 2 * ControlGap);
}

QWidget* MarbleMapBackend::Widget()
{
    return map_;
}

bool MarbleMapBackend::IsReady()
{
    return !map_.isNull();
}

bool MarbleMapBackend::LoadKml(const QString& kml)
{
    if (!map_)
        throw MapBackendError("The map is not created");
    const std::optional<QString> cleaned = CleanKml(kml);
    if (!cleaned)
        return false;
    const QString path = WriteDocument(*cleaned);
    // The map shows the document it was handed last, never one of another case beside it.
    if (!shownDocument_.isEmpty())
        map_->model()->removeGeoData(shownDocument_);
    shownDocument_ = path;
    // Marble crashed on KML handed over as a string; a file it reads itself loads.
    map_->model()->addGeoDataFile(path);
    return true;
}

void MarbleMapBackend::Resize(int, int)
{
    // The view's layout sizes the map.
}

void MarbleMapBackend::Close()
{
    if (map_)
        map_->removeEventFilter(this);
    delete map_.data();
    documentFolder_.reset();
    shownDocument_.clear();
}

void MarbleMapBackend::CentreOnDocument(const QString& key)
{
    // Marble neither centres on a document loaded from a file nor says that it did.
    if (!map_ || key != shownDocument_)
        return;
    const Marble::GeoDataDocument* document = map_->model()->fileManager()->at(key);
    if (!document)
        return;
    const Marble::GeoDataLatLonAltBox box = document->latLonAltBox();
    if (box.isEmpty())
        return;
    const QSizeF labelRoom(WidestPointLabel(*document, map_->font()), QFontMetricsF(LabelFont(map_->font())).height());
    if (!box.isNull()) {
        Frame(box, labelRoom);
        return;
    }
    // A box around one point has no size to zoom to; the map shows the area around it, as it shows a larger box.
    const qreal north = box.north(Marble::GeoDataCoordinates::Degree);
    const qreal east = box.east(Marble::GeoDataCoordinates::Degree);
    Frame(Marble::GeoDataLatLonBox(north + PointMarginDegrees, north - PointMarginDegrees, east + PointMarginDegrees,
              east - PointMarginDegrees, Marble::GeoDataCoordinates::Degree),
        labelRoom);
}

QVector<QRectF> MarbleMapBackend::ControlPlaces() const
{
    QVector<QRectF> places;
    for (const Marble::AbstractFloatItem* control : map_->floatItems()) {
        if (!control->enabled() || !control->visible())
            continue;
        // As Marble places them when it paints: a negative position counts from the right or the bottom edge.
        QPointF corner = control->position();
        if (corner.x() < 0)
            corner.setX(map_->width() - control->size().width() + corner.x());
        if (corner.y() < 0)
            corner.setY(map_->height() - control->size().height() + corner.y());
        places.append(QRectF(corner, control->size()));
    }
    return places;
}

QRectF MarbleMapBackend::ShownPlace(const Marble::GeoDataLatLonBox& box) const
{
    const qreal west = box.west(Marble::GeoDataCoordinates::Degree);
    const qreal east = box.east(Marble::GeoDataCoordinates::Degree);
    const qreal south = box.south(Marble::GeoDataCoordinates::Degree);
    const qreal north = box.north(Marble::GeoDataCoordinates::Degree);
    // The corners and the middles of the edges: on the globe an edge bows out between its corners.
    QPolygonF points;
    for (const qreal longitude : { west, (west + east) / 2, east }) {
        for (const qreal latitude : { south, (south + north) / 2, north }) {
            qreal x = 0;
            qreal y = 0;
            if (map_->screenCoordinates(longitude, latitude, x, y))
                points << QPointF(x, y);
        }
    }
    return points.boundingRect();
}

void MarbleMapBackend::Frame(const Marble::GeoDataLatLonBox& box, const QSizeF& labelRoom)
{
    // Marble frames the box in the middle of the whole map, under its own controls as may be; the box is then
    // moved into the part they leave free, with room for the labels of its eastmost placemarks, and made smaller
    // where it would not fit there.
    map_->centerOn(box);
    const QRectF whole(map_->rect());
    QRectF free = MapFreeArea(whole, ControlPlaces(), ControlGap);
    // A label reaches a line above and below its placemark at most.
    free.adjust(0, labelRoom.height(), -std::min(labelRoom.width(), free.width() / 2), -labelRoom.height());
    QRectF shown = ShownPlace(box);
    if (free.isEmpty() || shown.isNull())
        return;
    const qreal scale = std::min({ qreal(1), free.width() / shown.width(), free.height() / shown.height() });
    if (scale < 1) {
        map_->setRadius(qRound(map_->radius() * scale));
        shown = ShownPlace(box);
    }
    const QPointF centre = whole.center() - (free.center() - shown.center());
    qreal longitude = 0;
    qreal latitude = 0;
    if (map_->geoCoordinates(qRound(centre.x()), qRound(centre.y()), longitude, latitude))
        map_->centerOn(longitude, latitude);
}

QString MarbleMapBackend::WriteDocument(const QString& kml)
{
    const QString path = documentFolder_->filePath(QStringLiteral("map-%1.kml").arg(++writtenDocuments_));
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(kml.toUtf8()) < 0 || !file.commit())
        throw MapBackendError("Could not write the map's document: " + file.errorString().toStdString());
    return path;
}
