/*
 * Builds the addresses sent to the update server and takes its answer apart. Query and
 * acknowledgement are joined as text and then pass through the same tolerant parser as the address
 * inside an answer. The functions share no state. IsHttps and IsOnUpdateServer work on parsed
 * addresses, so they come after the parsing, and the second builds on the first.
 */
#include "mvc/update/UpdateAddresses.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QStringList>

namespace {

const QString UpdateIniName = QStringLiteral("update.ini");

QUrl WithParameters(const QUrl& server, const QString& parameters)
{
    return ParseUpdateAddress(server.toString() + parameters);
}

} // namespace

UpdateQuerySettings ReadUpdateOverrides(const QString& applicationFolder, const UpdateQuerySettings& defaults)
{
    const QString path = QDir(applicationFolder).filePath(UpdateIniName);
    if (!QFileInfo::exists(path))
        return defaults;
    const QSettings file(path, QSettings::IniFormat);
    UpdateQuerySettings settings;
    // Each key falls back by itself: a file that holds only "url" keeps the default version and
    // approval flag.
    settings.version = file.value(QStringLiteral("version"), defaults.version).toString();
    settings.url = file.value(QStringLiteral("url"), defaults.url).toString();
    settings.getNotApproved = file.value(QStringLiteral("getnotapproved"), defaults.getNotApproved).toBool();
    return settings;
}

QUrl MakeUpdateQuery(const QUrl& server, const QString& softwareId, const QString& version, bool getNotApproved)
{
    QString parameters = QStringLiteral("?id=") + softwareId + QStringLiteral("&ver=") + version;
    if (getNotApproved)
        parameters += QStringLiteral("&getnotapproved=1");
    return WithParameters(server, parameters);
}

QUrl MakeUpdateAcknowledgement(const QUrl& server, const QString& softwareId, const QString& version)
{
    return WithParameters(
        server, QStringLiteral("?id=") + softwareId + QStringLiteral("&ver=") + version + QStringLiteral("&del=1"));
}

QUrl ParseUpdateAddress(const QString& text)
{
    return QUrl(text, QUrl::TolerantMode);
}

// A tolerant parse can yield an address without a host, so the scheme alone is not enough.
bool IsHttps(const QUrl& address)
{
    return address.isValid() && address.scheme() == QLatin1String("https") && !address.host().isEmpty();
}

std::optional<UpdateLink> ParseUpdateLink(const QString& answer)
{
    // Empty pieces are dropped before counting, so "link=;md5=ab" leaves a single address piece
    // and gives nothing.
    const QStringList parts = answer.split(QLatin1Char(';'), Qt::SkipEmptyParts);
    if (parts.size() < 2)
        return std::nullopt;
    const QStringList addressPieces = parts[0].split(QLatin1Char('='), Qt::SkipEmptyParts);
    const QStringList digestPieces = parts[1].split(QLatin1Char('='), Qt::SkipEmptyParts);
    if (addressPieces.size() < 2 || digestPieces.size() < 2)
        return std::nullopt;
    // A trailing line break of the server's text is no part of the digest.
    return UpdateLink { ParseUpdateAddress(addressPieces[1].trimmed()), digestPieces[1].trimmed().toUpper() };
}

bool IsOnUpdateServer(const QUrl& address, const QUrl& server)
{
    return IsHttps(address) && IsHttps(server) && address.host() == server.host() && address.port(443) == server.port(443);
}
