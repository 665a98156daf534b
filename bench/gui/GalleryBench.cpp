#include "bench/InputStallProbe.h"
#include "bench/ScenarioAcquisition.h"
#include "bench/StallProbe.h"
#include "bench/gui/Modes.h"
#include "mvc/MVC_Model.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QStringList>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <numeric>
#include <stdexcept>
#include <string>
#include <vector>

// Opens a case of 2,000 camera-sized pictures and one 200 MiB recovered file in the case model, turns every
// gallery page as soon as it has loaded, then selects the recovered data; the GUI thread's longest stall from
// the open to the recovered data's end, and how long each page took from its request until the case model
// had handed over its last thumbnail.
namespace GuiBench {

namespace {

    const int Pictures = 2000;
    const int PictureWidth = 1024;
    const int PictureHeight = 768;
    const qint64 RecoveredBytes = 200ll * 1024 * 1024;
    const int32_t SimCardReaderId = 3;
    const int PictureNodeType = 6;
    const int RecoveredNodeType = 20;

    void WriteFile(const QString& path, const QByteArray& bytes)
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
            throw std::runtime_error("cannot write " + path.toStdString());
    }

    QString Binary(const QString& name, const QString& path, int nodeType)
    {
        return QStringLiteral(R"({ "step": "binary", "name": "%1", "file": "%2", "nodeType": %3 })")
            .arg(name, path)
            .arg(nodeType);
    }

    // The pictures as JPEG files and the recovered file (text with one '.' at its end, so that the check reads all
    // of it), and the scenario that acquires them.
    QString WriteSources(const QString& folder)
    {
        QStringList steps;
        for (int index = 0; index < Pictures; ++index) {
            QImage picture(PictureWidth, PictureHeight, QImage::Format_RGB32);
            picture.fill(QColor::fromHsv(index % 360, 120, 220));
            QPainter painter(&picture);
            painter.setPen(Qt::black);
            painter.drawEllipse(picture.rect().adjusted(100, 100, -100, -100));
            painter.drawText(picture.rect(), Qt::AlignCenter, QString::number(index));
            painter.end();
            const QString name = QStringLiteral("IMG_%1.JPG").arg(index, 4, 10, QLatin1Char('0'));
            if (!picture.save(folder + '/' + name, "JPEG", 85))
                throw std::runtime_error("cannot write a picture");
            steps.append(Binary(name, folder + '/' + name, PictureNodeType));
        }
        QFile recovered(folder + QStringLiteral("/recovered.bin"));
        if (!recovered.open(QIODevice::WriteOnly))
            throw std::runtime_error("cannot write the recovered file");
        const QByteArray piece(1024 * 1024, 'x');
        for (qint64 written = 0; written < RecoveredBytes - 1; written += piece.size())
            recovered.write(piece.constData(), std::min<qint64>(piece.size(), RecoveredBytes - 1 - written));
        recovered.write(".", 1);
        recovered.close();
        steps.append(QStringLiteral(R"({ "step": "folder", "name": "Recovered", "steps": [ %1 ] })")
                         .arg(Binary(QStringLiteral("recovered.bin"), recovered.fileName(), RecoveredNodeType)));
        const QString scenario = folder + QStringLiteral("/gallery.json");
        WriteFile(scenario,
            QStringLiteral(R"({ "pluginId": 3, "deviceName": "Gallery bench", "features": [
            { "name": "Phonebook", "contentType": 1, "steps": [ %1 ] } ] })")
                .arg(steps.join(','))
                .toUtf8());
        return scenario;
    }

} // namespace

int RunGallery()
{
    QTemporaryDir folder;
    const QString casePath = folder.filePath(QStringLiteral("gallery.kr"));
    QElapsedTimer making;
    making.start();
    Bench::AcquireScenario(casePath, WriteSources(folder.path()), SimCardReaderId);
    const qint64 makingMs = making.elapsed();

    ModelViewController::MVC_Model model(nullptr);
    // From the page's request (the selection for the first) to its end, every thumbnail of it handed over.
    std::vector<qint64> pageMs;
    QElapsedTimer page;
    int pictures = 0;
    int recovered = 0;
    QEventLoop loop;
    QObject::connect(&model, &ModelViewController::MVC_Model::signalGraphicsModelsChanged, [&pictures] { ++pictures; });
    QObject::connect(&model, &ModelViewController::MVC_Model::signalGraphicViewPageLoaded, [&](int, int) {
        pageMs.push_back(page.elapsed());
        // As the view does once a page is shown: the next one, and after the last the thread ends.
        QMetaObject::invokeMethod(
            &model,
            [&model, &page] {
                page.start();
                emit model.signalLoadNextPage();
            },
            Qt::QueuedConnection);
    });
    QObject::connect(&model, &ModelViewController::MVC_Model::signalGraphicsModelsEndChanging, [&model] {
        QMetaObject::invokeMethod(
            &model, [&model] { model.slotSetSelected(model.GetContentFeatures().indexOf(128)); }, Qt::QueuedConnection);
    });
    QObject::connect(&model, &ModelViewController::MVC_Model::signalRecoveredDataModelsChanged, [&recovered] { ++recovered; });
    QObject::connect(&model, &ModelViewController::MVC_Model::signalRecoveryModelsEndChanging, &loop, &QEventLoop::quit);

    InputStallProbe probe;
    QElapsedTimer elapsed;
    elapsed.start();
    probe.Reset();
    if (!model.OpenCase(casePath))
        throw std::runtime_error("the case could not be opened");
    // The open runs on the GUI thread by design; its share of the stall is told apart.
    const qint64 openMs = elapsed.elapsed();
    page.start();
    model.slotSetSelected(model.GetContentFeatures().indexOf(16));
    loop.exec();
    const auto stall = probe.LongestStall();
    model.ClearModels();
    const int pages = static_cast<int>(pageMs.size());
    const qint64 meanPageMs = pages > 0 ? std::accumulate(pageMs.cbegin(), pageMs.cend(), qint64 { 0 }) / pages : 0;
    const qint64 slowestPageMs = pages > 0 ? *std::max_element(pageMs.cbegin(), pageMs.cend()) : 0;
    std::printf("pictures=%d pages=%d shown=%d recovered=%d making_ms=%lld open_ms=%lld elapsed_ms=%lld longest_stall_ms=%lld"
                " first_page_ms=%lld\n",
        Pictures, pages, pictures, recovered, static_cast<long long>(makingMs), static_cast<long long>(openMs),
        static_cast<long long>(elapsed.elapsed()), static_cast<long long>(stall.count()),
        static_cast<long long>(pages > 0 ? pageMs.front() : 0));
    std::printf("%s\n",
        StallResultLine(
            "gallery", stall, { { "page_ms", std::to_string(meanPageMs) }, { "slowest_page_ms", std::to_string(slowestPageMs) } })
            .c_str());
    return pictures == Pictures && recovered == 1 ? 0 : 1;
}

} // namespace GuiBench
