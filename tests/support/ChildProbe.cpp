#include "tests/support/ChildProbe.h"

#include "tests/support/SleepUntil.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <csignal>

namespace {

constexpr int RecordWaitMs = 10000;

} // namespace

ChildProbe::ChildProbe(const QString& folder, bool staysRunning, const QString& name)
    : program_(QDir(folder).filePath(name))
    , record_(program_ + QStringLiteral(".record"))
{
    // find runs as the shell's child and writes its file itself (a redirection would open the file in the shell) with
    // the shell's own descriptors (number and target), which the started program's are, with the script the shell
    // reads besides. The record is written aside and renamed, so that a reader never sees half of it.
    const QString script = QStringLiteral("#!/bin/sh\n"
                                          "find /proc/$$/fd -mindepth 1 -fprintf '%1.fds' '%f %l\\n'\n"
                                          "printf '%s\\n%s\\n' \"$$\" \"$1\" > '%1.head'\n"
                                          "cat '%1.head' '%1.fds' > '%1.part' && mv '%1.part' '%1'\n"
                                          "%2\n")
                               .arg(record_, staysRunning ? QStringLiteral("exec sleep 60") : QString());
    QFile file(program_);
    if (file.open(QIODevice::WriteOnly))
        file.write(script.toUtf8());
    file.close();
    file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

ChildProbe::~ChildProbe()
{
    if (Running())
        ::kill(pid_, SIGKILL);
}

bool ChildProbe::WaitForRecord()
{
    if (!SleepUntil([this] { return QFile::exists(record_); }, RecordWaitMs))
        return false;
    QFile file(record_);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
    if (lines.size() < 2)
        return false;
    pid_ = lines.takeFirst().toInt();
    firstArgument_ = lines.takeFirst();
    QList<int> numbers;
    for (const QString& line : lines) {
        const QString number = line.section(QLatin1Char(' '), 0, 0);
        const QString target = line.section(QLatin1Char(' '), 1);
        const bool script = QFileInfo(target).canonicalFilePath() == QFileInfo(program_).canonicalFilePath();
        if (!number.isEmpty() && !script)
            numbers.append(number.toInt());
    }
    std::sort(numbers.begin(), numbers.end());
    descriptors_.clear();
    for (const int number : numbers)
        descriptors_.append(QString::number(number));
    return pid_ > 0;
}

bool ChildProbe::Running() const
{
    // An ended child's entry stays until it is reaped.
    if (pid_ <= 0)
        return false;
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid_));
    if (!stat.open(QIODevice::ReadOnly))
        return false;
    const QByteArray fields = stat.readAll();
    const int end = fields.lastIndexOf(')');
    return end > 0 && fields.mid(end + 2, 1) != "Z";
}
