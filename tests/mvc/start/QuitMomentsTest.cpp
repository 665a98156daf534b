// Whatever ends the program, at whatever moment, the case it had open is read-only at rest and its link is gone. The
// program start runs with the program's own edition table, real view and controller, in a child process of its own
// (StartRun); once its window is shown it is brought to a moment and ended there: by a termination signal, by
// File -> Exit or by the window's close. The end must come promptly, never by the 10-second guard of the signals.
#include "mainwindow/EditionTable.h"
#include "model/DatabaseModel.h"
#include "mvc/CaseFileSystem.h"
#include "mvc/MVC_Controller.h"
#include "mvc/start/EditionParameters.h"
#include "platform/process/ProgramQuit.h"
#include "platform/tracing/Tracer.h"
#include "tests/autodetect/Fakes.h"
#include "tests/mvc/start/EditionSettings.h"
#include "tests/mvc/start/StandinCase.h"
#include "tests/mvc/start/StartRun.h"
#include "tests/mvc/start/endtoend/WindowDriving.h"
#include "tests/support/EventWait.h"
#include "tests/support/LogReader.h"
#include "widgets/ModalSeam.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QMessageBox>
#include <QSettings>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <ctime>
#include <functional>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <utility>
#include <vector>

extern char** environ;

namespace {

// The end is prompt when the process has gone this long after it was asked.
constexpr int PromptEndMs = 5000;
// What the window shows may take long in a sanitised run on a busy machine.
constexpr int ShowWaitMs = 30000;
const std::string DeadlineLine = "The cases were not closed within";
// The program's own executable, started afresh, ends a little slower than a start in a child of the test.
constexpr int ExecutableEndMs = 8000;

long long MonotonicMs()
{
    timespec now {};
    ::clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<long long>(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

// Polls until the condition holds or the time is up; whether it held. The test's own process has no event loop: its
// children make their application objects.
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

// The program's executable, started with its arguments; killed when the test leaves it running.
class ProgramProcess {
public:
    ProgramProcess(const QString& executable, const QStringList& arguments)
    {
        std::vector<QByteArray> texts { QFile::encodeName(executable) };
        for (const QString& argument : arguments)
            texts.push_back(argument.toUtf8());
        std::vector<char*> argv;
        for (QByteArray& text : texts)
            argv.push_back(text.data());
        argv.push_back(nullptr);
        if (::posix_spawn(&pid_, argv[0], nullptr, nullptr, argv.data(), environ) != 0)
            pid_ = -1;
    }
    ~ProgramProcess()
    {
        if (Running()) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
        }
    }
    ProgramProcess(const ProgramProcess&) = delete;
    ProgramProcess& operator=(const ProgramProcess&) = delete;

    bool Started() const { return pid_ > 0; }
    pid_t Id() const { return pid_; }
    bool Running()
    {
        if (!Started() || ended_)
            return false;
        ended_ = ::waitpid(pid_, nullptr, WNOHANG) == pid_;
        return !ended_;
    }

private:
    pid_t pid_ = -1;
    bool ended_ = false;
};

enum class Ending { Sigterm, Sigint, Sighup, FileExit, WindowClose };

struct EndingRow {
    const char* name;
    Ending how;
};

const EndingRow Signals[] = {
    { "SIGTERM", Ending::Sigterm },
    { "SIGINT", Ending::Sigint },
    { "SIGHUP", Ending::Sighup },
};
const EndingRow ExaminersEnds[] = {
    { "File -> Exit", Ending::FileExit },
    { "the window's close", Ending::WindowClose },
};

bool BySignal(Ending how)
{
    return how == Ending::Sigterm || how == Ending::Sigint || how == Ending::Sighup;
}

// Ends the program the row's way; the time it was asked goes to the file first.
void EndProgram(VelmoraKR& window, Ending how, const QString& askedAtFile)
{
    QFile asked(askedAtFile);
    if (asked.open(QIODevice::WriteOnly))
        asked.write(QByteArray::number(MonotonicMs()));
    asked.close();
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
    case Ending::WindowClose:
        window.close();
        break;
    }
}

// Waits until the window shows the case's evidence tree.
bool CaseShown(VelmoraKR& window)
{
    return WaitUntil([&window] { return !TreeKinds(window).isEmpty(); }, ShowWaitMs);
}

// Picks the categories of the tree in turn until one shows grid tables; whether one did.
bool ShowAGridTable(VelmoraKR& window)
{
    if (!CaseShown(window))
        return false;
    for (const int kind : TreeKinds(window)) {
        SelectCategory(window, kind);
        if (WaitUntil([&window] { return !GridTabs(window).isEmpty(); }, 2000))
            return true;
    }
    return false;
}

// A moment of the program: how its case is made and what the examiner did before the end comes. `reach` brings the
// window there and says whether it did; the end comes where it calls `end` (inside a question, as a worker runs), or
// once it has returned.
using Reach = std::function<bool(VelmoraKR& window, const QString& otherCase, const std::function<void()>& end)>;
struct Moment {
    const char* name;
    bool bookmarked;
    Reach reach;
};

// A moment that the window has reached once the condition holds.
Reach Once(bool (*reached)(VelmoraKR& window))
{
    return [reached](VelmoraKR& window, const QString&, const std::function<void()>&) { return reached(window); };
}

// The welcome page's Open Case with another case chosen: the question whether to close the open one comes up.
bool AskToCloseForAnother(VelmoraKR& window, const QString& otherCase, const std::function<void()>& whileAsked)
{
    bool asked = false;
    const ScopedModalHandler answer([&](QDialog& dialog) {
        if (auto* files = qobject_cast<QFileDialog*>(&dialog)) {
            files->selectFile(otherCase);
            return int(QDialog::Accepted);
        }
        asked = true;
        whileAsked();
        return dialog.exec();
    });
    window.findChild<QAbstractButton*>(QStringLiteral("pushButtonOpenCase_VKR_page"))->click();
    return asked;
}

// File -> Save As with a path beside the case chosen: the window waits while a worker copies the case. The copy ends
// the program as it begins and goes on once the quit has been asked, so the quit comes in the middle of the wait.
bool EndDuringTheSaveCopy(VelmoraKR& window, const QString& otherCase, const std::function<void()>& end)
{
    using ModelViewController::CaseFileSystem;
    if (!CaseShown(window))
        return false;
    std::atomic_bool copied { false };
    ModelViewController::MVC_Controller::SetCaseFileSystem({ {},
        [&](const QString& from, const QString& to, Platform::CopyProgressRoutine progress, void* data) {
            end();
            PollUntil(&Platform::ProgramQuitAsked, ShowWaitMs);
            copied = true;
            return CaseFileSystem().CopyFile(from, to, progress, data);
        },
        {} });
    const ScopedModalHandler answer([&otherCase](QDialog& dialog) {
        if (qobject_cast<QFileDialog*>(&dialog))
            return ChooseFile(dialog, QFileInfo(otherCase).dir().filePath(QStringLiteral("saved.kr")));
        return dialog.exec();
    });
    PickMenuEntry(window, "pushButtonFile", QStringLiteral("Save As"));
    ModelViewController::MVC_Controller::SetCaseFileSystem({});
    return copied;
}

// Whether a thread of this process runs under the name, which Qt gives a thread from its class.
bool ThreadRuns(const QString& name)
{
    const QDir tasks(QStringLiteral("/proc/self/task"));
    for (const QString& task : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile comm(tasks.filePath(task + QStringLiteral("/comm")));
        if (comm.open(QIODevice::ReadOnly) && QString::fromUtf8(comm.readAll()).trimmed() == name)
            return true;
    }
    return false;
}

// A search for a text that several cells of the case hold: the search thread hands each hit to the window and waits
// until it has been taken, so it runs on while the window has hits to take. The end comes while it runs.
bool EndWhileASearchRuns(VelmoraKR& window, const QString&, const std::function<void()>& end)
{
    if (!CaseShown(window))
        return false;
    FindPart<QLineEdit>(window, "lineEditSearch").setText(QStringLiteral("+49"));
    Click(window, "pushButtonSearch");
    // The name as the system keeps it: fifteen characters of the class's.
    if (!WaitUntil([] { return ThreadRuns(QStringLiteral("Model::SearchTh")); }, ShowWaitMs)
        || LabelText(window, "labelSearchInProgress").endsWith(QStringLiteral(" items found.")))
        return false;
    end();
    return true;
}

// How often the log says the window's open of a case has begun and ended.
std::pair<int, int> OpensBegunAndEnded(const std::string& logPath)
{
    const std::vector<std::string> log = ReadLogMessages(logPath);
    const auto count = [&log](const std::string& line) { return static_cast<int>(std::count(log.begin(), log.end(), line)); };
    return { count("ModelViewController::MVC_Model::OpenCase [BEGIN]"), count("ModelViewController::MVC_Model::OpenCase [END]") };
}

// The welcome page's Open Case with the other case chosen and the question to close the open one answered Yes: the
// open waits while a pool thread attaches the case and reads it. The end comes from a timer that fires inside that
// wait: the open has begun and not ended, and the window runs a loop of its own with no question up.
bool EndDuringAnOpen(VelmoraKR& window, const QString& otherCase, const std::function<void()>& end)
{
    if (!CaseShown(window))
        return false;
    const std::string logPath = Tracer::GetLogFilePath("GUI.log");
    bool reached = false;
    QTimer inTheWait;
    QObject::connect(&inTheWait, &QTimer::timeout, [&] {
        if (reached || QThread::currentThread()->loopLevel() < 2 || QApplication::activeModalWidget())
            return;
        const auto [begun, ended] = OpensBegunAndEnded(logPath);
        // The open of the command line's case has begun and ended before.
        if (begun == 2 && ended == 1) {
            reached = true;
            end();
        }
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
}

class QuitMoments : public ::testing::Test {
protected:
    void SetUp() override
    {
        ModelViewController::MVC_Controller::SetWatcherFactory(std::make_shared<FakeWatcherFactory>(journal_));
        ASSERT_TRUE(WriteStandinCase(Source(false), false));
        ASSERT_TRUE(WriteStandinCase(Source(true), true));
    }
    void TearDown() override { ModelViewController::MVC_Controller::SetWatcherFactory(nullptr); }

    QString Source(bool bookmarked) const
    {
        return sources_.File(bookmarked ? QStringLiteral("bookmarked.kr") : QStringLiteral("plain.kr"));
    }

    // One start with the case on its command line, brought to the moment and ended there.
    void RunTo(const Moment& moment, const EndingRow& ending)
    {
        SCOPED_TRACE(std::string(moment.name) + ", then " + ending.name);
        const TempFolder cases;
        // A path outside Latin-1, which the program reaches through a link of its own.
        const QString casePath = cases.File(QStringLiteral("Дело 1.kr"));
        const QString otherCase = cases.File(QStringLiteral("other.kr"));
        const QString askedAt = cases.File(QStringLiteral("asked-at"));
        const QString notReachedAt = cases.File(QStringLiteral("not-reached"));
        ASSERT_TRUE(QFile::copy(Source(moment.bookmarked), casePath));
        ASSERT_TRUE(QFile::copy(Source(false), otherCase));
        const std::string logPath = Tracer::GetLogFilePath("GUI.log");
        std::remove(logPath.c_str());

        StartRun start;
        start.seams.editions = &ProgramEditions();
        start.seams.initializeLoader = nullptr;
        start.seams.afterShown = [&](VelmoraKR& window) {
            // Asked once, from whichever thread the moment runs it on.
            std::atomic_bool asked { false };
            const std::function<void()> end = [&] {
                if (!asked.exchange(true))
                    EndProgram(window, ending.how, askedAt);
            };
            if (!moment.reach(window, otherCase, end)) {
                QFile notReached(notReachedAt);
                notReached.open(QIODevice::WriteOnly);
            }
            end();
        };
        PrepareEditionSettings(start.parameters, cases.Path());
        start.Run({ casePath });
        const long long ended = MonotonicMs();

        EXPECT_FALSE(QFile::exists(notReachedAt)) << "the moment was not reached";
        QFile asked(askedAt);
        ASSERT_TRUE(asked.open(QIODevice::ReadOnly)) << "the end was never asked";
        const long long took = ended - asked.readAll().toLongLong();
        EXPECT_LT(took, PromptEndMs) << "the program took " << took << " ms to end";
        const std::vector<std::string> log = ReadLogMessages(logPath);
        EXPECT_TRUE(std::none_of(log.begin(), log.end(), [](const std::string& line) {
            return line.find(DeadlineLine) != std::string::npos;
        })) << "the program ended by the guard's deadline";
        if (BySignal(ending.how))
            EXPECT_EQ(start.ExitStatus(), -1) << "the signal did not end the process";
        else
            EXPECT_EQ(start.ExitStatus(), 0);
        ExpectClosedAtRest(cases, casePath);
        // With the cases the program opened or wrote beside it.
        QStringList beside { otherCase };
        if (QFile::exists(cases.File(QStringLiteral("saved.kr"))))
            beside << cases.File(QStringLiteral("saved.kr"));
        ExpectOpensAgain(cases, beside);
    }

    // The case through the Latin-1 name that ExpectClosedAtRest gave it, and the cases of Latin-1 paths beside it.
    static void ExpectOpensAgain(const TempFolder& cases, const QStringList& beside = {})
    {
        EXPECT_TRUE(AtRestAndGood(QStringList { cases.File(QStringLiteral("plain.kr")) } + beside))
            << "a case is not at rest or does not validate good";
    }

    Journal journal_;
    TempFolder sources_;
};

// Each suite a test of its own for the test runner, which keeps each one's time short.
class QuitMomentsByTheExaminer : public QuitMoments { };
class QuitMomentsOfTheExecutable : public QuitMoments { };

const Moment JustOpened { "just opened", false, Once(&CaseShown) };
const Moment BookmarkedOpened { "a bookmarked case just opened", true, Once(&CaseShown) };
const Moment TableShown { "a category with a table shown", false, Once(&ShowAGridTable) };
const Moment BookmarkedTableShown { "a bookmarked case's table shown", true, Once(&ShowAGridTable) };
const Moment QuestionUp { "a question up", true, &AskToCloseForAnother };
const Moment SaveCopyRunning { "the copy of a save running", true, &EndDuringTheSaveCopy };
const Moment SearchRunning { "a search running", true, &EndWhileASearchRuns };
const Moment OpenRunning { "another case's open running", true, &EndDuringAnOpen };

TEST_F(QuitMoments, ATerminationSignalAtEachMomentClosesTheCaseAtRestPromptly)
{
    for (const Moment& moment : { JustOpened, BookmarkedOpened, TableShown, BookmarkedTableShown, QuestionUp, SaveCopyRunning,
             SearchRunning, OpenRunning })
        for (const EndingRow& ending : Signals)
            RunTo(moment, ending);
}

TEST_F(QuitMomentsByTheExaminer, TheExaminersEndAtEachMomentClosesTheCaseAtRestPromptly)
{
    for (const Moment& moment : { JustOpened, BookmarkedOpened, TableShown, BookmarkedTableShown })
        for (const EndingRow& ending : ExaminersEnds)
            RunTo(moment, ending);
}

// The program's own executable as the examiner starts it, a bookmarked case on its command line, signalled a while
// after the start with nothing done in its window.
TEST_F(QuitMomentsOfTheExecutable, TheProgramSignalledAWhileAfterItOpenedABookmarkedCaseEndsPromptly)
{
    const struct {
        int afterOpenMs;
        EndingRow ending;
    } rows[] = {
        { 10000, { "SIGTERM", Ending::Sigterm } },
        { 25000, { "SIGINT", Ending::Sigint } },
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(std::to_string(row.afterOpenMs) + " ms after the open, then " + row.ending.name);
        const TempFolder cases;
        const QString casePath = cases.File(QStringLiteral("Дело 1.kr"));
        ASSERT_TRUE(QFile::copy(Source(true), casePath));
        const std::string logPath = Tracer::GetLogFilePath("GUI.log");
        std::remove(logPath.c_str());
        const VKRNamespace::EditionParameters& edition = VKRNamespace::EditionParametersOf(0);
        const TempFolder home;
        const TempFolder runtime;
        setenv("HOME", home.Path().toUtf8().constData(), 1);
        setenv("XDG_RUNTIME_DIR", runtime.Path().toUtf8().constData(), 1);
        PrepareEditionSettings(edition, cases.Path());
        // Qt keeps the settings folder it found first: the program is shown the same one.
        const QString settingsFolder = QFileInfo(QFileInfo(QSettings().fileName()).path()).path();
        setenv("XDG_CONFIG_HOME", QFile::encodeName(settingsFolder).constData(), 1);

        const QString executable
            = QFileInfo(QFileInfo(QStringLiteral("/proc/self/exe")).symLinkTarget()).dir().filePath(QStringLiteral("VelmoraKR"));
        ProgramProcess program(executable, { casePath });
        ASSERT_TRUE(program.Started());
        const auto logHas = [&logPath](const std::string& text) {
            const std::vector<std::string> log = ReadLogMessages(logPath);
            return std::any_of(
                log.begin(), log.end(), [&text](const std::string& line) { return line.find(text) != std::string::npos; });
        };
        ASSERT_TRUE(PollUntil(
            [&] { return !program.Running() || logHas("ModelViewController::MVC_Model::OpenCase [END]"); }, ShowWaitMs * 4));
        ASSERT_TRUE(program.Running());
        // The moment is a time after the start, counted from the open's end, which a sanitised start on a busy
        // machine may reach late: the program runs on by itself meanwhile.
        std::this_thread::sleep_for(std::chrono::milliseconds(row.afterOpenMs));
        ::kill(program.Id(), row.ending.how == Ending::Sigterm ? SIGTERM : SIGINT);
        const long long asked = MonotonicMs();
        ASSERT_TRUE(PollUntil([&] { return !program.Running(); }, 20000)) << "the signal did not end the program";
        EXPECT_LT(MonotonicMs() - asked, ExecutableEndMs) << "the program took " << MonotonicMs() - asked << " ms to end";
        EXPECT_FALSE(logHas(DeadlineLine)) << "the program ended by the guard's deadline";
        ExpectClosedAtRest(cases, casePath);
        ExpectOpensAgain(cases);
    }
}

} // namespace
