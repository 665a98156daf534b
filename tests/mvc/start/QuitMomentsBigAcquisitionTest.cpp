// The moments inside a big acquisition's work: a grid of tens of thousands of rows being saved, and a stored file of
// many chunks being saved. The plug-in hands each over in one call of its own; an end, or the Abort button, stops that
// call promptly with what is whole, and the cut case is sealed, read-only at rest, validates good and says that the
// acquisition was aborted. An end inside the seal of a whole acquisition lets the seal finish: a case left unsealed
// never validates. The phones are scenario files whose rows and bytes the stand-in plug-in makes as it hands them
// over.
#include "acquisition/AcquisitionManager.h"
#include "bench/BigPhoneScenario.h"
#include "mainwindow/VelmoraKR.h"
#include "model/DatabaseModel.h"
#include "model/records/AcquisitionResult.h"
#include "mvc/MVC_Model.h"
#include "tests/model/CaseFixture.h"
#include "tests/mvc/start/QuitMoments.h"
#include "tests/mvc/start/StandinCase.h"
#include "tests/mvc/start/endtoend/EditionSteps.h"
#include "tests/mvc/start/endtoend/ScenarioWriter.h"
#include "tests/mvc/start/endtoend/WindowDriving.h"
#include "widgets/ModalSeam.h"

#include <gtest/gtest.h>

#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QJsonObject>
#include <QMessageBox>
#include <QRegularExpression>
#include <QSqlQuery>
#include <QTest>

#include <atomic>
#include <chrono>
#include <string>
#include <vector>

namespace {

// The big phone at its full size; its first grid, the address book, is saved first. Of its rows and of the big file's
// bytes, only those handed over are ever made.
constexpr double BigPhoneScale = 1.0;
// A stored file of many chunks.
constexpr int BigFileBytes = 256 * 1024 * 1024;
constexpr int ChunkBytes = 1024 * 1024;
// The chunks of the big file stored when its save counts as running.
constexpr int ChunksBeforeTheEnd = 3;
// The Abort button's stop of the work (the acquisition's thread ends), and an end of the program from the moment it
// was asked until its process has gone, take no longer than this.
constexpr int StopWithinMs = 3000;
// A signal deep in the big phone's messages comes once so many have been handed over, after the whole address book:
// the cut case then holds about 220,000 stored values to seal. The acquisition may take this long to come there.
constexpr qint64 MessagesBeforeTheEnd = 20000;
constexpr int MessagesWaitMs = 300000;
// That end, from the signal until the process has gone, in the sanitized build at load 15 to 19: 2.1 s (the thread's
// stop 0.55 s, the seal 1.06 s); a seal that read each table twice and called a procedure per record took 3.05 s.
constexpr int DeepEndWithinMs = 6000;

// A phone whose acquisition ends by itself, leaving a case of many records to seal.
constexpr int SealedGridRows = 5000;
// The close's deadline after a termination signal in the row whose seal outlasts it: long enough for the close that
// follows the seal, short enough for the test.
constexpr std::chrono::milliseconds ShortCloseDeadline { 3000 };
// What the log says once that deadline has come while the seal runs.
const std::string SealOutlastsTheDeadline = "the end waits for the seal";

enum class Phone { BigGrid, BigFile, WholeGrid };

void PlaceBigPhone(const TempFolder& cases, Phone phone)
{
    const QString devices = cases.File(QStringLiteral("devices"));
    ASSERT_TRUE(QDir().mkpath(devices));
    const QString path = QDir(devices).filePath(QStringLiteral("phone.json"));
    if (phone == Phone::BigGrid) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(Bench::BigPhoneScenario(BigPhoneScale));
        return;
    }
    using namespace ScenarioWriter;
    const QJsonObject step = phone == Phone::BigFile
        ? SeededBinary(QStringLiteral("backup.bin"), BigFileBytes, 9)
        : GeneratedTextGrid(QStringLiteral("Messages"), { { QStringLiteral("Sender") }, { QStringLiteral("Text") } },
            SealedGridRows, { QStringLiteral("+49170{n}"), QStringLiteral("Message {n}") });
    Write(Device(Bench::IPhoneUsbId, QStringLiteral("Big phone"), {}, {},
              { Feature(QStringLiteral("Files"), EditionSteps::RecoveredKind, { Folder(QStringLiteral("Files"), { step }) }) }),
        path);
}

