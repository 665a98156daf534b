/*
 * Runs the program start in a forked child and brings what it saw back to the test as lines of
 * text over a pipe. The constructor fills the seams; Run forks, and the child calls RunHere, which
 * gathers events, opened cases, dialogs and notes. Record turns these into lines, and ReadRecord
 * in the parent appends them to the parent's own lists. The child works on a copy of this object,
 * so the hooks must be set before Run, and a variable that a hook changes in the child stays
 * unchanged in the test.
 */
#include "tests/mvc/start/StartRun.h"

#include "mainwindow/InstanceLock.h"
#include "tests/mvc/support/FakeController.h"
#include "tests/support/ForkedChild.h"
#include "widgets/ModalSeam.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QFile>
#include <QMessageBox>
#include <QSplashScreen>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// The record's line for a check that failed in the child.
const char* const FailedCheckLine = "failed check";

// Notes the shows of the splash screen and of the main window, application-wide.
class ShowWatch : public QObject {
public:
    // Needs the application object to exist already; as its child, the watch is deleted together
    // with it.
    ShowWatch(std::function<void(const std::string&)> note)
        : QObject(QCoreApplication::instance())
        , note_(std::move(note))
    {
        QCoreApplication::instance()->installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show) {
            if (qobject_cast<QSplashScreen*>(watched))
                note_("splash shown");
            else if (qobject_cast<VelmoraKR*>(watched))
                note_("window shown");
        }
        // False passes the event on to its receiver, so watching does not change how the windows
        // behave.
        return false;
    }

private:
    std::function<void(const std::string&)> note_;
};

QString DescribeDialog(const QDialog& dialog)
{
    QString text = QString::fromLatin1(dialog.metaObject()->className()) + " | " + dialog.windowTitle();
    // The numbers are filled into the literal before it is joined on, so a "%1" in the box's own
    // text stays as it is. A warning box with just an OK button ends in "icon 2 | buttons 1024".
    if (const auto* box = qobject_cast<const QMessageBox*>(&dialog))
        text += " | " + box->text() + QStringLiteral(" | icon %1 | buttons %2").arg(box->icon()).arg(box->standardButtons());
    text += dialog.parentWidget() ? " | parent" : " | no parent";
    return text;
}

} // namespace

StartRun::StartRun()
{
    setenv("HOME", home_.Path().toUtf8().constData(), 1);
    setenv("XDG_RUNTIME_DIR", runtime_.Path().toUtf8().constData(), 1);
    // Comes after the variables are set, so that the runtime folder is looked up anew from the
    // private one.
    InstanceLock::ForgetRuntimeFolder();

    table_ = TestTable();
    // The seams point into this object, and their lambdas capture it, so it must stay in place
    // until the run is over.
    seams.editions = &table_;
    seams.isAlreadyRunning = [] { return false; };
    seams.isOtherToolRunning = [] { return false; };
    seams.version = [] { return QStringLiteral("3.5.0.0"); };
    seams.initializeLoader = [this](unsigned major, unsigned minor, unsigned build, unsigned revision,
                                 const char16_t* pluginsFolder, int serviceCode) {
        NoteEvent("loader " + std::to_string(major) + " " + std::to_string(minor) + " " + std::to_string(build) + " "
            + std::to_string(revision) + " " + QString::fromStdU16String(pluginsFolder).toStdString() + " "
            + std::to_string(serviceCode));
        // Zero is the loader's answer for a successful start.
        return 0;
    };
    seams.afterShown = [this](VelmoraKR& window) {
        NoteEvent("after shown");
        if (whenShown)
            whenShown(window);
        window.close();
        // A window that refused to close would keep the event loop running for good. Quitting ends
        // it, and the missing "window closed" event tells the test.
        if (window.isVisible())
            QCoreApplication::quit();
        else
            NoteEvent("window closed");
    };
}

const QString StartRun::LockHeldNote = QStringLiteral("single-instance lock held at the end");

