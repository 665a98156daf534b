// The embedded engine's lock files: each user's processes keep them in a folder of that user's, so that one user's
// use of the engine never locks another user out, while the engine still refuses a case that another user's process
// holds. Each open runs in a child process, as root or as a plain user without an account, which makes the engine's
// set-up for itself as the program does.
#include "model/EngineProcess.h"
#include "pluginmanager/LoaderWrapper.h"
#include "tests/model/CaseFixture.h"
#include "tests/support/EmptyCase.h"
#include "tests/support/PlainUser.h"
#include "tests/support/Privileges.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QRegularExpression>

#include <csignal>
#include <cstdlib>
#include <functional>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

struct ChildOpen {
    pid_t holder = 0; // the child that keeps the case open, when asked to
    bool opened = false;
    QString lockFolder; // the engine's lock folder in the child
};

class EngineLockFolderTest : public CaseFixture {
protected:
    void SetUp() override
    {
        if (MayBeRefusedPrivileges())
            GTEST_SKIP() << "a second user's processes need root to become that user";
        CaseFixture::SetUp();
        ASSERT_FALSE(user_.Home().isEmpty());
    }

    // A copy of the empty case in the plain user's folder, which the user owns.
    QString PlainUsersCase(const QString& name)
    {
        const QString path = user_.File(name);
        EXPECT_TRUE(CopyEmptyCase(path));
        EXPECT_TRUE(user_.Give(path));
        return path;
    }

    // Opens the case in a child, as the plain user (after `session` shaped the user's environment) or as root; when
    // `hold`, the child keeps it open until it is killed, else the child ends once it has answered.
    ChildOpen OpenInChild(
        const QString& path, const bool asPlainUser, const bool hold = false, const std::function<void()>& session = {})
    {
        int answer[2];
        EXPECT_EQ(::pipe(answer), 0);
        const pid_t child = ::fork();
        if (child == 0) {
            ::close(answer[0]);
            // The loader library lies in the build folder, which a clone in a private folder keeps from the plain
            // user: it is loaded while the child is still root.
            Loader::Instance()->GetSoftwareGuid();
            if (asPlainUser && !user_.BecomeInThisProcess())
                ::_exit(3);
            if (session)
                session();
            {
                // The engine's set-up of a program that this user starts.
                const Model::EngineProcess engine;
                Model::DatabaseModel database(nullptr);
                const QByteArray said = (database.Open(path, 9) ? QByteArray("o") : QByteArray("f")) + qgetenv("FIREBIRD_LOCK");
                if (::write(answer[1], said.constData(), static_cast<size_t>(said.size())) != said.size())
                    ::_exit(3);
                ::close(answer[1]);
                while (hold)
                    ::pause();
            }
            ::_exit(0);
        }
        ::close(answer[1]);
        QByteArray said;
        char buffer[4096];
        for (ssize_t count; (count = ::read(answer[0], buffer, sizeof buffer)) > 0;)
            said.append(buffer, static_cast<int>(count));
        ::close(answer[0]);
        EXPECT_FALSE(said.isEmpty()) << "the child ended before it answered";
        ChildOpen result;
        result.opened = said.startsWith('o');
        result.lockFolder = QFile::decodeName(said.mid(1));
        if (hold)
            result.holder = child;
        else
            ::waitpid(child, nullptr, 0);
        return result;
    }

    // A folder of the plain user's closed to everyone else.
    void ExpectPrivateFolderOfTheUser(const QString& path)
    {
        struct stat status { };
        ASSERT_EQ(::lstat(QFile::encodeName(path).constData(), &status), 0) << path.toStdString();
        EXPECT_TRUE(S_ISDIR(status.st_mode));
        EXPECT_EQ(status.st_uid, user_.Id());
        EXPECT_EQ(status.st_mode & 07777, 0700u);
    }

    PlainUser user_;
};

TEST_F(EngineLockFolderTest, APlainUserOpensACaseAfterRootHasUsedTheEngine)
{
    ASSERT_TRUE(OpenInChild(PlainUsersCase(QStringLiteral("root.kr")), false).opened) << "root did not open its case";

    const ChildOpen examiner = OpenInChild(PlainUsersCase(QStringLiteral("examiner.kr")), true);
    EXPECT_TRUE(examiner.opened) << "the plain user could not open its case";
    ExpectPrivateFolderOfTheUser(examiner.lockFolder);
}

TEST_F(EngineLockFolderTest, ACaseThatAnotherUsersProcessHoldsIsRefused)
{
    const QString path = PlainUsersCase(QStringLiteral("case.kr"));
    const ChildOpen holder = OpenInChild(path, false, true);
    ASSERT_TRUE(holder.opened) << "root did not open the case";

    EXPECT_FALSE(OpenInChild(path, true).opened) << "the plain user opened a case that root's process holds";
    // Not killed: an engine ended without its close leaves its lock files in a state that a later file may take up.
    ::kill(holder.holder, SIGTERM);
    ::waitpid(holder.holder, nullptr, 0);
}

