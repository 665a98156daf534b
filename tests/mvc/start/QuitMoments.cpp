/*
 * Runs the program to a chosen moment, such as an open, search, save copy or export, ends it there
 * in a chosen way, and checks that it ended promptly and left its case files at rest. RunTo lays
 * out a folder of cases and starts the program, whose afterShown step calls the moment's reach
 * function on the window's thread. That function brings the work under way and calls the end it
 * was handed; RunTo's step calls it again in case it did not. As the program runs in a child
 * process, what happened there comes back through small files in the folder, the log and the way
 * the process ended.
 */
#include "tests/mvc/start/QuitMoments.h"

#include "acquisition/AcquisitionManager.h"
#include "mainwindow/EditionTable.h"
#include "mainwindow/VelmoraKR.h"
#include "model/DatabaseModel.h"
#include "mvc/MVC_Controller.h"
#include "mvc/MVC_Model.h"
#include "platform/process/ProgramQuit.h"
#include "platform/tracing/Tracer.h"
#include "pluginmanager/ExportManager.h"
#include "tests/mvc/start/EditionSettings.h"
#include "tests/mvc/start/StandinCase.h"
#include "tests/mvc/start/StartRun.h"
#include "tests/mvc/start/endtoend/ScenarioWriter.h"
#include "tests/mvc/start/endtoend/WindowDriving.h"
#include "tests/mvc/support/ScriptedDrives.h"
#include "tests/support/LogReader.h"
#include "tests/support/ThreadState.h"
#include "widgets/ModalSeam.h"
#include "widgets/WaitDialogWidget.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QJsonArray>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <QWindow>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <ctime>
#include <exception>
#include <stdexcept>
#include <thread>
#include <vector>

namespace {

using ModelViewController::MVC_Controller;

// The engine's attach of a case, as the pool thread of an open logs it.
const std::string AttachBegun = "Model::DatabaseModel::Open [BEGIN]";
const std::string AttachEnded = "Model::DatabaseModel::Open [END]";

// Also decides what RunTo expects of the process: for these three the ending signal must be
// SIGTERM, for the others no signal and exit status 0.
bool BySignal(Ending how)
{
    return how == Ending::Sigterm || how == Ending::Sigint || how == Ending::Sighup;
}

// Set on the window's thread as the examiner's end begins, and once the window has been asked for it.
std::atomic_bool examinersEndBegun { false };
// Set after the call that ends the program has returned, so it can lag far behind
// examinersEndBegun when that call runs for long.
std::atomic_bool examinersEndAsked { false };

// True from the moment an examiner's end starts, even while its call is still running. A worker
// that the closing window might itself wait for can therefore wait on this without the two holding
// each other up.
bool EndUnderWay()
{
    return Platform::ProgramQuitAsked() || examinersEndBegun;
}

// Stricter than EndUnderWay for the examiner's ends: it turns true only when the call has
// returned, so the window has already dealt with the request or turned it down. For signals both
// ask the same ProgramQuitAsked.
bool EndAsked()
{
    return Platform::ProgramQuitAsked() || examinersEndAsked;
}

// Empty bytes still create the file, and for some files, such as went-on, the existence alone is
// the message. A file that cannot be opened is passed over silently.
void WriteFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(bytes);
}

// Notes whether a close event reached the widget while this lives.
class CloseWatch : public QObject {
public:
    // The watch installs itself on the widget and takes itself off in the destructor; the QPointer
    // covers a widget that was deleted in between, as a close may do.
    explicit CloseWatch(QWidget& widget)
        : widget_(&widget)
    {
        widget.installEventFilter(this);
    }
    ~CloseWatch() override
    {
        if (widget_)
            widget_->removeEventFilter(this);
    }

    bool Reached() const { return reached_; }

    bool eventFilter(QObject*, QEvent* event) override
    {
        // Once true it stays true, whatever events follow. Returning false lets the event go on to
        // the widget, so watching does not change how the window answers the close.
        reached_ = reached_ || event->type() == QEvent::Close;
        return false;
    }

private:
    QPointer<QWidget> widget_;
    bool reached_ = false;
};

