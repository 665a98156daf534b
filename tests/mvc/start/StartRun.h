#pragma once

#include "mvc/start/ProgramStart.h"
#include "tests/support/TempFolder.h"

#include <QStringList>

#include <array>
#include <functional>
#include <string>
#include <vector>

class QDialog;

// One run of the program start in a child process of the test (it makes the application object and takes instance
// locks for the rest of its process), in a private HOME and runtime folder, offscreen, with a test edition table whose
// entry of the run's edition makes the scripted fake controller. By default it answers that neither this program nor
// another tool runs, hands the version "3.5.0.0", records the loader call and closes the window once it has been
// shown. What the child saw comes back to the test through a pipe.
class StartRun {
public:
    StartRun();

    // Starts the program in a child process with these arguments after the program's own path; the start's result,
    // or -1 when the child ended without one.
    int Run(const QStringList& arguments = {});
    // The same in this process, for a test that is a process of its own (a death test).
    int RunHere(const QStringList& arguments = {});

    // For whenShown: an observation of the child, which the test reads in Notes().
    void Note(const QString& note) { notes_ << note; }
    const QStringList& Notes() const { return notes_; }

    // What the run did, in order: "loader <major> <minor> <build> <revision> <plug-ins folder> <service>",
    // "controller", "case handed over", "update question", "splash shown", "window shown", "after shown",
    // "window closed".
    const std::vector<std::string>& Events() const { return events_; }
    bool Saw(const std::string& event) const;
    // The paths the window handed the controller to open.
    const QStringList& OpenedCases() const { return openedCases_; }
    // The dialogs run through the modal seam: "<class> | <title>", for a message box then
    // " | <text> | icon <icon> | buttons <buttons>", and " | parent" or " | no parent".
    const QStringList& Dialogs() const { return dialogs_; }
    // Whether the single-instance lock was still held when the start returned (the start's, once it took it).
    bool LockHeldAtEnd() const { return notes_.contains(LockHeldNote); }
    // Whether an open file description holds the single-instance lock.
    static bool SingleInstanceLockHeld();
    static QString SingleInstanceLockPath();

    VKRNamespace::EditionParameters parameters = VKRNamespace::EditionParametersOf(0);
    VKRNamespace::StartSeams seams;
    // Runs where the start runs, just before it, after the run's HOME and runtime folder are set.
    std::function<void()> beforeStart;
    // Runs in the shown window's event loop before the run closes the window.
    std::function<void(VelmoraKR& window)> whenShown;
    // Runs as a dialog comes up through the modal seam, before the run answers it.
    std::function<void(QDialog& dialog)> whenAsked;
    // With this set, the child ends as the program ends once the start has returned: through exit(), with the static
    // destructors, the libraries' exit handlers and LeakSanitizer's check, whose report, like any other sanitizer's,
    // makes the exit status non-zero. Otherwise the child leaves at once, without any of them.
    bool endAsTheProgram = false;
    // The child's exit status, or -1 when a signal ended it.
    int ExitStatus() const { return exitStatus_; }
    // The signal that ended the child, 0 when it exited.
    int EndingSignal() const { return endingSignal_; }

private:
    static const QString LockHeldNote;

    void NoteEvent(const std::string& event) { events_.push_back(event); }
    QByteArray Record(int result) const;
    int ReadRecord(const QByteArray& record);
    EditionTable TestTable();

    TempFolder home_;
    TempFolder runtime_;
    EditionTable table_;
    std::vector<std::string> events_;
    QStringList openedCases_;
    QStringList dialogs_;
    QStringList notes_;
    int exitStatus_ = -1;
    int endingSignal_ = 0;
};
