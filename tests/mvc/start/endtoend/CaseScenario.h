#pragma once

#include <QJsonObject>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

// The device of the end-to-end runs: an iPhone (plug-in 37) that asks for a password when it connects and holds
// contacts and messages in grids with a known word in some of their cells, a camera roll of many pictures, a
// video, a recovered item and a tracking history whose KML is enciphered as the program stores map data. The
// features carry the names of the plug-in's default scenario, which decides what can be acquired.
struct CaseScenario {
    struct Grid {
        QString name;
        int rows;
    };

    static constexpr int PluginId = 37;
    static constexpr int PictureCount = 120;

    QString deviceName = QStringLiteral("Evidence iPhone");
    QString password = QStringLiteral("quartz-lantern-42");
    QList<QPair<QString, QString>> properties { { QStringLiteral("Device name"), QStringLiteral("Evidence iPhone") },
        { QStringLiteral("Product version"), QStringLiteral("17.4.1") },
        { QStringLiteral("Serial number"), QStringLiteral("F17ENDTOEND1") } };
    // The word of the search and the number of grid cells that hold it, all of them plain text.
    QString knownWord = QStringLiteral("Marigoldtrail");
    int knownWordCells = 3;
    QList<Grid> contactGrids { { QStringLiteral("AddressBook"), 3 } };
    QList<Grid> messageGrids { { QStringLiteral("SMS"), 4 }, { QStringLiteral("iMessage"), 2 } };
    QString videoName = QStringLiteral("CLIP_0001.MP4");
    QString recoveredName = QStringLiteral("deleted-note.bin");
    QString trackName = QStringLiteral("Locations.kml");
    QStringList placemarks { QStringLiteral("Harbour gate"), QStringLiteral("Old mill"), QStringLiteral("Ferry pier") };

    // The grids' names, the picture names, and the scenario itself; the track is the enciphered KML at
    // trackPath, which WriteTrack writes.
    QStringList GridNames() const;
    static QString PictureName(int index);
    // The first iMessage's text: rich text whose markup the extended view must show as it is.
    static QString RichMessage();
    QJsonObject Scenario(const QString& trackPath) const;
    // The KML of the track's placemarks.
    QByteArray TrackKml() const;
    // Writes the enciphered track and then the scenario file into devicesFolder (which makes the device appear
    // while the program watches it); returns the scenario file's path.
    QString PlaceDevice(const QString& devicesFolder, const QString& trackPath) const;
};
