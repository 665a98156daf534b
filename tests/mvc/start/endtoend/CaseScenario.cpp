/*
 * Builds the simulated phone of the end-to-end runs and puts it on disk. Scenario assembles one
 * JSON description from the fixed rows and columns of the anonymous namespace and the names held
 * in the struct, while TrackKml makes the map track from the placemark names. PlaceDevice joins
 * the two: it writes the track to trackPath and then the scenario, which refers to that same path.
 * The step checks compare the program's screen with the same struct, so names and counts have to
 * agree in both places.
 */
#include "tests/mvc/start/endtoend/CaseScenario.h"

#include "tests/mvc/start/endtoend/ScenarioWriter.h"

#include <QDir>

using namespace ScenarioWriter;

namespace {

// Node types, which decide the categories of the case.
constexpr int ContactsNode = 1;
constexpr int MessagesNode = 2;
constexpr int RecoveredNode = 20;
constexpr int TrackingHistoryNode = 26;
// Content types, which name the categories.
constexpr int RecoveredKinds = 128;
constexpr int TrackingHistoryKinds = 512;

// The row counts must equal Grid::rows in the header (3, 4 and 2), and the word must stand in
// knownWordCells cells: one in AddressBook and two in SMS make 3. A name other than AddressBook or
// SMS gets the iMessage rows.
QList<QStringList> GridRows(const QString& name, const QString& word)
{
    if (name == QLatin1String("AddressBook"))
        return { { "Ann", word, "+4917011111" }, { "Ben", "Okafor", "+4917022222" }, { "Cleo", "Ruiz", "+4917033333" } };
    if (name == QLatin1String("SMS"))
        return { { "+4917011111", "Meet at the " + word + " corner" }, { "+4917022222", "On my way" },
            { "+4917033333", word + " at noon" }, { "+4917044444", "Thanks" } };
    return { { "ann@icloud.example", CaseScenario::RichMessage() }, { "ben@icloud.example", "Photos sent" } };
}

// An iMessage's text is rich text, which the table shows as "Data >>" and the extended view in full.
QList<Column> GridColumns(const QString& name)
{
    if (name == QLatin1String("AddressBook"))
        return { { "First" }, { "Last" }, { "Phone" } };
    if (name == QLatin1String("iMessage"))
        return { { "Sender" }, { "Text", "text2" } };
    return { { "Sender" }, { "Text" } };
}

} // namespace

QString CaseScenario::RichMessage()
{
    return QStringLiteral("See you at the <b>ferry</b> <img src=\"pier.png\">");
}

QStringList CaseScenario::GridNames() const
{
    QStringList names;
    for (const Grid& grid : contactGrids + messageGrids)
        names << grid.name;
    return names;
}

// The index counts from 0 and the name from 1, padded to four digits: 0 gives IMG_0001.PNG and 119
// gives IMG_0120.PNG.
QString CaseScenario::PictureName(int index)
{
    return QStringLiteral("IMG_%1.PNG").arg(index + 1, 4, 10, QLatin1Char('0'));
}

QJsonObject CaseScenario::Scenario(const QString& trackPath) const
{
    QJsonArray contacts;
    for (const Grid& grid : contactGrids)
        contacts.append(TextGrid(grid.name, GridColumns(grid.name), GridRows(grid.name, knownWord), ContactsNode));
    QJsonArray messages;
    for (const Grid& grid : messageGrids)
        messages.append(TextGrid(grid.name, GridColumns(grid.name), GridRows(grid.name, knownWord), MessagesNode));
    QJsonArray pictures;
    for (int index = 0; index < PictureCount; ++index)
        pictures.append(MediaBinary(PictureName(index), QStringLiteral("png")));

    // Each feature's number is a mask of content kinds, so the last one offers two at once: 128 |
    // 512 = 640.
    const QJsonArray features {
        Feature("Contacts", 1, { Folder("Contacts", contacts), Folder("Messages", messages) }),
        Feature("Camera roll", 16, { Folder("DCIM", pictures) }),
        Feature("Videos", 32, { Folder("Videos", { MediaBinary(videoName, QStringLiteral("mp4")) }) }),
        // The recovered item and the track, each of its own category.
        Feature("Files", RecoveredKinds | TrackingHistoryKinds,
            { Folder("Files",
                { SeededBinary(recoveredName, 400, 64, RecoveredNode),
                    FileBinary(trackName, trackPath, TrackingHistoryNode) }) }),
    };
    return Device(PluginId, deviceName, properties, { PasswordStep(password) }, features);
}

QByteArray CaseScenario::TrackKml() const
{
    // Longitude comes first, as KML wants it. The table has three places, so placemarks may hold
    // at most three names; fewer simply leave places unused.
    const double places[][2] = { { 10.745, 59.905 }, { 10.752, 59.912 }, { 10.731, 59.909 } };
    QString body;
    for (int index = 0; index < placemarks.size(); ++index)
        body += QStringLiteral("<Placemark><name>%1</name><Point><coordinates>%2,%3,0</coordinates></Point></Placemark>")
                    .arg(placemarks[index])
                    .arg(places[index][0])
                    .arg(places[index][1]);
    return ("<?xml version=\"1.0\" encoding=\"UTF-8\"?><kml xmlns=\"http://www.opengis.net/kml/2.2\"><Document>" + body
        + "</Document></kml>")
        .toUtf8();
}

QString CaseScenario::PlaceDevice(const QString& devicesFolder, const QString& trackPath) const
{
    // The track goes first: the scenario file makes the device appear, and by then the file it
    // names must exist.
    WriteEnciphered(TrackKml(), trackPath);
    const QString path = QDir(devicesFolder).filePath(QStringLiteral("evidence-iphone.json"));
    Write(Scenario(trackPath), path);
    return path;
}
