// Whatever ends the program, at whatever moment, the case it had open is read-only at rest and its link is gone: the
// moments the examiner brings about with a case open, and the program's own executable signalled a while after its
// start. The harness, QuitMoments.h, runs each row in a child process of its own.
#include "tests/mvc/start/QuitMoments.h"
#include "mainwindow/VelmoraKR.h"
#include "mvc/MVC_Controller.h"
#include "mvc/start/EditionParameters.h"
#include "platform/tracing/Tracer.h"
#include "tests/mvc/start/EditionSettings.h"
#include "tests/mvc/start/StandinCase.h"
#include "tests/mvc/start/endtoend/WindowDriving.h"
#include "widgets/ModalSeam.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QSettings>
#include <QTest>

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <vector>

extern char** environ;

namespace {

// The program's own executable, started afresh, ends a little slower than a start in a child of the test.
constexpr int ExecutableEndMs = 8000;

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

// Picks the categories of the tree in turn until one shows grid tables; whether one did.
bool ShowAGridTable(VelmoraKR& window)
{
    if (!CaseShown(window))
        return false;
    for (const int kind : TreeKinds(window)) {
        SelectCategory(window, kind);
        if (QTest::qWaitFor([&window] { return !GridTabs(window).isEmpty(); }, 2000))
            return true;
    }
    return false;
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

// Each suite a test of its own for the test runner, which keeps each one's time short.
class QuitMomentsByTheExaminer : public QuitMoments { };
class QuitMomentsOfTheExecutable : public QuitMoments { };
class QuitMomentsOfTheKrBox : public QuitMoments { };

const Moment JustOpened { "just opened", false, Once(&CaseShown) };
const Moment BookmarkedOpened { "a bookmarked case just opened", true, Once(&CaseShown) };
const Moment TableShown { "a category with a table shown", false, Once(&ShowAGridTable) };
const Moment BookmarkedTableShown { "a bookmarked case's table shown", true, Once(&ShowAGridTable) };
const Moment QuestionUp { "a question up", true, &AskToCloseForAnother };
const Moment SaveCopyRunning { "the copy of a save running", true, &EndDuringTheSaveCopy };
// Several cells of the case hold the text.
const Moment SearchRunning { "a search running", true, EndWhileASearchRuns(QStringLiteral("+49")) };
const Moment OpenRunning { "another case's open running", true, EndDuringAnOpen(false) };
// The KR Box's copy of its case to a flash drive, which must leave nothing of itself on the drive when it is cut.
const Moment DriveCopyRunning = [] {
    Moment moment { "the copy to a flash drive running", false, &EndDuringTheCopyToADrive };
    moment.edition = 2;
    moment.prepare = [](const TempFolder& cases) { ASSERT_TRUE(QDir().mkpath(DriveFolder(cases.Path()))); };
    moment.check = [](const TempFolder& cases) {
        EXPECT_EQ(
            QDir(DriveFolder(cases.Path())).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList())
            << "the copy left something on the drive";
    };
    return moment;
}();

TEST_F(QuitMoments, ATerminationSignalAtEachMomentClosesTheCaseAtRestPromptly)
{
    for (const Moment& moment : { JustOpened, BookmarkedOpened, TableShown, BookmarkedTableShown, QuestionUp, SaveCopyRunning,
             SearchRunning, OpenRunning })
        for (const EndingRow& ending : Signals)
            RunTo(moment, ending);
}

TEST_F(QuitMomentsByTheExaminer, TheExaminersEndAtEachMomentClosesTheCaseAtRestPromptly)
{
    for (const Moment& moment : { JustOpened, BookmarkedOpened, TableShown, BookmarkedTableShown, SaveCopyRunning })
        for (const EndingRow& ending : ExaminersEnds)
            RunTo(moment, ending);
}

// The copy to a flash drive ends as Save As's copy does, at a signal and at the examiner's close of the window or of
// the wait dialog over it: the copy is cut, and the case stays closed at rest where it was.
TEST_F(QuitMomentsOfTheKrBox, TheEndDuringTheCopyToAFlashDriveLeavesNothingOnItAndTheCaseAtRest)
{
    for (const EndingRow& ending : Signals)
        RunTo(DriveCopyRunning, ending);
    for (const EndingRow& ending : WindowsCloses)
        RunTo(DriveCopyRunning, ending);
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
        ASSERT_TRUE(PollUntil(
            [&] { return !program.Running() || LogHolds("ModelViewController::MVC_Model::OpenCase [END]"); }, ShowWaitMs * 4));
        ASSERT_TRUE(program.Running());
        // The moment is a time after the start, counted from the open's end, which a sanitised start on a busy
        // machine may reach late: the program runs on by itself meanwhile.
        std::this_thread::sleep_for(std::chrono::milliseconds(row.afterOpenMs));
        ::kill(program.Id(), row.ending.how == Ending::Sigterm ? SIGTERM : SIGINT);
        const long long asked = MonotonicMs();
        ASSERT_TRUE(PollUntil([&] { return !program.Running(); }, 20000)) << "the signal did not end the program";
        EXPECT_LT(MonotonicMs() - asked, ExecutableEndMs) << "the program took " << MonotonicMs() - asked << " ms to end";
        EXPECT_FALSE(LogHolds(DeadlineLine)) << "the program ended by the guard's deadline";
        ExpectClosedAtRest(cases, casePath);
        ExpectOpensAgain(cases);
    }
}

} // namespace
