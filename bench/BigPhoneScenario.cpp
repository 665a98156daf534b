/*
 * Builds the JSON scenario of a synthetic phone whose size follows one scale factor, and works out
 * the totals that phone holds. The scenario is nested from the inside out: columns and a row
 * template make a grid, steps go into folders, folders into features, and the whole is then
 * serialized. The totals come from the same base counts through the same rounding, so they match
 * the scenario as long as both are asked for with the same scale.
 */
#include "bench/BigPhoneScenario.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QString>

#include <algorithm>
#include <cmath>

namespace Bench {

namespace {

    const int32_t MessagesNodeType = 2;

    // The big phone at scale 1.
    const qint64 Contacts = 20000;
    const qint64 Messages = 200000;
    const qint64 Pictures = 5000;
    const int PictureWidth = 1024;
    const int PictureHeight = 768;
    const qint64 RecoveredMegabytes[] = { 100, 200, 400 };

    // Rounds to the nearest whole number and lifts zero to 1, so a tiny scale still leaves one of
    // each: 5000 at 0.5 gives 2500, while 5000 at 0.00001 gives 0.05, which rounds to 0 and
    // becomes 1.
    qint64 Scaled(qint64 count, double scale)
    {
        return std::max<qint64>(1, std::llround(static_cast<double>(count) * scale));
    }

    QJsonObject Column(const char* name, const char* type)
    {
        return { { "name", name }, { "type", type } };
    }

    // The start is a QJsonValue so that one helper serves both the date-time texts and the integer
    // index.
    QJsonObject Stepped(const QJsonValue& from, qint64 step)
    {
        return { { "from", from }, { "step", step } };
    }

    QJsonObject Folder(const char* name, const QJsonArray& steps)
    {
        return { { "step", "folder" }, { "name", name }, { "steps", steps } };
    }

    QJsonObject Feature(const char* name, int contentType, const QJsonArray& steps)
    {
        return { { "name", name }, { "contentType", contentType }, { "steps", steps } };
    }

    // Only the count and one row template go into the JSON, so its length hardly depends on the
    // scale. The row holds one entry per column in the same order; change both lists together.
    QJsonObject GeneratedGrid(const char* name, const QJsonArray& columns, qint64 count, const QJsonArray& row)
    {
        return { { "step", "grid" }, { "name", name }, { "columns", columns },
            { "generate", QJsonObject { { "count", count }, { "row", row } } } };
    }

} // namespace

BigPhoneContents BigPhoneAt(double scale)
{
    BigPhoneContents contents;
    contents.contacts = Scaled(Contacts, scale);
    contents.messages = Scaled(Messages, scale);
    contents.pictures = Scaled(Pictures, scale);
    // Each file is scaled and rounded by itself before it is added, just as the scenario sizes its
    // files, so the sum agrees to the byte. At scale 1 it is 700,000,000, a megabyte being 1000 *
    // 1000 here.
    for (const qint64 megabytes : RecoveredMegabytes)
        contents.recoveredBytes += Scaled(megabytes * 1000 * 1000, scale);
    return contents;
}

QByteArray BigPhoneScenario(double scale)
{
    const QJsonObject contacts = GeneratedGrid("AddressBook",
        { Column("First", "text"), Column("Last", "text"), Column("Phone", "text"), Column("Email", "text"),
            Column("Added", "dateTime") },
        Scaled(Contacts, scale),
        { "Contact {n}", "Family {n}", "+49170{n}", "contact{n}@example.org", Stepped("2015-03-01 09:00:00", 3600) });
    QJsonObject messages = GeneratedGrid("Messages",
        { Column("From", "text"), Column("To", "text"), Column("Text", "text"), Column("Folder", "text"),
            Column("Sent", "dateTime"), Column("Index", "int") },
        Scaled(Messages, scale),
        { "+49170{n}", "+491700000000", "Message {n}: running ten minutes late, see you by the north entrance of the station",
            "Inbox", Stepped("2018-01-01 08:00:00", 300), Stepped(1, 1) });
    // Added afterwards because GeneratedGrid takes no node type; the contacts grid goes without
    // one.
    messages.insert("nodeType", MessagesNodeType);
    const QJsonObject pictures { { "step", "binary" }, { "name", "IMG_{n}.JPG" },
        { "picture", QJsonObject { { "width", PictureWidth }, { "height", PictureHeight } } }, { "seed", 1 },
        { "count", Scaled(Pictures, scale) } };
    // The name keeps the unscaled size: at scale 0.01 backup-100MB.bin holds 1,000,000 bytes. The
    // unscaled size is also the seed, so the three files have different seeds at every scale.
    QJsonArray files;
    for (const qint64 megabytes : RecoveredMegabytes)
        files.append(QJsonObject { { "step", "binary" }, { "name", QStringLiteral("backup-%1MB.bin").arg(megabytes) },
            { "size", Scaled(megabytes * 1000 * 1000, scale) }, { "seed", megabytes } });

    const QJsonObject scenario { { "pluginId", IPhoneUsbId }, { "deviceName", "Big phone" },
        { "features",
            QJsonArray { Feature("Contacts", 1, { Folder("Contacts", { contacts }), Folder("Messages", { messages }) }),
                Feature("Camera roll", 16, { Folder("DCIM", { pictures }) }),
                Feature("Files", 128, { Folder("Files", files) }) } } };
    return QJsonDocument(scenario).toJson(QJsonDocument::Indented);
}

} // namespace Bench
