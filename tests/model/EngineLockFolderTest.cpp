// The embedded engine's lock files: each user's processes keep them in a folder of that user's, so that one user's
// use of the engine never locks another user out, while the engine still refuses a case that another user's process
// holds. Each open runs in a child process, as root or as a plain user made for the test.
#include "pluginmanager/LoaderWrapper.h"
#include "tests/model/CaseFixture.h"
#include "tests/support/EmptyCase.h"
#include "tests/support/Privileges.h"

#include <gtest/gtest.h>

#include <QFile>

#include <csignal>
#include <cstdlib>
#include <functional>
#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

const char* const PlainUser = "vkr-examiner";

class EngineLockFolderTest : public CaseFixture {
protected:
    void SetUp() override
    {
        if (MayBeRefusedPrivileges())
            GTEST_SKIP() << "a second user's processes need root to make the user and to become it";
        CaseFixture::SetUp();
        if (!::getpwnam(PlainUser)) {
            ASSERT_EQ(std::system((std::string("useradd --system --no-create-home ") + PlainUser).c_str()), 0);
        }
        const passwd* user = ::getpwnam(PlainUser);
        ASSERT_NE(user, nullptr);
        uid_ = user->pw_uid;
        gid_ = user->pw_gid;
        // The plain user reaches the case files in the test's folder.
        ASSERT_TRUE(QFile::setPermissions(folder_.Path(),
            QFile::permissions(folder_.Path()) | QFileDevice::ExeGroup | QFileDevice::ExeOther));
    }

    // A copy of the empty case that the plain user owns and anyone may write.
    QString PlainUsersCase(const QString& name)
    {
        const QString path = CasePath(name);
        EXPECT_TRUE(CopyEmptyCase(path));
        EXPECT_EQ(::chown(QFile::encodeName(path).constData(), uid_, gid_), 0);
        EXPECT_EQ(::chmod(QFile::encodeName(path).constData(), 0666), 0);
        return path;
    }

    // Opens the case in a child, as the plain user or as root; when `hold`, the child keeps it open until it is
    // killed and its identifier is returned once it has opened, else the child ends and the result is whether it
    // opened.
    pid_t OpenInChild(const QString& path, const bool asPlainUser, const bool hold, bool* opened)
    {
        int ready[2];
        EXPECT_EQ(::pipe(ready), 0);
        const pid_t child = ::fork();
        if (child == 0) {
            ::close(ready[0]);
            // The loader library lies in the build folder, which a clone in a private folder keeps from the plain
            // user: it is loaded while the child is still root.
            Loader::Instance()->GetSoftwareGuid();
            if (asPlainUser && (::setgroups(0, nullptr) != 0 || ::setgid(gid_) != 0 || ::setuid(uid_) != 0))
                ::_exit(3);
            bool result = false;
            {
                Model::DatabaseModel database(nullptr);
                result = database.Open(path, 9);
                const char answer = result ? 'o' : 'f';
                if (::write(ready[1], &answer, 1) != 1)
                    ::_exit(3);
                while (hold)
                    ::pause();
            }
            ::_exit(0);
        }
        ::close(ready[1]);
        char answer = 0;
        EXPECT_EQ(::read(ready[0], &answer, 1), 1) << "the child ended before it answered";
        ::close(ready[0]);
        *opened = answer == 'o';
        if (!hold) {
            ::waitpid(child, nullptr, 0);
            return 0;
        }
        return child;
    }

    uid_t uid_ = 0;
    gid_t gid_ = 0;
};

TEST_F(EngineLockFolderTest, APlainUserOpensACaseAfterRootHasUsedTheEngine)
{
    bool opened = false;
    OpenInChild(PlainUsersCase(QStringLiteral("root.kr")), false, false, &opened);
    ASSERT_TRUE(opened) << "root did not open its case";

    OpenInChild(PlainUsersCase(QStringLiteral("examiner.kr")), true, false, &opened);
    EXPECT_TRUE(opened) << "the plain user could not open its case";
}

TEST_F(EngineLockFolderTest, ACaseThatAnotherUsersProcessHoldsIsRefused)
{
    const QString path = PlainUsersCase(QStringLiteral("case.kr"));
    bool opened = false;
    const pid_t holder = OpenInChild(path, false, true, &opened);
    ASSERT_TRUE(opened) << "root did not open the case";

    OpenInChild(path, true, false, &opened);
    EXPECT_FALSE(opened) << "the plain user opened a case that root's process holds";
    // Not killed: an engine ended without its close leaves its lock files in a state that a later file may take up.
    ::kill(holder, SIGTERM);
    ::waitpid(holder, nullptr, 0);
}

} // namespace