// Wherever the user's session points its temporary folder, and whatever other users put there, the lock folder is a
// private folder of the user's, never the engine's own default for the whole machine, nor a folder that others could
// reach, and the same at every start.
TEST_F(EngineLockFolderTest, ThePlainUsersLockFolderIsItsOwnWhateverItsTemporaryFolder)
{
    const QString uid = QString::number(user_.Id());
    const QString engineName = "velmorakr-engine-" + uid;
    // A temporary folder that only root may write, and ones that anyone may write where root took names first.
    const QString rootsOwn = user_.File(QStringLiteral("roots"));
    ASSERT_EQ(::mkdir(QFile::encodeName(rootsOwn).constData(), 0700), 0);
    const auto sharedFolder = [this](const char* name) {
        const QString folder = user_.File(QString::fromLatin1(name));
        EXPECT_EQ(::mkdir(QFile::encodeName(folder).constData(), 0777), 0);
        EXPECT_EQ(::chmod(QFile::encodeName(folder).constData(), 01777), 0);
        return folder;
    };
    const QString shared = sharedFolder("shared");
    ASSERT_EQ(::mkdir(QFile::encodeName(shared + '/' + engineName).constData(), 0777), 0);
    // Every name taken.
    const QString crowded = sharedFolder("crowded");
    for (int number = 0; number <= 100; ++number) {
        QFile taken(crowded + '/' + engineName + (number == 0 ? QString() : '-' + QString::number(number)));
        ASSERT_TRUE(taken.open(QIODevice::WriteOnly));
    }
    // The user's own folder, left open to others, where another user replaced a lock file with a link to the user's
    // notes.
    const QString opened = sharedFolder("opened");
    const QString openFolder = opened + '/' + engineName;
    const QString notes = user_.File(QStringLiteral("notes.txt"));
    const QByteArray notesText = "the examiner's notes\n";
    {
        QFile file(notes);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(notesText);
    }
    ASSERT_TRUE(user_.Give(notes));
    ASSERT_EQ(::mkdir(QFile::encodeName(openFolder).constData(), 0777), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(openFolder).constData(), 0777), 0);
    ASSERT_TRUE(user_.Give(openFolder));
    ASSERT_TRUE(QFile::link(notes, openFolder + QStringLiteral("/fb12_trace")));
    // A lock folder that the user's session hands down, open to others.
    const QString handedDown = user_.File(QStringLiteral("handed-down"));
    ASSERT_EQ(::mkdir(QFile::encodeName(handedDown).constData(), 0777), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(handedDown).constData(), 0777), 0);
    ASSERT_TRUE(user_.Give(handedDown));
    const QString runtimeFolder = user_.File(QStringLiteral("runtime/velmorakr-engine"));
    const struct {
        const char* name;
        QString temporary; // empty: the session's own
        bool runtime; // the session names a runtime folder
        QString inheritedLock; // the session's FIREBIRD_LOCK, none when empty
        QString lockFolder; // a pattern
    } sessions[] = {
        { "a runtime folder", {}, true, {}, QRegularExpression::escape(runtimeFolder) },
        { "its own temporary folder", {}, false, {}, QRegularExpression::escape(user_.File("tmp/" + engineName)) },
        { "a temporary folder that is gone", user_.File(QStringLiteral("gone")), false, {},
            QRegularExpression::escape("/tmp/" + engineName) },
        { "a temporary folder of root's", rootsOwn, false, {}, QRegularExpression::escape("/tmp/" + engineName) },
        { "a name that root took", shared, false, {}, QRegularExpression::escape(shared + '/' + engineName + "-1") },
        { "every name taken by root", crowded, false, {},
            QRegularExpression::escape(crowded + '/' + engineName) + "-[A-Za-z0-9]{6}" },
        { "its own folder open to others, with a planted link", opened, false, {},
            QRegularExpression::escape(openFolder + "-1") },
        { "a handed-down lock folder open to others", {}, true, handedDown, QRegularExpression::escape(runtimeFolder) },
    };
    // Another user used the engine first.
    ASSERT_TRUE(OpenInChild(PlainUsersCase(QStringLiteral("root.kr")), false).opened);
    const QString path = PlainUsersCase(QStringLiteral("examiner.kr"));
    for (const auto& session : sessions) {
        SCOPED_TRACE(session.name);
        const std::function<void()> shape = [&session] {
            if (!session.temporary.isEmpty())
                ::setenv("TMPDIR", QFile::encodeName(session.temporary).constData(), 1);
            if (!session.runtime)
                ::unsetenv("XDG_RUNTIME_DIR");
            if (!session.inheritedLock.isEmpty())
                ::setenv("FIREBIRD_LOCK", QFile::encodeName(session.inheritedLock).constData(), 1);
        };
        QString firstFolder;
        for (const char* start : { "first start", "next start" }) {
            SCOPED_TRACE(start);
            const ChildOpen examiner = OpenInChild(path, true, false, shape);
            EXPECT_TRUE(examiner.opened) << "the plain user could not open its case";
            EXPECT_TRUE(QRegularExpression('^' + session.lockFolder + '$').match(examiner.lockFolder).hasMatch())
                << examiner.lockFolder.toStdString();
            if (firstFolder.isEmpty())
                firstFolder = examiner.lockFolder;
            EXPECT_EQ(examiner.lockFolder, firstFolder);
            ExpectPrivateFolderOfTheUser(examiner.lockFolder);
        }
    }
    // What others reached is left as it was.
    QFile file(notes);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), notesText);
    for (const QString& folder : { openFolder, handedDown }) {
        struct stat status { };
        ASSERT_EQ(::lstat(QFile::encodeName(folder).constData(), &status), 0);
        EXPECT_EQ(status.st_mode & 07777, 0777u) << folder.toStdString();
    }
}

} // namespace