// Waits on the window's thread until the big phone's save is running: the grid's hand-over has reported its rows
// (it does once it has run for a while), or the file has stored a few chunks.
bool SaveRunning(Phone phone)
{
    if (phone == Phone::BigFile) {
        return QTest::qWaitFor(
            [] { return LogCount("Model::BinaryDataStream::WriteToDatabase [BEGIN]") >= ChunksBeforeTheEnd; }, ShowWaitMs);
    }
    bool handingOver = false;
    QObject hook;
    QObject::connect(&ShownAcquisitions(), &Acquisition::AcquisitionManager::signalOnProgress, &hook,
        [&handingOver](int, const QString& text) { handingOver = handingOver || text.endsWith(QStringLiteral(" rows")); });
    return QTest::qWaitFor([&handingOver] { return handingOver; }, ShowWaitMs);
}

// Waits on the window's thread until the big phone's messages, saved after its whole address book, have been handed
// over up to the row given.
bool MessagesHandedOver(qint64 rows)
{
    static const QRegularExpression handedOver(QStringLiteral("^Messages: (\\d+) of "));
    bool reached = false;
    QObject hook;
    QObject::connect(&ShownAcquisitions(), &Acquisition::AcquisitionManager::signalOnProgress, &hook,
        [&reached, rows](int, const QString& text) {
            const QRegularExpressionMatch match = handedOver.match(text);
            reached = reached || (match.hasMatch() && match.captured(1).toLongLong() >= rows);
        });
    return QTest::qWaitFor([&reached] { return reached; }, MessagesWaitMs);
}

// Every question answered Yes; a save that the end asks for goes beside the other case.
ModalHandler YesAndSaveBeside(const QString& otherCase)
{
    return [otherCase](QDialog& dialog) {
        if (qobject_cast<QFileDialog*>(&dialog))
            return ChooseFile(dialog, QFileInfo(otherCase).dir().filePath(QStringLiteral("saved.kr")));
        return int(QMessageBox::Yes);
    };
}

// The big phone's acquisition started and brought to the point that `reached` waits for on the window's thread; the
// end comes there, every question answered Yes (the window's close asks whether to stop the acquisition and whether to
// save the case).
Reach EndOnceReached(const std::function<bool()>& reached)
{
    return [reached](VelmoraKR& window, const QString& otherCase, const std::function<void()>& end) {
        if (!CaseShown(window) || !StartAcquiringThePhone(window) || !reached())
            return false;
        const ScopedModalHandler answer(YesAndSaveBeside(otherCase));
        end();
        return true;
    };
}

Reach EndWhile(Phone phone)
{
    return EndOnceReached([phone] { return SaveRunning(phone); });
}

// The acquisition of the whole phone ended by itself, and the end comes inside its seal: past the seal's first
// report above 0, which holds until the end is under way. With pastTheDeadline, the seal holds on until the log says
// that the signal's deadline has come and the end waits for the seal.
Reach EndInTheSeal(bool pastTheDeadline = false)
{
    return [pastTheDeadline](VelmoraKR& window, const QString& otherCase, const std::function<void()>& end) {
        if (!CaseShown(window) || !StartAcquiringThePhone(window))
            return false;
        std::atomic_bool reached { false };
        QObject hook;
        QObject::connect(
            ShownCaseModel().GetDatabaseModel(), &Model::DatabaseModel::signalSealProgress, &hook,
            [&end, &reached, pastTheDeadline](int percent) {
                if (percent == 0 || reached.exchange(true))
                    return;
                EndFromAWorker(end);
                if (pastTheDeadline)
                    PollUntil([] { return LogHolds(SealOutlastsTheDeadline); }, ShowWaitMs);
            },
            Qt::DirectConnection);
        const ScopedModalHandler answer(YesAndSaveBeside(otherCase));
        return QTest::qWaitFor([&reached] { return reached.load(); }, ShowWaitMs);
    };
}