int StartRun::Run(const QStringList& arguments)
{
    int channel[2];
    if (::pipe(channel) != 0)
        return -1;
    // Whatever the test has buffered is written once, not again by a child that leaves through exit().
    std::fflush(nullptr);
    const pid_t child = ForkChild();
    if (child == 0) {
        ::close(channel[0]);
        // Nothing is written before the start has returned, so a child that dies during it leaves
        // an empty record and Run returns -1.
        QByteArray record = Record(RunHere(arguments));
        if (ChildCheckHasFailed())
            record += "\n" + QByteArray(FailedCheckLine);
        // A write may take fewer bytes than offered; the next one goes on behind them.
        for (qint64 written = 0; written < record.size();) {
            const ssize_t count = ::write(channel[1], record.constData() + written, static_cast<size_t>(record.size() - written));
            if (count <= 0)
                break;
            written += count;
        }
        ::close(channel[1]);
        if (endAsTheProgram)
            std::exit(0);
        // The test's own exit handlers (its temporary folders among them) are left to the test.
        ::_exit(0);
    }
    ::close(channel[1]);
    // The pipe is emptied before the wait: a child whose record exceeds the pipe's buffer blocks
    // in write until someone reads, and waiting first would block both. The end of the data is
    // seen because the parent has closed its own writing end.
    QByteArray record;
    char buffer[4096];
    for (ssize_t count; (count = ::read(channel[0], buffer, sizeof buffer)) != 0;)
        if (count > 0)
            record.append(buffer, static_cast<int>(count));
        else if (errno != EINTR)
            break;
    ::close(channel[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    exitStatus_ = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    endingSignal_ = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
    return ReadRecord(record);
}

// One line per entry, "<kind> <text>"; the texts hold no line breaks.
QByteArray StartRun::Record(int result) const
{
    QStringList lines { QStringLiteral("result %1").arg(result) };
    for (const std::string& event : events_)
        lines << "event " + QString::fromStdString(event);
    for (const QString& path : openedCases_)
        lines << "opened " + path;
    for (const QString& dialog : dialogs_)
        lines << "dialog " + dialog;
    for (const QString& note : notes_)
        lines << "note " + note;
    return lines.join('\n').toUtf8();
}

// Appends to the lists, so a second Run on the same object adds to what the first one noted. The
// result stays -1 when no result line came.
int StartRun::ReadRecord(const QByteArray& record)
{
    int result = -1;
    for (const QString& line : QString::fromUtf8(record).split('\n', Qt::SkipEmptyParts)) {
        const QString kind = line.section(' ', 0, 0);
        // Everything behind the first space: "event window shown" gives the kind "event" and the
        // text "window shown".
        const QString text = line.section(' ', 1);
        if (line == QLatin1String(FailedCheckLine))
            ADD_FAILURE() << "a check failed in the program's process (its output above says which)";
        else if (kind == QLatin1String("result"))
            result = text.toInt();
        else if (kind == QLatin1String("event"))
            events_.push_back(text.toStdString());
        else if (kind == QLatin1String("opened"))
            openedCases_ << text;
        else if (kind == QLatin1String("dialog"))
            dialogs_ << text;
        else if (kind == QLatin1String("note"))
            notes_ << text;
    }
    return result;
}

int StartRun::RunHere(const QStringList& arguments)
{
    if (beforeStart)
        beforeStart();
    std::vector<QByteArray> texts { QByteArrayLiteral("program_start_tests") };
    for (const QString& argument : arguments)
        texts.push_back(argument.toUtf8());
    std::vector<char*> argv;
    // The pointers are taken once all texts are in place, and the texts outlive the start, which
    // works on these buffers. With one argument, argc is 2 and argv holds three entries, the last
    // one null.
    for (QByteArray& text : texts)
        argv.push_back(text.data());
    argv.push_back(nullptr);
    int argc = static_cast<int>(texts.size());

    const ScopedModalHandler answer([this](QDialog& dialog) {
        dialogs_ << DescribeDialog(dialog);
        if (whenAsked)
            whenAsked(dialog);
        // The answer for every dialog, message box or not; whenAsked can act on the dialog but not
        // change this value.
        return int(QMessageBox::Ok);
    });
    const int result = VKRNamespace::StartProgram(argc, argv.data(), parameters, seams);
    if (SingleInstanceLockHeld())
        Note(LockHeldNote);
    return result;
}

bool StartRun::Saw(const std::string& event) const
{
    return std::find(events_.begin(), events_.end(), event) != events_.end();
}

EditionTable StartRun::TestTable()
{
    EditionTable table;
    // Every edition gets the same maker, so the run works whichever edition its parameters name.
    for (EditionEntry& entry : table)
        entry.makeController = [this](Ui::VelmoraKRClass*, VelmoraKR*, ModelViewController::IView*) {
            NoteEvent("controller");
            // Made here because the application object exists by the time a controller is made.
            new ShowWatch([this](const std::string& event) { NoteEvent(event); });
            ControllerHandle handle = FakeController::Handle(std::make_shared<FakeController>());
            handle.OpenCaseFile = [this](const QString& path) {
                NoteEvent("case handed over");
                openedCases_ << path;
            };
            handle.ScheduleUpdateQuestion = [this] { NoteEvent("update question"); };
            return handle;
        };
    return table;
}

QString StartRun::SingleInstanceLockPath()
{
    return InstanceLock::PathInRuntimeFolder(QString::fromStdWString(VelmoraKR::GetInstanceMutexName()), ".lock");
}

bool StartRun::SingleInstanceLockHeld()
{
    // Without O_CREAT, so asking does not create the file; a file that is missing counts as not
    // held.
    const int descriptor = ::open(QFile::encodeName(SingleInstanceLockPath()).constData(), O_RDWR | O_CLOEXEC);
    if (descriptor < 0)
        return false;
    // A flock belongs to the open file description, so this second opening is refused even when
    // the same process holds the lock. If the lock was free, the close below gives it back at
    // once.
    const bool held = ::flock(descriptor, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK;
    ::close(descriptor);
    return held;
}
