// big-phone <folder> [scale]: makes a big phone's case on which the readers of a case can be measured. It writes the
// phone's scenario file, <folder>/big-phone.json (a few KiB, so that it also fits the simulated devices' folder),
// and acquires it through the iPhone's stand-in plug-in into <folder>/big-phone.kr, sealed as the program seals a
// case once an acquisition has ended. The phone holds 20,000 contacts, 200,000 messages, 5,000 camera pictures of
// 1024 x 768 and recovered files of 100, 200 and 400 MB; a scale between 0 and 1 multiplies every count and size.

#include "bench/ScenarioAcquisition.h"
#include "model/EngineProcess.h"
#include "platform/tracing/Tracer.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <exception>
#include <stdexcept>

namespace {

const int32_t IPhoneUsbId = 37;
const int32_t MessagesNodeType = 2;

// The big phone at scale 1.
const qint64 Contacts = 20000;
const qint64 Messages = 200000;
const qint64 Pictures = 5000;
const int PictureWidth = 1024;
const int PictureHeight = 768;
const qint64 RecoveredMegabytes[] = { 100, 200, 400 };

qint64 Scaled(qint64 count, double scale)
{
    return std::max<qint64>(1, std::llround(static_cast<double>(count) * scale));
}

QJsonObject Column(const char* name, const char* type)
{
    return { { "name", name }, { "type", type } };
}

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

QJsonObject GeneratedGrid(const char* name, const QJsonArray& columns, qint64 count, const QJsonArray& row)
{
    return { { "step", "grid" }, { "name", name }, { "columns", columns },
        { "generate", QJsonObject { { "count", count }, { "row", row } } } };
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
    messages.insert("nodeType", MessagesNodeType);
    const QJsonObject pictures { { "step", "binary" }, { "name", "IMG_{n}.JPG" },
        { "picture", QJsonObject { { "width", PictureWidth }, { "height", PictureHeight } } }, { "seed", 1 },
        { "count", Scaled(Pictures, scale) } };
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

int Run(const QString& folder, double scale)
{
    const QString scenario = QDir(folder).filePath(QStringLiteral("big-phone.json"));
    const QString casePath = QDir(folder).filePath(QStringLiteral("big-phone.kr"));
    if (QFileInfo::exists(casePath))
        throw std::runtime_error(casePath.toStdString() + " exists already; remove it first");
    QFile file(scenario);
    const QByteArray json = BigPhoneScenario(scale);
    if (!file.open(QIODevice::WriteOnly) || file.write(json) != json.size())
        throw std::runtime_error("cannot write " + scenario.toStdString());
    file.close();

    const Bench::AcquiredCase figures = Bench::AcquireScenario(casePath, scenario, IPhoneUsbId, true);
    qint64 recovered = 0;
    for (const qint64 megabytes : RecoveredMegabytes)
        recovered += Scaled(megabytes * 1000 * 1000, scale);
    std::printf("scenario=%s scenario_bytes=%lld contacts=%lld messages=%lld pictures=%lld recovered_bytes=%lld\n",
        scenario.toUtf8().constData(), static_cast<long long>(json.size()), static_cast<long long>(Scaled(Contacts, scale)),
        static_cast<long long>(Scaled(Messages, scale)), static_cast<long long>(Scaled(Pictures, scale)),
        static_cast<long long>(recovered));
    std::printf("case=%s case_bytes=%lld create_s=%.2f acquire_s=%.2f seal_s=%.2f\n", casePath.toUtf8().constData(),
        static_cast<long long>(QFileInfo(casePath).size()), figures.createSeconds, figures.acquireSeconds, figures.sealSeconds);
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    const Model::EngineProcess engine;
    QCoreApplication::setApplicationName(QStringLiteral("big-phone"));
    bool scaleRead = argc < 3;
    const double scale = argc < 3 ? 1.0 : QString::fromLocal8Bit(argv[2]).toDouble(&scaleRead);
    if (argc < 2 || argc > 3 || !scaleRead || !(scale > 0 && scale <= 1)) {
        std::fprintf(stderr, "usage: big-phone <folder> [scale, above 0 and at most 1]\n");
        return 2;
    }
    Tracer::Initialize("BigPhone", 0, Tracer::TextLog);
    int result = 1;
    try {
        result = Run(QString::fromLocal8Bit(argv[1]), scale);
    } catch (const std::exception& error) {
        std::fprintf(
            stderr, "big-phone failed: %s (the log is %s)\n", error.what(), Tracer::GetLogFilePath("BigPhone.log").c_str());
    }
    Tracer::Uninitialize(Tracer::TextLog);
    return result;
}