// The Abort button, answered Yes, in the save: the acquisition's thread stops promptly, and the window says that the
// run was aborted once the cut case is sealed. Then the end comes.
Reach AbortWhile(Phone phone)
{
    return [phone](VelmoraKR& window, const QString& otherCase, const std::function<void()>& end) {
        if (!CaseShown(window) || !StartAcquiringThePhone(window) || !SaveRunning(phone))
            return false;
        const ScopedModalHandler answer(YesAndSaveBeside(otherCase));
        const long long asked = MonotonicMs();
        Click(window, "pushButtonAbortAcquisition");
        const bool stopped
            = QTest::qWaitFor([] { return LogCount("Acquisition::AcquisitionThread::run [END]") > 0; }, ShowWaitMs);
        const long long took = MonotonicMs() - asked;
        EXPECT_LT(took, StopWithinMs) << "the acquisition's thread took " << took << " ms to stop";
        // Then the cut case is sealed, and where the examiner sees the run's result, it says that the run was cut short.
        const bool finished = QTest::qWaitFor(
            [&window] { return LabelText(window, "label_Acquisition_Details").startsWith("Result: "); }, ShowWaitMs);
        const QString result = LabelText(window, "label_Acquisition_Details");
        EXPECT_TRUE(result.contains(QStringLiteral("abort"), Qt::CaseInsensitive)) << result.toStdString();
        end();
        return stopped && finished;
    };
}

// The case that the acquisition made in the row's folder, or the copy that the end's save question made of it: none
// of those the row began with or linked to.
QString AcquiredCase(const TempFolder& cases)
{
    const QString saved = cases.File(QStringLiteral("saved.kr"));
    if (QFile::exists(saved))
        return saved;
    const QStringList others { QFileInfo(RowCasePath(cases)).fileName(), QStringLiteral("other.kr"), QStringLiteral("plain.kr") };
    for (const QString& name : QDir(cases.Path()).entryList({ QStringLiteral("*.kr") }, QDir::Files))
        if (!others.contains(name))
            return cases.File(name);
    return QString();
}

// How much of the phone's save the acquisition's case holds.
enum Stored { NoneOfIt = 0, PartOfIt = 1, AllOfIt = 2 };

// The acquisition's case holds the stored part of the phone's save (rows of the grid, or chunks of the file), and
// its stored result says whether the acquisition was aborted. Read in a child process, which writes the stored result
// to a file.
void ExpectAcquired(const TempFolder& cases, Phone phone, Stored expected, bool aborted)
{
    const QString path = AcquiredCase(cases);
    ASSERT_FALSE(path.isEmpty()) << "the acquisition's case is gone";
    const QString resultFile = cases.File(QStringLiteral("result"));
    const QString count = phone == Phone::BigFile ? QStringLiteral("SELECT COUNT(*) FROM DATAS WHERE ID_BINARY IS NOT NULL")
                                                  : QStringLiteral("SELECT COUNT(*) FROM \"ROWS\"");
    const Bench::BigPhoneContents bigPhone = Bench::BigPhoneAt(BigPhoneScale);
    const qint64 whole = phone == Phone::BigGrid ? bigPhone.contacts + bigPhone.messages
        : phone == Phone::BigFile                ? BigFileBytes / ChunkBytes
                                                 : SealedGridRows;
    const int part = InChild([&]() -> int {
        Model::DatabaseModel database(nullptr);
        if (!database.Open(path, 9))
            return 255;
        QFile out(resultFile);
        if (out.open(QIODevice::WriteOnly))
            out.write(database.GetAcquisitionResult().result.toUtf8());
        out.close();
        QSqlQuery query = Execute(database, count);
        const qint64 stored = query.next() ? query.value(0).toLongLong() : -1;
        database.Close();
        return stored > 0 ? (stored < whole ? PartOfIt : AllOfIt) : NoneOfIt;
    });
    EXPECT_EQ(part, expected);
    QFile result(resultFile);
    ASSERT_TRUE(result.open(QIODevice::ReadOnly)) << "the case did not open";
    const QString stored = QString::fromUtf8(result.readAll());
    EXPECT_EQ(stored.contains(QStringLiteral("abort"), Qt::CaseInsensitive), aborted) << stored.toStdString();
}

