#include "widgets/marble/MarbleMapBackend.h"
#include "tests/support/TestLog.h"
#include "widgets/GoogleMapsView.h"
#include "widgets/MapBackend.h"

#include <gtest/gtest.h>

#include <marble/AbstractFloatItem.h>
#include <marble/FileManager.h>
#include <marble/GeoDataDocument.h>
#include <marble/GeoDataFeature.h>
#include <marble/GeoDataTreeModel.h>
#include <marble/MarbleModel.h>
#include <marble/MarbleWidget.h>

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QHostAddress>
#include <QLabel>
#include <QLineF>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

#include <algorithm>
#include <memory>
#include <vector>

namespace {

// Generous: on a busy machine Marble and the web engine start slowly, and every wait ends once its state is seen.
const int LoadTimeoutMs = 60000;

QString Placemark(const QString& name, double longitude, double latitude, const QString& extra = {})
{
    return QString("<Placemark><name>%1</name>%2<Point><coordinates>%3,%4,0</coordinates></Point></Placemark>")
        .arg(name, extra)
        .arg(longitude)
        .arg(latitude);
}

QString Kml(const QString& body)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?><kml xmlns=\"http://www.opengis.net/kml/2.2\"><Document>" + body
        + "</Document></kml>";
}

// A shown map view on Marble, as the program has it.
class MarbleMapBackendTest : public ::testing::Test {
protected:
    MarbleMapBackendTest()
    {
        InstallMarbleMapBackend();
        view = std::make_unique<GoogleMapsView>();
        view->resize(640, 480);
        view->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(view.get()));
    }

    Marble::MarbleWidget* Map() const { return view->findChild<Marble::MarbleWidget*>(); }

    // True once Marble's placemark model (which holds many placemarks of its own) holds one of that name.
    bool HasPlacemark(const QString& name) const
    {
        const QAbstractItemModel* placemarks = Map()->model()->placemarkModel();
        return !placemarks->match(placemarks->index(0, 0), Qt::DisplayRole, name, 1, Qt::MatchExactly).isEmpty();
    }

    bool WaitForPlacemark(const QString& name) const
    {
        return QTest::qWaitFor([&] { return HasPlacemark(name); }, LoadTimeoutMs);
    }

    // True once the map shows every one of the places, each a longitude and a latitude.
    bool WaitUntilInView(const std::vector<QPointF>& places) const
    {
        return QTest::qWaitFor(
            [&] {
                return std::all_of(places.begin(), places.end(), [this](const QPointF& place) {
                    qreal x = -1;
                    qreal y = -1;
                    return Map()->screenCoordinates(place.x(), place.y(), x, y) && QRectF(Map()->rect()).contains(x, y);
                });
            },
            LoadTimeoutMs);
    }

    // True once the map has drawn the placemark of that name at its place, which is then *point.
    bool WaitUntilDrawn(const QString& name, double longitude, double latitude, QPoint* point) const
    {
        return QTest::qWaitFor(
            [&] {
                qreal x = 0;
                qreal y = 0;
                if (!Map()->screenCoordinates(longitude, latitude, x, y))
                    return false;
                *point = QPoint(int(x), int(y));
                const auto features = Map()->whichFeatureAt(*point);
                return std::any_of(features.begin(), features.end(),
                    [&](const Marble::GeoDataFeature* feature) { return feature->name() == name; });
            },
            LoadTimeoutMs);
    }

    // The files Marble read the documents it shows from.
    QStringList DocumentFiles() const
    {
        QStringList files;
        for (const Marble::GeoDataFeature* feature : Map()->model()->treeModel()->rootDocument()->featureList()) {
            const auto* document = dynamic_cast<const Marble::GeoDataDocument*>(feature);
            if (document && document->fileName().endsWith(".kml"))
                files << document->fileName();
        }
        return files;
    }

    bool WaitForConnection(QTcpServer& server, int timeoutMs) const
    {
        return QTest::qWaitFor([&] { return server.hasPendingConnections(); }, timeoutMs);
    }

    ScopedMapBackendFactory restoreFactory { nullptr };
    TestLog log { "MarbleMapBackendTest" };
    std::unique_ptr<GoogleMapsView> view;
};

