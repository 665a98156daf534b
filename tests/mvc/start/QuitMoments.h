#pragma once

// The harness of the table of moments: the program start runs with the program's own edition table, real view and
// controller, in a child process of its own (StartRun); once its window is shown it is brought to a moment and ended
// there: by a termination signal, by File -> Exit or by the window's close. The end must come promptly, never by the
// deadline of the signals' guard (10 s, or the row's own), and every case involved must be read-only at rest and validate good
// afterwards (a case that the row changed after its seal, at rest).
#include "model/EngineSignals.h"
#include "mvc/CaseFileSystem.h"
#include "platform/process/ProgramQuit.h"
#include "tests/autodetect/Fakes.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <QObject>
#include <QString>
#include <QStringList>

#include <atomic>
#include <chrono>
#include <functional>
#include <string>
#include <utility>

class SearchManager;
class VelmoraKR;
namespace Acquisition {
class AcquisitionManager;
}
namespace ModelViewController {
class MVC_Model;
}

// What the window shows may take long in a sanitised run on a busy machine.
constexpr int ShowWaitMs = 30000;
extern const std::string DeadlineLine;

// The case on the command line of a row whose cases are in the folder; a row's prepare may replace it.
QString RowCasePath(const TempFolder& cases);
long long MonotonicMs();
// Polls until the condition holds or the time is up; whether it held. For a thread that must not run its events
// meanwhile (the test's own process has no event loop; a worker holds where the moment wants it).
bool PollUntil(const std::function<bool()>& condition, int timeoutMs);

// WindowClose asks the window itself to close, WindowSystemClose is the window system's close of it (Alt+F4, its title
// bar's close), WaitDialogClose the window system's close of the wait dialog over the window, whichever has the focus;
// Qt hands a window no close of the window system that a modal dialog blocks, and such an end is told as refused.
// TheWorksCancel stops the moment's work with its own Cancel in the window, and once it has stopped, ends the program
// by the window's close.
enum class Ending { Sigterm, Sigint, Sighup, FileExit, WindowClose, WindowSystemClose, WaitDialogClose, TheWorksCancel };

struct EndingRow {
    const char* name;
    Ending how;
};

extern const EndingRow Signals[3];
extern const EndingRow ExaminersEnds[2];
// The KR Box's window has no menus: the window system's close of the window, and of the wait dialog over it.
extern const EndingRow WindowsCloses[2];
extern const EndingRow TheWorksCancel;

// Waits until the window shows the case's evidence tree.
bool CaseShown(VelmoraKR& window);
// How often the log says the line stands in it.
int LogCount(const std::string& line);
// Whether a line of the log holds the text.
bool LogHolds(const std::string& text);
// The case model of the window's controller, once the window has been made.
ModelViewController::MVC_Model& ShownCaseModel();
// The search of the window's controller, once the window has been made.
SearchManager& ShownSearch();
// The acquisitions of the window's controller, once the window has been made.
Acquisition::AcquisitionManager& ShownAcquisitions();

// A moment of the program: how its case is made and what the examiner did before the end comes. `reach` brings the
// window there and says whether it did; the end comes where it calls `end` (inside a question, as a worker runs), or
// once it has returned.
using Reach = std::function<bool(VelmoraKR& window, const QString& otherCase, const std::function<void()>& end)>;
struct Moment {
    const char* name;
    bool bookmarked;
    Reach reach;
    // With a simulated phone in the device list, whose acquisition writes a contact and a picture.
    bool withDevice = false;
    // Readies the row's folder before the start.
    std::function<void(const TempFolder& cases)> prepare = {};
    // What the row checks besides, once the program has ended.
    std::function<void(const TempFolder& cases)> check = {};
    // False for a case that its prepare changed after it was sealed: it must end at rest all the same, and validates
    // bad.
    bool validatesGood = true;
    // The end is prompt when the process has gone this long after it was asked.
    int promptEndMs = 5000;
    // For the work's own Cancel: what presses it, and whether the work still runs.
    std::function<void(VelmoraKR& window)> cancel = {};
    std::function<bool()> working = {};
    // The edition the program starts as: 0 base, 1 QFP, 2 KRBOX, 3 TK.
    int edition = 0;
    // How long the close after a termination signal may take before the program ends anyway.
    std::chrono::milliseconds closeDeadline = Model::TerminationCloseDeadline;
};