// The close that the window system asks of a widget's window (Alt+F4, a title bar's close), through Qt's window system
// interface as the X server's request comes; Qt hands it to no window that a modal dialog blocks. Refused when no close
// reached the program's window by it, asked of the window itself or passed on to it.
void CloseAsTheWindowSystemDoes(VelmoraKR& window, QWidget& widget)
{
    const CloseWatch watch(window);
    // Null for a widget that has no native window of its own, for instance one never shown; the
    // exception then reaches EndProgram, which records it as a refusal.
    QWindow* handle = widget.windowHandle();
    if (!handle)
        throw std::runtime_error("the widget has no window of the window system");
    handle->close();
    if (!watch.Reached())
        throw std::runtime_error("the window system's close did not reach the window");
}

// The wait dialog on screen over the window.
QWidget& WaitDialogOver(VelmoraKR& window)
{
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (qobject_cast<WaitDialogWidget*>(widget) && widget->isVisible() && widget->parentWidget() == &window)
            return *widget;
    throw std::runtime_error("no wait dialog over the window");
}

// The work's own Cancel, then the window's close once the work has stopped (the window may give its menus back only
// later); a work that runs on past the prompt end leaves the file behind.
void CancelTheWorkThenClose(VelmoraKR& window, const Moment& moment, const QString& wentOnFile)
{
    // qWaitFor keeps handling the window thread's events, which work that reports back to that
    // thread needs in order to finish. The window is closed even when the wait runs out, so the
    // program still ends and RunTo can report the went-on file.
    moment.cancel(window);
    if (!QTest::qWaitFor([&moment] { return !moment.working(); }, moment.promptEndMs))
        WriteFile(wentOnFile, {});
    window.close();
}

void EndTheRowsWay(VelmoraKR& window, Ending how, const Moment& moment, const TempFolder& cases)
{
    switch (how) {
    case Ending::Sigterm:
        ::kill(::getpid(), SIGTERM);
        break;
    case Ending::Sigint:
        ::kill(::getpid(), SIGINT);
        break;
    case Ending::Sighup:
        ::kill(::getpid(), SIGHUP);
        break;
    case Ending::FileExit:
        PickMenuEntry(window, "pushButtonFile", QStringLiteral("Exit"));
        break;
    // QWidget::close reaches the window directly, even under a modal dialog, whereas the window
    // system's close in the next case is not delivered to a blocked window and then counts as
    // refused.
    case Ending::WindowClose:
        window.close();
        break;
    case Ending::WindowSystemClose:
        CloseAsTheWindowSystemDoes(window, window);
        break;
    case Ending::WaitDialogClose:
        CloseAsTheWindowSystemDoes(window, WaitDialogOver(window));
        break;
    case Ending::TheWorksCancel:
        CancelTheWorkThenClose(window, moment, cases.File(QStringLiteral("went-on")));
        break;
    }
}

// Ends the program the row's way; the time it was asked goes to the file first. An end that the window refuses (a
// disabled entry, a button not shown) is told through a file, and SIGTERM ends the program instead.
void EndProgram(VelmoraKR& window, Ending how, const Moment& moment, const TempFolder& cases)
{
    // Written before anything is asked, because the end may not return here; the measured time
    // thus includes the whole of the closing call.
    WriteFile(cases.File(QStringLiteral("asked-at")), QByteArray::number(MonotonicMs()));
    // Has to be set before the call below: a worker waiting in EndFromAWorker must see the end
    // while the window's thread is still inside it.
    examinersEndBegun = !BySignal(how);
    try {
        EndTheRowsWay(window, how, moment, cases);
    } catch (const std::exception& refused) {
        WriteFile(cases.File(QStringLiteral("refused")), refused.what());
        ::kill(::getpid(), SIGTERM);
    }
    examinersEndAsked = !BySignal(how);
}

// The controller that the window made, and its protected case model.
MVC_Controller* shownController = nullptr;
// Never instantiated. A pointer to a protected member may be formed only through the derived
// class, but its type is that of a member of MVC_Controller, so it applies to any controller
// without casting the object. Each function dereferences the member, so the controller must
// already have it.
struct ControllerParts : MVC_Controller {
    static ModelViewController::MVC_Model& CaseModel(MVC_Controller& controller)
    {
        return *(controller.*(&ControllerParts::model_));
    }
    static SearchManager& Search(MVC_Controller& controller) { return *(controller.*(&ControllerParts::searchManager_)); }
    static Acquisition::AcquisitionManager& Acquisitions(MVC_Controller& controller)
    {
        return *(controller.*(&ControllerParts::acquisitionManager_));
    }
};

