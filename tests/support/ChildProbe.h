#pragma once

#include <QString>
#include <QStringList>

#include <sys/types.h>

// A program for the program under test to start: a shell script that records its process id, its first argument and
// the descriptors it holds (from /proc) and then, when asked to, stays running until the probe goes, which ends it.
class ChildProbe {
public:
    // The script, called name, and its record live in the folder.
    ChildProbe(const QString& folder, bool staysRunning, const QString& name = QStringLiteral("probe"));
    ~ChildProbe();
    ChildProbe(const ChildProbe&) = delete;
    ChildProbe& operator=(const ChildProbe&) = delete;

    QString Program() const { return program_; }
    // Waits for the record; false when none came in time.
    bool WaitForRecord();
    // The recorded descriptor numbers in order, e.g. {"0", "1", "2"}; the script that the shell reads is left out.
    QStringList Descriptors() const { return descriptors_; }
    pid_t Pid() const { return pid_; }
    QString FirstArgument() const { return firstArgument_; }
    // Whether the recorded process still runs.
    bool Running() const;

private:
    QString program_;
    QString record_;
    QString firstArgument_;
    QStringList descriptors_;
    pid_t pid_ = 0;
};
