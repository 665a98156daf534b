/*
 * Runs command line tools of the database engine for tests. RunIsql feeds its script through
 * standard input, RunGfix passes everything as arguments, and both leave starting, waiting and
 * checking to RunTool.
 */
#include "tests/support/EngineTools.h"

#include <gtest/gtest.h>

#include <QProcess>
#include <QStandardPaths>
#include <QStringList>

namespace {

// A failed ASSERT returns from this function only: the test is marked failed, but its caller
// carries on.
void RunTool(const char* tool, const QStringList& arguments, const QByteArray& input)
{
    const QString program = QStandardPaths::findExecutable(QLatin1String(tool));
    ASSERT_FALSE(program.isEmpty()) << tool;
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments);
    ASSERT_TRUE(process.waitForStarted(30000)) << tool;
    process.write(input);
    // The end of input tells isql-fb that the script is over; without it the tool would wait for
    // more.
    process.closeWriteChannel();
    ASSERT_TRUE(process.waitForFinished(60000)) << tool;
    ASSERT_EQ(process.exitStatus(), QProcess::NormalExit) << tool;
    ASSERT_EQ(process.exitCode(), 0) << tool << ": " << process.readAll().toStdString();
}

} // namespace

void RunIsql(const QString& database, const QString& script)
{
    RunTool("isql-fb",
        { QStringLiteral("-q"), QStringLiteral("-bail"), QStringLiteral("-user"), QStringLiteral("SYSDBA"), database },
        script.toUtf8());
}

void RunGfix(const QString& database, const QString& mode)
{
    RunTool("gfix", { QStringLiteral("-mode"), mode, QStringLiteral("-user"), QStringLiteral("SYSDBA"), database }, QByteArray());
}
