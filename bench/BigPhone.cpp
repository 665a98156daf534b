// big-phone <folder> [scale]: makes a big phone's case on which the readers of a case can be measured. It writes the
// phone's scenario file, <folder>/big-phone.json (a few KiB, so that it also fits the simulated devices' folder),
// and acquires it through the iPhone's stand-in plug-in into <folder>/big-phone.kr, sealed as the program seals a
// case once an acquisition has ended. The phone holds 20,000 contacts, 200,000 messages, 5,000 camera pictures of
// 1024 x 768 and recovered files of 100, 200 and 400 MB; a scale between 0 and 1 multiplies every count and size.

#include "bench/BigPhoneScenario.h"
#include "bench/ScenarioAcquisition.h"
#include "model/EngineProcess.h"
#include "platform/tracing/Tracer.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cstdio>
#include <exception>
#include <stdexcept>

namespace {

int Run(const QString& folder, double scale)
{
    const QString scenario = QDir(folder).filePath(QStringLiteral("big-phone.json"));
    const QString casePath = QDir(folder).filePath(QStringLiteral("big-phone.kr"));
    if (QFileInfo::exists(casePath))
        throw std::runtime_error(casePath.toStdString() + " exists already; remove it first");
    QFile file(scenario);
    const QByteArray json = Bench::BigPhoneScenario(scale);
    if (!file.open(QIODevice::WriteOnly) || file.write(json) != json.size())
        throw std::runtime_error("cannot write " + scenario.toStdString());
    file.close();

    const Bench::AcquiredCase figures = Bench::AcquireScenario(casePath, scenario, Bench::IPhoneUsbId, true);
    const Bench::BigPhoneContents phone = Bench::BigPhoneAt(scale);
    std::printf("scenario=%s scenario_bytes=%lld contacts=%lld messages=%lld pictures=%lld recovered_bytes=%lld\n",
        scenario.toUtf8().constData(), static_cast<long long>(json.size()), static_cast<long long>(phone.contacts),
        static_cast<long long>(phone.messages), static_cast<long long>(phone.pictures),
        static_cast<long long>(phone.recoveredBytes));
    std::printf("case=%s case_bytes=%lld create_s=%.2f acquire_s=%.2f seal_s=%.2f\n", casePath.toUtf8().constData(),
        static_cast<long long>(QFileInfo(casePath).size()), figures.createSeconds, figures.acquireSeconds, figures.sealSeconds);
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    const Model::EngineProcess engine;
    QCoreApplication application(argc, argv);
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