TEST_F(MarbleMapBackendTest, DocumentLoadsThroughAPrivateFileAndTheMapShowsIt)
{
    const QString kml = Kml(Placemark("Smoke Oslo office", 10.75, 59.91) + Placemark("Smoke Bergen harbour", 5.32, 60.39)
        + "<Placemark><name>Smoke route</name><LineString><coordinates>10.75,59.91,0 7.0,60.2,0 5.32,60.39,0"
          "</coordinates></LineString></Placemark>");
    view->LoadKML(kml);
    ASSERT_NE(Map(), nullptr);
    EXPECT_TRUE(view->findChild<QLabel*>("errorLabel")->isHidden());
    ASSERT_TRUE(WaitForPlacemark("Smoke Oslo office"));
    EXPECT_TRUE(HasPlacemark("Smoke Bergen harbour"));
    EXPECT_TRUE(WaitUntilInView({ QPointF(10.75, 59.91), QPointF(5.32, 60.39) }))
        << Map()->centerLongitude() << ", " << Map()->centerLatitude();
    const QStringList files = DocumentFiles();
    ASSERT_EQ(files.size(), 1);
    const QFileInfo folder(QFileInfo(files.front()).absolutePath());
    EXPECT_EQ(folder.permissions() & 0x7777,
        QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadUser | QFile::WriteUser | QFile::ExeUser);
    EXPECT_TRUE(log.Lines().empty());
    view.reset();
    EXPECT_FALSE(QFileInfo::exists(folder.absoluteFilePath()));
}

// One temporary folder everywhere: the map's documents lie in $TMPDIR when that folder can be used, else in /tmp.
TEST_F(MarbleMapBackendTest, TheMapStartsAndKeepsItsDocumentsInTheTemporaryFolderWhateverTmpdirNames)
{
    const QByteArray saved = qgetenv("TMPDIR");
    const QTemporaryDir usable;
    const struct {
        const char* name;
        QString tmpdir;
        QString folder;
    } cases[] = {
        { "a folder that is gone", usable.filePath(QStringLiteral("gone")), QStringLiteral("/tmp") },
        { "a folder", usable.path(), usable.path() },
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        qputenv("TMPDIR", QFile::encodeName(row.tmpdir));
        view = std::make_unique<GoogleMapsView>();
        view->resize(640, 480);
        view->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(view.get()));

        view->LoadKML(Kml(Placemark("Smoke temporary folder", 10.75, 59.91)));

        EXPECT_TRUE(view->findChild<QLabel*>("errorLabel")->isHidden());
        ASSERT_TRUE(WaitForPlacemark("Smoke temporary folder"));
        const QStringList files = DocumentFiles();
        ASSERT_EQ(files.size(), 1);
        EXPECT_EQ(QFileInfo(QFileInfo(files.front()).absolutePath()).path(), row.folder);
    }
    if (saved.isNull())
        qunsetenv("TMPDIR");
    else
        qputenv("TMPDIR", saved);
}

TEST_F(MarbleMapBackendTest, DocumentHandedLaterReplacesTheShownOne)
{
    view->LoadKML(Kml(Placemark("Smoke first case", 10.0, 50.0)));
    ASSERT_TRUE(WaitForPlacemark("Smoke first case"));
    view->LoadKML(Kml(Placemark("Smoke second case", 20.0, 40.0)));
    ASSERT_TRUE(WaitForPlacemark("Smoke second case"));
    EXPECT_FALSE(HasPlacemark("Smoke first case"));
    EXPECT_EQ(DocumentFiles().size(), 1);
}