// A moment inside the save leaves part of it, marked aborted; the seal comes after the whole save. The process's end
// is held to StopWithinMs. In the sanitized build, each row held to a sixth of one core, the ends took 1.7 to 2.6 s:
// the run's stop 0.3 to 0.6 s, its summary and seal 0.6 to 0.7 s, the contents' read after it 0.3 s, the save that
// the close asks for 0.5 s, the process's exit after the start returned 0.3 to 0.4 s. The seal's progress drawn once
// per report had added up to 1.9 s, and 6 of the 9 ends took 3.6 to 5.2 s.
Moment BigMoment(const char* name, Phone phone, const Reach& reach)
{
    const bool inTheSave = phone != Phone::WholeGrid;
    Moment moment { name, false, reach, true, [phone](const TempFolder& cases) { PlaceBigPhone(cases, phone); },
        [phone, inTheSave](
            const TempFolder& cases) { ExpectAcquired(cases, phone, inTheSave ? PartOfIt : AllOfIt, inTheSave); } };
    moment.promptEndMs = StopWithinMs;
    return moment;
}

// A seal that runs on past the deadline of the termination signal that came during it: the end waits for the seal,
// then closes the case, sealed and read-only; the deadline counts again from the seal's end.
Moment SealPastTheDeadline()
{
    Moment moment = BigMoment("a big case's seal held past the signal's deadline", Phone::WholeGrid, EndInTheSeal(true));
    moment.closeDeadline = ShortCloseDeadline;
    moment.promptEndMs = static_cast<int>(ShortCloseDeadline.count()) + StopWithinMs;
    return moment;
}

// A signal deep in a big grid's save: the cut case holds many records, and its end still comes well before the
// signal's deadline.
Moment DeepInTheMessages()
{
    Moment moment = BigMoment("a signal deep in the big phone's messages", Phone::BigGrid,
        EndOnceReached([] { return MessagesHandedOver(MessagesBeforeTheEnd); }));
    moment.promptEndMs = DeepEndWithinMs;
    return moment;
}

class QuitMomentsBigAcquisition : public QuitMoments { };

// Each moment with the ends it is tried with, in one test so that the cases it starts from are made once. A hang-up
// ends the program as SIGTERM does, so it is tried once, in the grid's save.
TEST_F(QuitMomentsBigAcquisition, AnEndOrTheAbortButtonInsideABigAcquisitionLeavesTheCutCaseSealedAtRest)
{
    const struct {
        Moment moment;
        std::vector<EndingRow> endings;
    } table[] = {
        { BigMoment("a big grid's save", Phone::BigGrid, EndWhile(Phone::BigGrid)),
            { Signals[0], ExaminersEnds[0], ExaminersEnds[1] } },
        { DeepInTheMessages(), { Signals[0] } },
        { BigMoment("a big stored file's save", Phone::BigFile, EndWhile(Phone::BigFile)),
            { Signals[0], ExaminersEnds[0], ExaminersEnds[1] } },
        { BigMoment("a big case's seal", Phone::WholeGrid, EndInTheSeal()), { Signals[0], ExaminersEnds[0], ExaminersEnds[1] } },
        { SealPastTheDeadline(), { Signals[0] } },
        { BigMoment("the Abort button in a big grid's save", Phone::BigGrid, AbortWhile(Phone::BigGrid)), { ExaminersEnds[0] } },
        { BigMoment("the Abort button in a big stored file's save", Phone::BigFile, AbortWhile(Phone::BigFile)),
            { ExaminersEnds[0] } },
    };
    for (const auto& row : table)
        for (const EndingRow& ending : row.endings)
            RunTo(row.moment, ending);
}

} // namespace
