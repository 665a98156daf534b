/*
 * Writes or removes the system-wide setting that names an installation folder, and makes a shell
 * script that records how it was started.
 */
#include "tests/mvc/support/KorvathInstallation.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QSettings>

QString KorvathInstallationFile()
{
    return QSettings(
        QSettings::IniFormat, QSettings::SystemScope, QStringLiteral("Halvorn Corporation"), QStringLiteral("Korvath"))
        .fileName();
}

void InstallKorvath(const std::optional<QString>& path)
{
    // Starting from no file keeps a Path set earlier from surviving a call without a value.
    QFile::remove(KorvathInstallationFile());
    if (!path)
        return;
    QSettings settings(KorvathInstallationFile(), QSettings::IniFormat);
    settings.setValue(QStringLiteral("Path"), *path);
}

QString RecordingKorvath(const QString& folder)
{
    EXPECT_TRUE(QDir().mkpath(folder));
    const QString record = folder + QStringLiteral("/record.txt");
    QFile program(folder + QStringLiteral("/Korvath.exe"));
    EXPECT_TRUE(program.open(QIODevice::WriteOnly));
    // The record is written under another name and then renamed, so a reader never meets half of
    // it. Two one-line arguments give four lines: the count, both arguments and the folder.
    program.write(QStringLiteral("#!/bin/sh\necho started >> '%1/starts.txt'\n"
                                 "{ echo \"$#\"; for a in \"$@\"; do echo \"$a\"; done; pwd; } > '%2.part'\n"
                                 "mv '%2.part' '%2'\n")
                      .arg(folder, record)
                      .toUtf8());
    program.close();
    program.setPermissions(program.permissions() | QFile::ExeOwner | QFile::ExeUser);
    return record;
}

QString ReadAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}