TEST_F(MarbleMapBackendTest, OutsideReferencesOfADocumentAreNeverFetched)
{
    QTcpServer listener;
    ASSERT_TRUE(listener.listen(QHostAddress::LocalHost));
    const QString server = QString("http://127.0.0.1:%1/").arg(listener.serverPort());
    const QString style = "<Style id=\"pin\"><IconStyle><Icon><href>" + server
        + "pin.png</href></Icon></IconStyle>"
          "<ListStyle><ItemIcon><href>"
        + server + "item.png</href></ItemIcon></ListStyle></Style>";
    const QString body = style + "<NetworkLink><name>Feed</name><Link><href>" + server
        + "feed.kml</href>"
          "<refreshMode>onInterval</refreshMode><refreshInterval>1</refreshInterval></Link></NetworkLink>"
        + Placemark("Smoke listener pin", 10.75, 59.91, "<styleUrl>#pin</styleUrl>") + Placemark("Smoke drawn", 10.72, 59.93)
        + Placemark("Smoke outside style", 10.80, 59.95, "<styleUrl>" + server + "styles.kml#s</styleUrl>")
        + "<Placemark><name>Smoke model</name><Model><Location><longitude>10.7</longitude><latitude>59.9</latitude>"
          "</Location><Link><href>"
        + server + "house.dae</href></Link></Model></Placemark>" + "<GroundOverlay><name>Smoke overlay</name><Icon><href>"
        + server
        + "overlay.png</href></Icon><LatLonBox>"
          "<north>60</north><south>59.8</south><east>10.9</east><west>10.6</west></LatLonBox></GroundOverlay>";
    view->LoadKML(Kml(body));
    // Drawing the placemarks is what would fetch their icons.
    QPoint drawn;
    ASSERT_TRUE(WaitUntilDrawn("Smoke drawn", 10.72, 59.93, &drawn));
    EXPECT_FALSE(WaitForConnection(listener, 3000)) << "the map contacted " << server.toStdString();
}

TEST_F(MarbleMapBackendTest, ClickOnAPlacemarkRendersNoPageInAWebView)
{
    view->LoadKML(Kml(Placemark("Smoke clicked", 10.75, 59.91,
        "<description><![CDATA[<b>Evidence</b> <img src=\"http://127.0.0.1:1/x.png\"/>]]></description>")));
    ASSERT_TRUE(WaitForPlacemark("Smoke clicked"));
    QPoint placemark;
    ASSERT_TRUE(WaitUntilDrawn("Smoke clicked", 10.75, 59.91, &placemark));
    QTest::mouseClick(Map(), Qt::LeftButton, Qt::NoModifier, placemark);
    // Marble makes its popup's web view with the map; a popup would hand it the description as an HTML page.
    const auto pageLoaded = [] {
        const QWidgetList widgets = QApplication::allWidgets();
        return std::any_of(widgets.begin(), widgets.end(), [](const QWidget* widget) {
            return widget->inherits("QWebEngineView") && widget->property("url").toUrl().scheme() == "data";
        });
    };
    EXPECT_FALSE(QTest::qWaitFor(pageLoaded, 3000));
}

// A track's two placemarks 2 km apart: the opened map frames them and the route, and zooms on until placemarks 50 m
// apart stand apart.
TEST_F(MarbleMapBackendTest, TheMapFramesACaseOfAFewKilometresAndZoomsToPlacemarks50MetresApart)
{
    // 0.018 degrees of latitude is 2 km.
    const double start[] = { 10.7500, 59.9100 };
    const double end[] = { 10.7500, 59.9280 };
    view->LoadKML(Kml(Placemark("Smoke track start", start[0], start[1]) + Placemark("Smoke track end", end[0], end[1])
        + "<Placemark><name>Smoke track</name><LineString><coordinates>10.75,59.91,0 10.752,59.92,0 10.75,59.928,0"
          "</coordinates></LineString></Placemark>"));
    ASSERT_TRUE(WaitForPlacemark("Smoke track end"));
    const QRectF map(Map()->rect());
    const auto shownAt = [this](const double* point) {
        qreal x = -1;
        qreal y = -1;
        Map()->screenCoordinates(point[0], point[1], x, y);
        return QPointF(x, y);
    };
    // Framed: both ends in view, the pair at least a third of the map's height apart.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            const QPointF a = shownAt(start);
            const QPointF b = shownAt(end);
            return map.contains(a) && map.contains(b) && QLineF(a, b).length() >= map.height() / 3;
        },
        LoadTimeoutMs))
        << "zoom " << Map()->zoom() << ", the ends " << QLineF(shownAt(start), shownAt(end)).length() << " px apart";

    // 50 m (0.00045 degrees of latitude) apart at the deepest zoom the map allows.
    Map()->zoomView(Map()->maximumZoom());
    const double near[] = { 10.7500, 59.9100 + 0.00045 };
    Map()->centerOn(start[0], start[1]);
    EXPECT_GE(QLineF(shownAt(start), shownAt(near)).length(), 10.0) << "maximum zoom " << Map()->maximumZoom();
}

