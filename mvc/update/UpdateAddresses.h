#pragma once

#include <QString>
#include <QUrl>

#include <optional>

// What the update dialog sends to the update server and what it accepts back.

// The query's parameters, from the program's defaults and the overrides of "update.ini".
struct UpdateQuerySettings {
    QString version;
    QString url;
    bool getNotApproved = false;
};

// The defaults, with "version", "url" and "getnotapproved" of "update.ini" in the folder taking their place when
// that file exists.
UpdateQuerySettings ReadUpdateOverrides(const QString& applicationFolder, const UpdateQuerySettings& defaults);

// server + "?id=" + id + "&ver=" + version [+ "&getnotapproved=1"], joined as text and parsed tolerantly.
QUrl MakeUpdateQuery(const QUrl& server, const QString& softwareId, const QString& version, bool getNotApproved);
// server + "?id=" + id + "&ver=" + version + "&del=1".
QUrl MakeUpdateAcknowledgement(const QUrl& server, const QString& softwareId, const QString& version);

QUrl ParseUpdateAddress(const QString& text);
bool IsHttps(const QUrl& address);

// The archive's address and its announced MD5 digest (upper-case) of a "link=" answer.
struct UpdateLink {
    QUrl archive;
    QString md5;
};

// "link=<address>;<name>=<digest>": split at ';', the first part's second '=' piece is the address (so an address
// with '=' is cut there), the second part's second piece the digest. Nothing when a part or a piece is missing.
std::optional<UpdateLink> ParseUpdateLink(const QString& answer);

// Downloads come only over https from the host and port that answered the query.
bool IsOnUpdateServer(const QUrl& address, const QUrl& server);
