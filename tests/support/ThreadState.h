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

// Whether the thread of that task folder is inside the futex call and asked it to wait (its number and arguments, as
// /proc shows a thread blocked in a call), rather than to wake another.
inline bool InFutexWait(const QString& folder)
{
    QFile call(folder + QStringLiteral("/syscall"));
    if (!call.open(QIODevice::ReadOnly))
        return false;
    const QList<QByteArray> fields = call.readAll().trimmed().split(' ');
    if (fields.size() < 3 || fields[0].toLong() != SYS_futex)
        return false;
    bool isNumber = false;
    const int command = static_cast<int>(fields[2].toLong(&isNumber, 16)) & FUTEX_CMD_MASK;
    return isNumber && (command == FUTEX_WAIT || command == FUTEX_WAIT_BITSET);
}

// Whether a thread of that name runs and every one sleeps in a wait for a futex, as a thread blocked on a semaphore,
// a condition or a lock does.
inline bool ThreadWaits(const QString& name)
{
    const QStringList folders = ThreadFolders(name);
    for (const QString& folder : folders) {
        QFile stat(folder + QStringLiteral("/stat"));
        if (!stat.open(QIODevice::ReadOnly))
            return false;
        // The state follows the name in parentheses.
        const QByteArray fields = stat.readAll();
        const int nameEnd = fields.lastIndexOf(')');
        if (nameEnd < 0 || fields.mid(nameEnd + 2, 1) != "S" || !InFutexWait(folder))
            return false;
    }
    return !folders.isEmpty();
}
