#include "mainwindow/InstanceLock.h"
#include "mainwindow/VelmoraKR.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTest>

namespace {

// Generous: the helper is a sanitised program that may start slowly on a busy machine.
constexpr int WaitMs = 60000;

// One property of an X window (or of the root window) as xprop prints it.
QString WindowProperty(const QString& window, const char* property)
{
    QProcess xprop;
    xprop.start(QStringLiteral("xprop"),
        window.isEmpty() ? QStringList { QStringLiteral("-root"), QString::fromLatin1(property) }
                         : QStringList { QStringLiteral("-id"), window, QString::fromLatin1(property) });
    xprop.waitForFinished(WaitMs);
    return QString::fromLocal8Bit(xprop.readAllStandardOutput()).simplified();
}

bool Iconic(const QString& window)
{
    return WindowProperty(window, "WM_STATE").contains(QStringLiteral("Iconic"))
        || WindowProperty(window, "_NET_WM_STATE").contains(QStringLiteral("_NET_WM_STATE_HIDDEN"));
}

bool Active(const QString& window)
{
    const QRegularExpressionMatch active
        = QRegularExpression(QStringLiteral("0x[0-9a-f]+")).match(WindowProperty({}, "_NET_ACTIVE_WINDOW"));
    return active.hasMatch() && active.captured().toULongLong(nullptr, 16) == window.toULongLong();
}

// The first instance's window, minimised, under a real window manager: iconified the way the examiner's click on
// the title bar does it, which is not Qt's own record of the window's state.
class InstanceRaiseTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (QStandardPaths::findExecutable(QStringLiteral("openbox")).isEmpty()
            || QStandardPaths::findExecutable(QStringLiteral("xprop")).isEmpty())
            GTEST_SKIP() << "openbox and xprop are needed (scripts/install-deps.sh installs them)";
        savedRuntime_ = qgetenv("XDG_RUNTIME_DIR");
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime_.Path()));
        InstanceLock::ForgetRuntimeFolder();
        windowManager_.start(QStringLiteral("openbox"), { QStringLiteral("--sm-disable") });
        ASSERT_TRUE(windowManager_.waitForStarted(WaitMs));
        ASSERT_TRUE(QTest::qWaitFor(
            [] { return WindowProperty({}, "_NET_SUPPORTING_WM_CHECK").contains(QStringLiteral("window id")); }, WaitMs));
    }
    void TearDown() override
    {
        if (first_.state() != QProcess::NotRunning)
            EndFirst();
        if (windowManager_.state() != QProcess::NotRunning) {
            windowManager_.terminate();
            if (!windowManager_.waitForFinished(WaitMs))
                windowManager_.kill();
        }
        VelmoraKR::ReleaseInstanceMutexes();
        qputenv("XDG_RUNTIME_DIR", savedRuntime_);
        InstanceLock::ForgetRuntimeFolder();
    }

    // Starts the first instance with its window minimised and answers its X window's number.
    QString StartFirst(const char* title)
    {
        first_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        first_.start(QStringLiteral(VKR_INSTANCE_LOCK_HELPER), { QStringLiteral("window"), QString::fromLatin1(title) });
        EXPECT_TRUE(first_.waitForStarted(WaitMs));
        EXPECT_EQ(ReadLine(), QStringLiteral("ready"));
        first_.write("id\n");
        return ReadLine();
    }
    void EndFirst()
    {
        first_.closeWriteChannel();
        if (!first_.waitForFinished(WaitMs))
            first_.kill();
        first_.waitForFinished(WaitMs);
        VelmoraKR::ReleaseInstanceMutexes();
    }
    QString ReadLine()
    {
        while (!first_.canReadLine() && first_.waitForReadyRead(WaitMs)) { }
        return QString::fromUtf8(first_.readLine()).trimmed();
    }

    TempFolder runtime_;
    QByteArray savedRuntime_;
    QProcess windowManager_;
    QProcess first_;
};

// The window with the product name alone and the window that shows a case alike.
TEST_F(InstanceRaiseTest, ASecondStartRestoresAndActivatesTheIconifiedWindow)
{
    for (const char* title : { "product", "case" }) {
        SCOPED_TRACE(title);
        const QString window = StartFirst(title);
        ASSERT_FALSE(window.isEmpty());
        ASSERT_TRUE(QTest::qWaitFor([&] { return Iconic(window); }, WaitMs)) << "the manager never iconified the window";
        EXPECT_TRUE(VelmoraKR::IsAlreadyRunning());
        EXPECT_TRUE(QTest::qWaitFor([&] { return !Iconic(window); }, 5000))
            << WindowProperty(window, "WM_STATE").toStdString() << " " << WindowProperty(window, "_NET_WM_STATE").toStdString();
        EXPECT_TRUE(QTest::qWaitFor([&] { return Active(window); }, 5000))
            << WindowProperty({}, "_NET_ACTIVE_WINDOW").toStdString();
        EndFirst();
    }
}

} // namespace
