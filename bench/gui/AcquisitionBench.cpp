#include "bench/InputStallProbe.h"
#include "bench/StallProbe.h"
#include "bench/gui/ControllerRun.h"
#include "bench/gui/Modes.h"

#include <QElapsedTimer>
#include <QStringList>

#include <cstdio>

// A stand-in acquisition of all data through the controller, from the examiner's start request to the sealed
// case: 100 grids of 2,000 rows, 2,000 pictures and 20 messages that wait for the examiner, answered by the
// scripted view. The GUI thread's longest stall over the whole run.
namespace GuiBench {

namespace {

    const int Grids = 100;
    const int RowsPerGrid = 2000;
    const int Pictures = 2000;
    const int Questions = 20;

    // The iPhone stand-in's scenario: grids under its feature "Contacts", their rows generated so that the file stays
    // within the scenario files' limit, a waiting message after every fifth grid, pictures under "Camera roll" (a
    // feature its default scenario lacks would never be acquired).
    QByteArray Scenario()
    {
        const QString grid
            = QStringLiteral(R"({ "step": "grid", "name": "Contacts %1", "columns": [ { "name": "Name", "type": "text" },
        { "name": "Number", "type": "text" }, { "name": "Index", "type": "int" } ],
        "generate": { "count": %2, "row": [ "Contact {n}", "+49170{n}", { "from": 1, "step": 1 } ] } })");
        QStringList contacts;
        for (int index = 0; index < Grids; ++index) {
            contacts.append(grid.arg(index).arg(RowsPerGrid));
            if (index % (Grids / Questions) == Grids / Questions - 1)
                contacts.append(
                    QStringLiteral(R"({ "step": "message", "caption": "iPhone", "text": "Keep it connected %1.", "wait": true })")
                        .arg(index));
        }
        const QString pictures
            = QStringLiteral(R"({ "step": "binary", "name": "IMG_{n}.PNG", "media": "png", "count": %1 })").arg(Pictures);
        return QStringLiteral(R"({ "pluginId": 37, "deviceName": "Acquisition bench", "features": [
        { "name": "Contacts", "contentType": 1, "steps": [ { "step": "folder", "name": "Contacts", "steps": [ %1 ] } ] },
        { "name": "Camera roll", "contentType": 16, "steps": [ { "step": "folder", "name": "Camera roll", "steps": [ %2 ] } ] } ] })")
            .arg(contacts.join(','), pictures)
            .toUtf8();
    }

} // namespace

int RunAcquisition()
{
    ControllerRun run;
    run.SelectDevice(Scenario());
    int questions = 0;
    run.OnCall([&questions](const QString& line) {
        if (line.startsWith(QLatin1String("message ")))
            ++questions;
    });
    InputStallProbe probe;
    QElapsedTimer elapsed;
    elapsed.start();
    probe.Reset();
    const int mark = run.Mark();
    emit run.View().signalStartAcquisitionAllData();
    const QString outcome = run.WaitForCall({ QStringLiteral("slotAcquisitionFinished ") }, mark);
    const auto stall = probe.LongestStall();
    const qint64 elapsedMs = elapsed.elapsed();
    // A successful run whose seal gave no reason, the outcome's last field.
    const bool sealed = outcome.endsWith(QLatin1Char('|'));
    const bool succeeded = outcome.startsWith(QLatin1String("slotAcquisitionFinished 4|")) && sealed && questions == Questions;
    std::printf("grids=%d rows_per_grid=%d pictures=%d questions=%d outcome=\"%s\" elapsed_ms=%lld longest_stall_ms=%lld\n",
        Grids, RowsPerGrid, Pictures, questions, outcome.toUtf8().constData(), static_cast<long long>(elapsedMs),
        static_cast<long long>(stall.count()));
    std::printf("%s\n", StallResultLine("acquisition", stall).c_str());
    return succeeded ? 0 : 1;
}

} // namespace GuiBench