// From a worker in the middle of its work: the end comes on the window's thread, as the examiner's does, and the worker
// holds until it is under way (a signal taken, the examiner's end begun), so that the end lands inside the work
// whatever the machine's speed. A close stops the case's workers before it asks the quit: a worker that held until
// the quit would hold the close.
void EndFromAWorker(const std::function<void()>& end);

// Ends the program at the sender's first emission of the signal, on the thread that emits it (EndFromAWorker); reached
// tells that it came.
template <typename Sender, typename Signal>
void EndAtTheFirst(
    Sender* sender, Signal signal, const QObject& context, const std::function<void()>& end, std::atomic_bool& reached)
{
    QObject::connect(
        sender, signal, &context,
        [&end, &reached] {
            if (!reached.exchange(true))
                EndFromAWorker(end);
        },
        Qt::DirectConnection);
}

// The welcome page's Start Acquisition with the open case let go, the phone picked and all its data asked for: the
// case for the run is created on a pool thread while the window waits, and the acquisition starts after it.
bool StartAcquiringThePhone(VelmoraKR& window);
// A moment that the window has reached once the condition holds.
Reach Once(bool (*reached)(VelmoraKR& window));
// The welcome page's Open Case with the other case chosen and the question to close the open one answered Yes: the
// open waits while a pool thread attaches the case and reads it. The end comes from a timer that fires inside that
// wait: the open has begun and not ended, and the window runs a loop of its own with no question up. With
// whileAttaching the timer waits for the pool thread's attach of the other case to begin, and the moment counts as
// reached only when the quit was asked before the attach ended.
Reach EndDuringAnOpen(bool whileAttaching);
// A search for the text: the search thread hands each hit to the window and waits until it has been taken, so it runs
// on while the window has hits to take. The end comes while it runs.
Reach EndWhileASearchRuns(const QString& text);
// Where a save beside the other case puts its copy.
QString SavedCasePath(const QString& otherCase);
// The save that askSave asks for, with SavedCasePath chosen and its question answered Yes: the window waits while a
// worker copies the case through `copy`.
void SaveThrough(
    const QString& otherCase, const ModelViewController::CaseFileSystem::Copy& copy, const std::function<void()>& askSave);
// SaveThrough a copy that ends the program as it begins, so the end comes in the middle of the wait: the end comes on
// the window's thread, and the copy holds until it has been asked (a signal taken, the examiner's end handed to the
// window), which the copy then heeds at its first chunk; a close does not wait for the copy. Whether the copy ran.
bool EndDuringASaveCopy(const QString& otherCase, const std::function<void()>& end, const std::function<void()>& askSave);
// File -> Save As with a path beside the other case chosen: the quit comes in the middle of the wait for the copy.
bool EndDuringTheSaveCopy(VelmoraKR& window, const QString& otherCase, const std::function<void()>& end);
// The folder in a row's cases folder that stands in for a flash drive's mount point.
QString DriveFolder(const QString& casesFolder);
// The KR Box's Save the Case with a flash drive found at the DriveFolder beside the other case and the save to it
// agreed: the end comes in the middle of the wait for the copy to the drive.
bool EndDuringTheCopyToADrive(VelmoraKR& window, const QString& otherCase, const std::function<void()>& end);
// File -> Excel with a workbook beside the other case chosen: the export thread writes it through the export plug-in,
// and the end comes at the plug-in's first progress report, while the thread holds until the quit has been asked.
bool EndDuringAnExport(VelmoraKR& window, const QString& otherCase, const std::function<void()>& end);

class QuitMoments : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    QString Source(bool bookmarked) const;
    // One start with the case on its command line, brought to the moment and ended there.
    void RunTo(const Moment& moment, const EndingRow& ending);
    // The case through the Latin-1 name that ExpectClosedAtRest gave it, and the cases of Latin-1 paths beside it.
    static void ExpectOpensAgain(const TempFolder& cases, const QStringList& beside = {});

    Journal journal_;
    TempFolder sources_;
};