// A case whose places reach the map's corners, on a map as short as the light editions show beside the acquisition
// panel: every placemark and its label stand clear of the map's controls (the compass, the navigation column, the
// overview map, the scale bar, the licence), where the examiner reads them.
TEST_F(MarbleMapBackendTest, PlacemarksAndTheirLabelsStandClearOfTheMapsControls)
{
    const struct {
        const char* name;
        double longitude;
        double latitude;
    } places[] = { { "Smoke harbour pickup", 10.745, 59.905 }, { "Smoke Drammen stop", 10.20, 59.74 },
        { "Smoke Moss ferry", 10.66, 59.43 }, { "Smoke west", 9.65, 59.66 } };
    QString body;
    for (const auto& place : places)
        body += Placemark(place.name, place.longitude, place.latitude);
    view->resize(700, 385);
    view->LoadKML(Kml(body));
    ASSERT_TRUE(WaitForPlacemark("Smoke west"));
    QFont bold(Map()->font());
    bold.setBold(true);
    const QFontMetricsF metrics(bold);
    const auto clash = [&]() -> QString {
        // Marble places its controls as it paints.
        Map()->grab();
        for (const auto& place : places) {
            qreal x = -1;
            qreal y = -1;
            if (!Map()->screenCoordinates(place.longitude, place.latitude, x, y) || !QRectF(Map()->rect()).contains(x, y))
                return QString(place.name) + " is out of view";
            const QRectF label(x - 4, y - 8, 4 + 6 + metrics.horizontalAdvance(place.name), 16);
            for (const Marble::AbstractFloatItem* control : Map()->floatItems()) {
                if (control->enabled() && control->visible()
                    && QRectF(control->positivePosition(), control->size()).intersects(label))
                    return QString(place.name) + " lies under " + control->nameId();
            }
        }
        return QString();
    };
    EXPECT_TRUE(QTest::qWaitFor([&] { return clash().isEmpty(); }, LoadTimeoutMs)) << clash().toStdString();
}

// The map's own controls stay apart and whole at every height the page gives the map, down to the strip left to it
// beside an open details panel; a map too short for the navigation column shows the compass alone. Which heights show
// the column depends on the height of the navigation column that the installed Marble draws: the table's heights
// straddle it, as the first check makes sure.
TEST_F(MarbleMapBackendTest, TheNavigationControlsNeverCoverTheCompass)
{
    view->LoadKML(Kml(Placemark("Smoke layout", 10.75, 59.91)));
    ASSERT_TRUE(WaitForPlacemark("Smoke layout"));
    const struct {
        int height;
        bool navigationShown;
    } sizes[] = { { 520, true }, { 480, true }, { 360, false }, { 250, false } };
    {
        // Marble sizes its controls as it paints.
        Map()->grab();
        const Marble::AbstractFloatItem* navigation = Map()->floatItem("navigation");
        ASSERT_NE(navigation, nullptr);
        // With the gaps the backend leaves above and below it.
        const qreal needed = navigation->size().height() + 20;
        ASSERT_TRUE(needed > 360 && needed <= 480)
            << "the installed Marble's navigation column needs " << needed
            << " pixels of map height; this table's heights are chosen for one that needs more than 360 and at most 480";
    }
    for (const auto& size : sizes) {
        SCOPED_TRACE(size.height);
        view->resize(700, size.height);
        // Marble places its controls as it paints.
        Map()->grab();
        const Marble::AbstractFloatItem* navigation = Map()->floatItem("navigation");
        const Marble::AbstractFloatItem* compass = Map()->floatItem("compass");
        ASSERT_TRUE(navigation && compass);
        const QRectF map(Map()->rect());
        const QRectF compassPlace(compass->positivePosition(), compass->size());
        EXPECT_TRUE(compass->visible());
        EXPECT_TRUE(map.contains(compassPlace));
        EXPECT_EQ(navigation->visible(), size.navigationShown);
        if (navigation->visible()) {
            const QRectF navigationPlace(navigation->positivePosition(), navigation->size());
            EXPECT_TRUE(map.contains(navigationPlace));
            EXPECT_FALSE(navigationPlace.intersects(compassPlace));
        }
    }
}

} // namespace