// The program's editions, each noting the controller it makes.
const EditionTable& NotingEditions()
{
    static const EditionTable table = [] {
        EditionTable editions = ProgramEditions();
        for (EditionEntry& entry : editions) {
            if (!entry.makeController)
                continue;
            // The capture copies the original maker before the assignment replaces it, so the
            // wrapper calls the original and not itself. The handle goes on to the caller
            // unchanged and keeps ownership; shownController only borrows the pointer, holds the
            // latest controller made, and is null if that is not an MVC_Controller.
            entry.makeController
                = [make = entry.makeController](Ui::VelmoraKRClass* form, VelmoraKR* window, ModelViewController::IView* view) {
                      ControllerHandle handle = make(form, window, view);
                      shownController = qobject_cast<MVC_Controller*>(handle.controller.get());
                      return handle;
                  };
        }
        return editions;
    }();
    return table;
}

// An iPhone of the stand-in plug-in that asks nothing while it connects: one contact and one picture.
void PlacePhone(const QString& devicesFolder)
{
    using namespace ScenarioWriter;
    const QJsonArray features {
        Feature(QStringLiteral("Contacts"), 1,
            { Folder(QStringLiteral("Contacts"),
                { TextGrid(QStringLiteral("AddressBook"), { { QStringLiteral("Name") }, { QStringLiteral("Number") } },
                    { { QStringLiteral("Anna Berg"), QStringLiteral("+4917012345601") } }) }) }),
        Feature(QStringLiteral("Camera roll"), 16,
            { Folder(QStringLiteral("DCIM"), { MediaBinary(QStringLiteral("IMG_0001.png"), QStringLiteral("png")) }) }),
    };
    ASSERT_TRUE(QDir().mkpath(devicesFolder));
    Write(Device(37, QStringLiteral("Quit phone"), {}, {}, features), QDir(devicesFolder).filePath(QStringLiteral("phone.json")));
}

} // namespace

// Only the beginning of the line, so it must be looked up with LogHolds, which searches within a
// message; LogCount compares whole messages and would not match a longer one.
const std::string DeadlineLine = "The cases were not closed within";

const EndingRow Signals[3] = {
    { "SIGTERM", Ending::Sigterm },
    { "SIGINT", Ending::Sigint },
    { "SIGHUP", Ending::Sighup },
};
const EndingRow ExaminersEnds[2] = {
    { "File -> Exit", Ending::FileExit },
    { "the window's close", Ending::WindowClose },
};
const EndingRow WindowsCloses[2] = {
    { "the window system's close of the window", Ending::WindowSystemClose },
    { "the window system's close of the wait dialog over the window", Ending::WaitDialogClose },
};
const EndingRow TheWorksCancel { "the work's own Cancel, then the window's close", Ending::TheWorksCancel };

QString RowCasePath(const TempFolder& cases)
{
    // A path outside Latin-1, which the program reaches through a link of its own.
    return cases.File(QStringLiteral("Дело 1.kr"));
}

