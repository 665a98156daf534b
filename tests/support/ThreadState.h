#pragma once

// The threads of this process as the system shows them, by the name Qt gives a thread from its class (at most 15
// characters, as /proc keeps it): for a test that must know a thread waits before it checks that nothing came of it.
// A thread the database engine starts while a worker attaches to a case takes the worker's name and outlives it, so
// a name that is still there does not say the worker runs: wait for a worker's end by the worker itself.
#include <QDir>
#include <QFile>
#include <QString>
#include <QStringList>

#include <linux/futex.h>
#include <sys/syscall.h>

// The task folders under /proc/self/task of the threads of that name.
inline QStringList ThreadFolders(const QString& name)
{
    const QDir tasks(QStringLiteral("/proc/self/task"));
    QStringList folders;
    for (const QString& task : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile comm(tasks.filePath(task + QStringLiteral("/comm")));
        if (comm.open(QIODevice::ReadOnly) && QString::fromUtf8(comm.readAll()).trimmed() == name)
            folders << tasks.filePath(task);
    }
    return folders;
}

// Whether a thread of this process runs under the name.
inline bool ThreadRuns(const QString& name)
{
    return !ThreadFolders(name).isEmpty();
}

// The fields of the call that the thread of that task folder is inside, its number first, as /proc shows a thread
// blocked in a call; none when it cannot be read.
inline QList<QByteArray> SystemCall(const QString& folder)
{
    QFile call(folder + QStringLiteral("/syscall"));
    if (!call.open(QIODevice::ReadOnly))
        return {};
    return call.readAll().trimmed().split(' ');
}

// Whether the thread of that task folder is inside the futex call and asked it to wait (its number and arguments, as
// /proc shows a thread blocked in a call), rather than to wake another.
inline bool InFutexWait(const QString& folder)
{
    const QList<QByteArray> fields = SystemCall(folder);
    if (fields.size() < 3 || fields[0].toLong() != SYS_futex)
        return false;
    bool isNumber = false;
    const int command = static_cast<int>(fields[2].toLong(&isNumber, 16)) & FUTEX_CMD_MASK;
    return isNumber && (command == FUTEX_WAIT || command == FUTEX_WAIT_BITSET);
}

// Whether the thread of that task folder is inside a sleep for a time, as a wait that tries again at intervals
// sleeps between its tries.
inline bool InTimedSleep(const QString& folder)
{
    const QList<QByteArray> fields = SystemCall(folder);
    return !fields.isEmpty() && (fields[0].toLong() == SYS_nanosleep || fields[0].toLong() == SYS_clock_nanosleep);
}

// Whether the thread of that task folder sleeps (its state) inside the call that inCall tells.
inline bool SleepsIn(const QString& folder, bool (*inCall)(const QString& folder))
{
    QFile stat(folder + QStringLiteral("/stat"));
    if (!stat.open(QIODevice::ReadOnly))
        return false;
    // The state follows the name in parentheses.
    const QByteArray fields = stat.readAll();
    const int nameEnd = fields.lastIndexOf(')');
    return nameEnd >= 0 && fields.mid(nameEnd + 2, 1) == "S" && inCall(folder);
}

// Whether a thread of that name runs and every one sleeps in a wait for a futex, as a thread blocked on a semaphore,
// a condition or a lock does.
inline bool ThreadWaits(const QString& name)
{
    const QStringList folders = ThreadFolders(name);
    for (const QString& folder : folders) {
        if (!SleepsIn(folder, InFutexWait))
            return false;
    }
    return !folders.isEmpty();
}