// The monotonic clock is shared by the processes of the machine and is not moved by clock changes,
// so the time the child writes can be subtracted from the one RunTo takes. For example 12 s and
// 345678901 ns give 12345.
long long MonotonicMs()
{
    timespec now {};
    ::clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<long long>(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

// Must be called from a thread other than the window's: the end is queued for the window's thread,
// and PollUntil handles no events, so waiting on that same thread would keep the end from running.
// If the end does not begin within ShowWaitMs, the worker simply goes on.
void EndFromAWorker(const std::function<void()>& end)
{
    QMetaObject::invokeMethod(qApp, end, Qt::QueuedConnection);
    PollUntil(&EndUnderWay, ShowWaitMs);
}

// Sleeps without handling Qt events, unlike QTest::qWaitFor, so the condition must be brought
// about by another thread or a signal. It is checked before the time, hence at least once and once
// more after the last sleep: with a timeout of 120 ms the checks fall at about 0, 50, 100 and 150
// ms, and the last one returns false.
bool PollUntil(const std::function<bool()>& condition, int timeoutMs)
{
    const long long end = MonotonicMs() + timeoutMs;
    for (;;) {
        if (condition())
            return true;
        if (MonotonicMs() >= end)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
}

bool CaseShown(VelmoraKR& window)
{
    return QTest::qWaitFor([&window] { return !TreeKinds(window).isEmpty(); }, ShowWaitMs);
}

// Counts messages equal to the whole line and reads the log afresh on each call, so successive
// calls can show progress. The counts cover a single run only because RunTo removes the log
// beforehand.
int LogCount(const std::string& line)
{
    const std::vector<std::string> log = ReadLogMessages(Tracer::GetLogFilePath("GUI.log"));
    return static_cast<int>(std::count(log.begin(), log.end(), line));
}

bool LogHolds(const std::string& text)
{
    const std::vector<std::string> log = ReadLogMessages(Tracer::GetLogFilePath("GUI.log"));
    return std::any_of(log.begin(), log.end(), [&text](const std::string& line) { return line.find(text) != std::string::npos; });
}

// Usable only in the program's process once the window has made its controller through
// NotingEditions; before that shownController is null. The same holds for the two functions below.
ModelViewController::MVC_Model& ShownCaseModel()
{
    return ControllerParts::CaseModel(*shownController);
}

SearchManager& ShownSearch()
{
    return ControllerParts::Search(*shownController);
}

Acquisition::AcquisitionManager& ShownAcquisitions()
{
    return ControllerParts::Acquisitions(*shownController);
}

// Needs a moment with withDevice set, since RunTo then places the one phone waited for here. True
// means the acquisition was asked for, not that it is already running or has got anywhere.
bool StartAcquiringThePhone(VelmoraKR& window)
{
    // The one question: whether to close the open case.
    const ScopedModalHandler letGo([](QDialog&) { return int(QMessageBox::Yes); });
    window.findChild<QAbstractButton*>(QStringLiteral("pushButtonStartAcquisition_VKR_page"))->click();
    if (!QTest::qWaitFor([&window] { return DeviceCount(window) == 1; }, ShowWaitMs))
        return false;
    PickDevice(window, 0);
    Click(window, "pushButtonAcquireAllFeatures");
    return true;
}

// Fits a function that only brings the window to the moment. It ignores the end it is given, so
// RunTo's own call after the reach function asks for it.
Reach Once(bool (*reached)(VelmoraKR& window))
{
    return [reached](VelmoraKR& window, const QString&, const std::function<void()>&) { return reached(window); };
}

// The click at the bottom starts the open of the second case, and a timer firing in the event loop
// that the open runs while it waits asks for the end. The result is thus known only when the click
// returns. The timer's function refers to locals, which is sound because the timer is destroyed
// with them.
Reach EndDuringAnOpen(bool whileAttaching)
{
    return [whileAttaching](VelmoraKR& window, const QString& otherCase, const std::function<void()>& end) {
        if (!CaseShown(window))
            return false;
        bool reached = false;
        // The pool thread's attach waits for the quit, so that the quit comes while it runs however fast it is.
        if (whileAttaching)
            ShownCaseModel().GetDatabaseModel()->LifeCycle().SetBeforeAttach(
                [] { PollUntil(&Platform::ProgramQuitAsked, ShowWaitMs); });
        QTimer inTheWait;
        QObject::connect(&inTheWait, &QTimer::timeout, [&] {
            // A loop level below 2 means that no loop runs inside the application's own, so the
            // open is not waiting yet. While a modal dialog is up, the open is still at its
            // questions.
            if (reached || QThread::currentThread()->loopLevel() < 2 || QApplication::activeModalWidget())
                return;
            // The open of the command line's case has begun and ended before.
            if (LogCount("ModelViewController::MVC_Model::OpenCase [BEGIN]") != 2
                || LogCount("ModelViewController::MVC_Model::OpenCase [END]") != 1)
                return;
            if (!whileAttaching) {
                // Set before the end is asked, because the end may run a nested event loop in
                // which this timer fires again; the check at the top then returns at once.
                reached = true;
                end();
                return;
            }
            const int attachesEnded = LogCount(AttachEnded);
            // More attaches begun than ended means one is running: with two begun and one ended, 2
            // <= 1 is false and the end goes ahead, while at 1 and 1 the timer tries again.
            if (LogCount(AttachBegun) <= attachesEnded)
                return;
            // Here reached is still false during the end, so the timer itself must stop to keep a
            // nested event loop from asking a second time.
            inTheWait.stop();
            end();
            PollUntil(&Platform::ProgramQuitAsked, ShowWaitMs);
            // The moment counts only if no attach ended between the check and the quit. If the
            // count went from 1 to 2 meanwhile, the quit came too late and RunTo reports the
            // moment as not reached.
            reached = LogCount(AttachEnded) == attachesEnded;
        });
        inTheWait.start(1);
        const ScopedModalHandler answer([&otherCase](QDialog& dialog) {
            if (auto* files = qobject_cast<QFileDialog*>(&dialog)) {
                files->selectFile(otherCase);
                return int(QDialog::Accepted);
            }
            return int(QMessageBox::Yes);
        });
        window.findChild<QAbstractButton*>(QStringLiteral("pushButtonOpenCase_VKR_page"))->click();
        return reached;
    };
}

// The text has to keep the search busy long enough to be caught: a label that already gives the
// number of items found means the search is over, and the moment counts as not reached.
Reach EndWhileASearchRuns(const QString& text)
{
    return [text](VelmoraKR& window, const QString&, const std::function<void()>& end) {
        if (!CaseShown(window))
            return false;
        FindPart<QLineEdit>(window, "lineEditSearch").setText(text);
        Click(window, "pushButtonSearch");
        // The name as the system keeps it: fifteen characters of the class's.
        if (!QTest::qWaitFor([] { return ThreadRuns(QStringLiteral("Model::SearchTh")); }, ShowWaitMs)
            || LabelText(window, "labelSearchInProgress").endsWith(QStringLiteral(" items found.")))
            return false;
        end();
        return true;
    };
}

// Lies in the same folder as the other cases and ends in .kr, so RunTo's listing picks the saved
// file up and checks it with them.
QString SavedCasePath(const QString& otherCase)
{
    return QFileInfo(otherCase).dir().filePath(QStringLiteral("saved.kr"));
}

// The copy stands in only while askSave runs, then the default file system is put back. askSave
// should therefore return only when the save is over, all the more as the copy handed in by
// EndDuringASaveCopy refers to that function's locals.
void SaveThrough(
    const QString& otherCase, const ModelViewController::CaseFileSystem::Copy& copy, const std::function<void()>& askSave)
{
    MVC_Controller::SetCaseFileSystem({ {}, copy, {} });
    const ScopedModalHandler answer([&otherCase](QDialog& dialog) {
        if (qobject_cast<QFileDialog*>(&dialog))
            return ChooseFile(dialog, SavedCasePath(otherCase));
        // The save's question, Yes or OK.
        const auto* box = qobject_cast<QMessageBox*>(&dialog);
        // A message box that does not offer Yes gets OK; one that does, and a dialog of another
        // kind, gets Yes.
        return int(box && !box->standardButtons().testFlag(QMessageBox::Yes) ? QMessageBox::Ok : QMessageBox::Yes);
    });
    askSave();
    MVC_Controller::SetCaseFileSystem({});
}

bool EndDuringASaveCopy(const QString& otherCase, const std::function<void()>& end, const std::function<void()>& askSave)
{
    std::atomic_bool copied { false };
    SaveThrough(
        otherCase,
        [&end, &copied](const QString& from, const QString& to, Platform::CopyProgressRoutine progress, void* data) {
            // Queued for the window's thread, so the copy has to run on another one for the end to
            // arrive during the wait below.
            QMetaObject::invokeMethod(qApp, end, Qt::QueuedConnection);
            PollUntil(&EndAsked, ShowWaitMs);
            // Tells that the save got as far as copying, not that the end came in time, as it is
            // set after a wait that ran out as well. The real copy follows only now, so it runs
            // with the end already asked for.
            copied = true;
            return ModelViewController::CaseFileSystem().CopyFile(from, to, progress, data);
        },
        askSave);
    return copied;
}

bool EndDuringAnExport(VelmoraKR& window, const QString& otherCase, const std::function<void()>& end)
{
    if (!CaseShown(window))
        return false;
    std::atomic_bool reached { false };
    QObject hook;
    // Connected before the export is started, so that the first progress signal cannot be missed.
    EndAtTheFirst(ExportManager::Instance(), &ExportManager::signalOnProgressExport, hook, end, reached);
    PickMenuEntry(window, "pushButtonFile", QStringLiteral("Excel"));
    {
        // The inner block limits this handler to the browse button's file dialog; dialogs raised
        // by the save further down do not get its answer.
        const ScopedModalHandler choose([&otherCase](QDialog& dialog) {
            return ChooseFile(dialog, QFileInfo(otherCase).dir().filePath(QStringLiteral("case.xlsx")));
        });
        Click(window, "pushButtonExportBrowse");
    }
    Click(window, "pushButtonSaveReport");
    return QTest::qWaitFor([&reached] { return reached.load(); }, ShowWaitMs);
}

bool EndDuringTheSaveCopy(VelmoraKR& window, const QString& otherCase, const std::function<void()>& end)
{
    return CaseShown(window)
        && EndDuringASaveCopy(otherCase, end, [&window] { PickMenuEntry(window, "pushButtonFile", QStringLiteral("Save As")); });
}

// A folder below the row's own, which RunTo's listing of *.kr files does not enter; a case written
// there has to be looked at by the moment's own check.
QString DriveFolder(const QString& casesFolder)
{
    return QDir(casesFolder).filePath(QStringLiteral("drive"));
}

bool EndDuringTheCopyToADrive(VelmoraKR& window, const QString& otherCase, const std::function<void()>& end)
{
    if (!CaseShown(window))
        return false;
    // Must outlive the save, which is asked for within the call below, as it provides the only
    // removable drive reported.
    ScriptedDrives drives;
    drives.Report({ ScriptedDrives::Listed(Disk::Types::RemovableMedia, DriveFolder(QFileInfo(otherCase).path())) });
    return EndDuringASaveCopy(otherCase, end, [&window] { Click(window, "pushButtonSaveCase"); });
}

void QuitMoments::SetUp()
{
    MVC_Controller::SetWatcherFactory(std::make_shared<FakeWatcherFactory>(journal_));
    ASSERT_TRUE(WriteStandinCase(Source(false), false));
    ASSERT_TRUE(WriteStandinCase(Source(true), true));
}

void QuitMoments::TearDown()
{
    MVC_Controller::SetWatcherFactory(nullptr);
}

QString QuitMoments::Source(bool bookmarked) const
{
    return sources_.File(bookmarked ? QStringLiteral("bookmarked.kr") : QStringLiteral("plain.kr"));
}

void QuitMoments::RunTo(const Moment& moment, const EndingRow& ending)
{
    SCOPED_TRACE(std::string(moment.name) + ", then " + ending.name);
    const TempFolder cases;
    const QString casePath = RowCasePath(cases);
    const QString otherCase = cases.File(QStringLiteral("other.kr"));
    const QString askedAt = cases.File(QStringLiteral("asked-at"));
    const QString wentOnAt = cases.File(QStringLiteral("went-on"));
    const QString notReachedAt = cases.File(QStringLiteral("not-reached"));
    // Each row works on copies, so a case changed by one ending cannot affect the next row, and
    // the sources from SetUp serve them all.
    ASSERT_TRUE(QFile::copy(Source(moment.bookmarked), casePath));
    ASSERT_TRUE(QFile::copy(Source(false), otherCase));
    const std::string logPath = Tracer::GetLogFilePath("GUI.log");
    // Lines of an earlier row would spoil the counts that EndDuringAnOpen compares with 2 and 1,
    // and could make the deadline check fail for this one.
    std::remove(logPath.c_str());

    StartRun start;
    start.parameters = VKRNamespace::EditionParametersOf(moment.edition);
    if (moment.withDevice) {
        const QString devices = cases.File(QStringLiteral("devices"));
        PlacePhone(devices);
        auto factory = std::make_shared<FakeWatcherFactory>(journal_);
        factory->simulatedDevicesFolder = QFile::encodeName(devices).toStdString();
        MVC_Controller::SetWatcherFactory(factory);
    }
    if (moment.prepare)
        moment.prepare(cases);
    // Without these editions shownController stays null and the functions that reach the model,
    // search and acquisitions have nothing to work on.
    start.seams.editions = &NotingEditions();
    start.seams.initializeLoader = nullptr;
    start.seams.closeDeadline = moment.closeDeadline;
    // Asked once, from whichever thread the moment runs it on; a worker's request may come after the moment returned.
    std::atomic_bool endAsked { false };
    start.seams.afterShown = [&](VelmoraKR& window) {
        const std::function<void()> end = [&window, &endAsked, &ending, &moment, &cases] {
            // The exchange lets only the first caller through, even if a worker's request and the
            // one after the reach function come together.
            if (!endAsked.exchange(true))
                EndProgram(window, ending.how, moment, cases);
        };
        if (!moment.reach(window, otherCase, end)) {
            QFile notReached(notReachedAt);
            notReached.open(QIODevice::WriteOnly);
        }
        // Does nothing if the moment has already asked. Otherwise it ends the program, also when
        // the moment was missed, so that a failed row reports itself through the not-reached file
        // instead of running on.
        end();
    };
    PrepareEditionSettings(start.parameters, cases.Path());
    start.Run({ casePath });
    // Taken straight after the run, so that none of the checks below count towards the time the
    // program took.
    const long long ended = MonotonicMs();
    MVC_Controller::SetWatcherFactory(std::make_shared<FakeWatcherFactory>(journal_));

    EXPECT_FALSE(QFile::exists(notReachedAt)) << "the moment was not reached";
    EXPECT_FALSE(QFile::exists(wentOnAt)) << "the work ran on past its cancel";
    // The file exists only after a refusal, so being able to open it is the failure, and its
    // content is the reason shown.
    QFile refused(cases.File(QStringLiteral("refused")));
    EXPECT_FALSE(refused.open(QIODevice::ReadOnly)) << "the window refused the end: " << refused.readAll().toStdString();
    QFile asked(askedAt);
    ASSERT_TRUE(asked.open(QIODevice::ReadOnly)) << "the end was never asked";
    // If the end was asked at 12345 and the run was over at 13100, the program took 755 ms, which
    // must be less than the moment's promptEndMs.
    const long long took = ended - asked.readAll().toLongLong();
    EXPECT_LT(took, moment.promptEndMs) << "the program took " << took << " ms to end";
    EXPECT_FALSE(LogHolds(DeadlineLine)) << "the program ended by the guard's deadline";
    // Whichever termination signal came, the program ends as SIGTERM ends it; a crash in the close is no such end.
    EXPECT_EQ(start.EndingSignal(), BySignal(ending.how) ? SIGTERM : 0);
    if (!BySignal(ending.how)) {
        EXPECT_EQ(start.ExitStatus(), 0);
    }
    // With the cases the program opened, made or wrote beside it.
    QStringList beside;
    // Listed before the checks that follow, so it holds just what the run and its preparation
    // left. It has other.kr from the copy above and, after a save, saved.kr; the row's own case is
    // left out because it is checked by itself.
    for (const QString& name : QDir(cases.Path()).entryList({ QStringLiteral("*.kr") }, QDir::Files))
        if (cases.File(name) != casePath)
            beside << cases.File(name);
    ExpectClosedAtRest(cases, casePath);
    if (moment.validatesGood)
        ExpectOpensAgain(cases, beside);
    else
        EXPECT_TRUE(AtRestAndGood(beside)) << "a case beside the changed one is not at rest or does not validate good";
    if (moment.check)
        moment.check(cases);
}

void QuitMoments::ExpectOpensAgain(const TempFolder& cases, const QStringList& beside)
{
    // This plain.kr is the one in the row's folder, not the source of the same name that
    // Source(false) gives.
    EXPECT_TRUE(AtRestAndGood(QStringList { cases.File(QStringLiteral("plain.kr")) } + beside))
        << "a case is not at rest or does not validate good";
}
