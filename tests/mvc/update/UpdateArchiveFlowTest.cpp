/*
 * Drives the update dialog from its first query to a pending updater or a refusal, against the
 * local HTTPS server and with real archives. A test publishes a package, starts the dialog and
 * runs the event loop in a wait until a status, a reply count or a pending updater shows up. It
 * then compares the files on disk, the requests, the log and the dialog's result with what that
 * road should leave. Tests that loop over cases share one log, so where they count refusals they
 * compare with the count taken before the start.
 */
#include "tests/mvc/update/UpdateFixture.h"

#include "mvc/update/UpdateChecks.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QProgressBar>
#include <QPushButton>
#include <QSettings>
#include <QSignalSpy>
#include <QTest>

#include <chrono>
#include <sys/stat.h>
#include <thread>

namespace {

using Kind = PackedEntry::Kind;
// Milliseconds. This bounds a run that hangs; a wait returns as soon as its condition holds.
constexpr int FlowWait = 30000;

// Adds a package that the dialog accepts and the means to see what became of it.
class UpdateArchiveFlowTest : public UpdateFixture {
protected:
    // The path handed to the fake updater. That no file appears there is how the first test tells
    // that nothing ran the updater.
    QString Marker() const { return Outside() + QStringLiteral("/updater-ran"); }

    std::vector<PackedEntry> GoodPackage() const
    {
        return { FakeUpdater(Marker()), PackedFile(QStringLiteral("Program/QuenfelDuruz.exe"), "new program", 0755) };
    }

    // Everything below the folder, relative to it.
    static QStringList Listing(const QString& folder)
    {
        QStringList found;
        // Hidden and System bring in dot files, dangling links and special files such as FIFOs,
        // which would otherwise be missed as leftovers. Links to folders are listed but not
        // entered. A folder that does not exist gives an empty list too.
        QDirIterator entries(
            folder, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
        while (entries.hasNext())
            found.append(QDir(folder).relativeFilePath(entries.next()));
        // The iterator promises no order, and the tests compare whole lists.
        found.sort();
        return found;
    }

    // The event loop runs during the wait; without it neither the dialog nor the server, which
    // share this thread, would get any further.
    bool WaitForPendingUpdater() const
    {
        return QTest::qWaitFor([&] { return dialog_->GetPendingUpdater().has_value(); }, FlowWait);
    }
};

// A worker step that holds the unpacking at its twentieth step (inside the large file of the test below: the
// survey takes four steps, each small file three) until the dialog stops it, and counts the steps after that.
struct HeldUnpacking {
    // The members are atomic because the worker changes them while the test's thread reads them.
    std::atomic<int> steps { 0 };
    std::atomic<bool> held { false };
    std::atomic<int> stepsAfterStop { 0 };

    std::function<void(const std::atomic<bool>&)> Step()
    {
        // The function keeps a pointer to this object, which must therefore outlive the worker
        // that calls it.
        return [this](const std::atomic<bool>& stop) {
            // Once held, a call that finds the stop flag set means the worker went on after it
            // should have ended. Such a call is only counted.
            if (held && stop) {
                ++stepsAfterStop;
                return;
            }
            // Nineteen steps pass freely. By the counts above, the survey and the two small files
            // of GoodPackage use 4 + 3 + 3 = 10, so the twentieth step is the tenth one in the
            // large file.
            if (++steps != 20)
                return;
            // Set before the waiting starts, since this is the sign on which the test cancels or
            // destroys the dialog. The time limit lets the worker go on if no stop ever comes.
            held = true;
            const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(30);
            while (!stop && std::chrono::steady_clock::now() < limit)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
        };
    }
};

TEST_F(UpdateArchiveFlowTest, WholeRoadLeavesTheUpdaterPendingForTheClose)
{
    Publish(PackArchive(GoodPackage()));
    Update& dialog = Start();
    // The spy may come after Start: the server shares this thread, so no answer can arrive before
    // the wait below runs the event loop.
    QSignalSpy closeRequests(&dialog, &Update::signalCloseApplication);
    ASSERT_TRUE(WaitForPendingUpdater()) << Status().toStdString();

    EXPECT_EQ(closeRequests.count(), 1);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    const QString query = QStringLiteral("/Login.aspx?id=") + DefaultId + QStringLiteral("&ver=1.0.0.1");
    // Comparing the whole list checks the order as well as the number: query, archive, signature,
    // and last the acknowledgement, which is the query with "&del=1" added.
    EXPECT_EQ(server_->Requests(),
        (QStringList { query, QStringLiteral("/upd.rar"), QStringLiteral("/upd.rar.sig"), query + QStringLiteral("&del=1") }));

    const QString work = WorkFolder();
    ASSERT_FALSE(work.isEmpty());
    struct stat status { };
    ASSERT_EQ(::stat(QFile::encodeName(work).constData(), &status), 0);
    // The mask drops the file type and keeps the permissions with the set-id and sticky bits. The
    // result must be 0700: access for the owner alone.
    EXPECT_EQ(status.st_mode & 07777, 0700u);
    const QString extraction = work + QStringLiteral("/updates_1");
    const UpdaterCommand updater = *dialog.GetPendingUpdater();
    EXPECT_EQ(updater.program, work + QStringLiteral("/VelmoraUpdater.exe"));
    // The comparison is textual, so the "/../" after the application folder has to arrive
    // unresolved.
    EXPECT_EQ(updater.arguments,
        (QStringList { extraction, ApplicationFolder() + QStringLiteral("/../"), QStringLiteral("QuenfelDuruz.exe") }));
    // The archive is gone and the updater moved out of the extraction folder.
    EXPECT_EQ(Listing(work),
        (QStringList { QStringLiteral("VelmoraUpdater.exe"), QStringLiteral("updates_1"), QStringLiteral("updates_1/Program"),
            QStringLiteral("updates_1/Program/QuenfelDuruz.exe"), QStringLiteral("updates_1/Run") }));
    ASSERT_EQ(::stat(QFile::encodeName(updater.program).constData(), &status), 0);
    EXPECT_EQ(status.st_mode & 07777, 0755u) << "executable, without its set-user-id bit";

    for (const char* line :
        { "Checking for updates", "Downloading updates", "Extracting updates archive", "Starting Updater.exe" })
        EXPECT_EQ(log_.Count(line), 1u) << line;

    // The close flow starts the updater; the dialog never does, and leaves its folder for it.
    dialog_.reset();
    EXPECT_TRUE(QFileInfo::exists(updater.program));
    EXPECT_FALSE(QFileInfo::exists(Marker()));
    QDir(work).removeRecursively();
}

TEST_F(UpdateArchiveFlowTest, RefusedCloseDiscardsTheUpdaterAndItsFolder)
{
    Publish(PackArchive(GoodPackage(), PackFormat::Zip));
    Start();
    ASSERT_TRUE(WaitForPendingUpdater()) << Status().toStdString();
    const QString work = WorkFolder();
    ASSERT_FALSE(work.isEmpty());

    // No event loop runs between this call and the checks, so the folder must be gone by the time
    // the call returns.
    dialog_->DiscardPendingUpdater();
    EXPECT_FALSE(dialog_->GetPendingUpdater().has_value());
    EXPECT_FALSE(QFileInfo::exists(work));
}

// One way for a download to be refused. The number of requests shows how far the dialog went: 3
// are the query, the archive and the acknowledgement, and 4 include the signature. A wrong digest
// or an absent public key must end the matter before the signature is asked for.
struct RefusedDownload {
    const char* name;
    bool digestMatches;
    enum { Good, Bad, Missing } signature;
    bool keyConfigured;
    int requests;
    const char* logged;
};

TEST_F(UpdateArchiveFlowTest, RefusedDownloadsWriteNothingAndStillAcknowledge)
{
    const RefusedDownload cases[] = {
        { "digest mismatch", false, RefusedDownload::Good, true, 3, "MD5 digest differs" },
        { "bad signature", true, RefusedDownload::Bad, true, 4, "signature does not verify" },
        { "missing signature", true, RefusedDownload::Missing, true, 4, "signature could not be fetched" },
        { "no public key", true, RefusedDownload::Good, false, 3, "holds no public key" },
    };
    const QByteArray archive = PackArchive(GoodPackage());
    for (const RefusedDownload& test : cases) {
        SCOPED_TRACE(test.name);
        // A new server starts with an empty request list, so the counts hold for one case alone.
        StartServer();
        ServeAnswers(LinkTo(QStringLiteral("/upd.rar"), test.digestMatches ? archive : QByteArray("other")));
        server_->Serve(QStringLiteral("/upd.rar"), archive);
        // The bad signature is a genuine one made over other bytes, so it is well formed and fails
        // only when verified. For the missing one no handler is set, and the server answers 404.
        if (test.signature != RefusedDownload::Missing)
            server_->Serve(QStringLiteral("/upd.rar.sig"),
                signer_.Sign(test.signature == RefusedDownload::Good ? archive : archive + "tampered"));
        // Settings outlive a round of the loop, so the case without a key has to remove the one
        // stored before.
        if (test.keyConfigured)
            QSettings().setValue(UpdatePublicKeySettingName, signer_.PublicKeyHex());
        else
            QSettings().remove(UpdatePublicKeySettingName);
        const size_t refusals = log_.CountLinesWith(test.logged);

        Start();
        // The acknowledgement's "deleted" is handled too, and starts nothing.
        ASSERT_TRUE(WaitForReplies(test.requests));
        EXPECT_TRUE(server_->Requests().last().endsWith(QLatin1String("&del=1")));
        EXPECT_EQ(Status(), QStringLiteral("Update.DownloadingError"));
        EXPECT_EQ(log_.CountLinesWith(test.logged), refusals + 1);
        // An empty listing rules out even an empty work folder.
        EXPECT_EQ(Listing(Temporary()), QStringList());
        EXPECT_FALSE(dialog_->GetPendingUpdater().has_value());
    }
}

// Entries that must get the whole archive refused. An empty mustNotExist skips that one check; the
// listings are compared in any case.
struct HostileArchive {
    const char* name;
    std::vector<PackedEntry> entries; // "{outside}" stands for a folder outside the dialog's
    QString mustNotExist; // "{outside}", or "{work}" for the private folder
};

TEST_F(UpdateArchiveFlowTest, HostileArchivesAreRefusedWhole)
{
    // The link climbing through another link looks harmless as text, where "here/.." cancels out
    // to the folder itself. Followed on disk, "here" leads to the folder and ".." from there to
    // its parent, which is outside.
    const HostileArchive cases[] = {
        { "climbing path", { PackedFile(QStringLiteral("../escaped"), "x") }, QStringLiteral("{work}/escaped") },
        { "absolute path", { PackedFile(QStringLiteral("{outside}/escaped"), "x") }, QStringLiteral("{outside}/escaped") },
        { "file through a link to a folder outside",
            { PackedLink(QStringLiteral("etc"), QStringLiteral("{outside}")), PackedFile(QStringLiteral("etc/escaped"), "x") },
            QStringLiteral("{outside}/escaped") },
        { "link to a folder outside", { PackedLink(QStringLiteral("etc"), QStringLiteral("/etc")) }, {} },
        { "link climbing through another link",
            { PackedLink(QStringLiteral("here"), QStringLiteral(".")),
                PackedLink(QStringLiteral("up"), QStringLiteral("here/..")) },
            {} },
        { "hard link to a file outside", { PackedHardLink(QStringLiteral("passwd"), QStringLiteral("/etc/passwd")) }, {} },
        { "device node", { PackedNode(QStringLiteral("null"), Kind::CharacterDevice) }, {} },
        { "FIFO", { PackedNode(QStringLiteral("pipe"), Kind::Fifo) }, {} },
    };
    for (const HostileArchive& test : cases) {
        SCOPED_TRACE(test.name);
        StartServer();
        // A harmless entry first: a refused archive leaves even that unwritten.
        std::vector<PackedEntry> entries = GoodPackage();
        // Taken by copy, because the placeholder is replaced by a path known only at run time and
        // the table is constant.
        for (PackedEntry entry : test.entries) {
            entry.path.replace(QStringLiteral("{outside}"), Outside());
            entry.linkTarget.replace(QStringLiteral("{outside}"), Outside());
            entries.push_back(entry);
        }
        // Tar can carry links, device nodes and FIFOs as entries.
        Publish(PackArchive(entries, PackFormat::Tar));
        const size_t refusals = log_.CountLinesWith("The update archive is refused: entry");

        Start();
        ASSERT_TRUE(WaitForStatus(QStringLiteral("Update.ExtractingError")));
        const QString work = WorkFolder();
        // The extraction folder exists but is empty: the good entries placed ahead of the hostile
        // one were not written either.
        EXPECT_EQ(Listing(work), (QStringList { QStringLiteral("upd.rar"), QStringLiteral("updates_1") }));
        EXPECT_EQ(Listing(Outside()), QStringList());
        // For the climbing path, "../escaped" seen from updates_1 would land in the work folder
        // itself, hence "{work}/escaped".
        if (!test.mustNotExist.isEmpty()) {
            EXPECT_FALSE(QFileInfo::exists(QString(test.mustNotExist)
                                               .replace(QStringLiteral("{outside}"), Outside())
                                               .replace(QStringLiteral("{work}"), work)));
        }
        EXPECT_FALSE(dialog_->GetPendingUpdater().has_value());
        EXPECT_TRUE(dialog_->findChild<QProgressBar*>()->isHidden());
        EXPECT_EQ(log_.CountLinesWith("The update archive is refused: entry"), refusals + 1);
        // The folder goes with the dialog.
        dialog_.reset();
        // The next round depends on this too, since WorkFolder gives an empty path when it finds
        // two folders.
        EXPECT_FALSE(QFileInfo::exists(work));
    }
}

TEST_F(UpdateArchiveFlowTest, ArchiveWithoutUpdaterIsAFailedExtraction)
{
    // The same program file as in GoodPackage, without the updater.
    Publish(PackArchive({ PackedFile(QStringLiteral("Program/QuenfelDuruz.exe"), "new program", 0755) }));
    Update& dialog = Start();
    QSignalSpy closeRequests(&dialog, &Update::signalCloseApplication);

    ASSERT_TRUE(WaitForStatus(QStringLiteral("Update.ExtractingError")));
    EXPECT_EQ(log_.Count("Errors while extracting update archive"), 1u);
    EXPECT_FALSE(dialog.GetPendingUpdater().has_value());
    EXPECT_EQ(closeRequests.count(), 0);
    // Zero is both the starting value and QDialog::Rejected, so this shows only that the dialog
    // was not accepted.
    EXPECT_EQ(dialog.result(), 0);
    EXPECT_TRUE(dialog.findChild<QProgressBar*>()->isHidden());
}

// The unpacking is held inside the large file while the dialog goes.
struct UnpackingEnd {
    const char* name;
    // True destroys the dialog object; false clicks its Cancel button and keeps it.
    bool destroyDialog;
};

TEST_F(UpdateArchiveFlowTest, CancelOrDestructionDuringTheUnpackingStopsTheWorkerAndRemovesTheFolder)
{
    // The 4 MiB file comes last and is big enough for the twentieth step to fall inside it.
    std::vector<PackedEntry> package = GoodPackage();
    package.push_back(PackedFile(QStringLiteral("Program/Large.bin"), NoiseBytes(4 << 20, 7)));
    const QByteArray archive = PackArchive(package, PackFormat::Tar);
    for (const UnpackingEnd test : { UnpackingEnd { "cancel", false }, UnpackingEnd { "destruction", true } }) {
        SCOPED_TRACE(test.name);
        Publish(archive);
        HeldUnpacking unpacking;
        Update& dialog = Start(DefaultId, unpacking.Step());
        ASSERT_TRUE(QTest::qWaitFor([&] { return unpacking.held.load(); }, FlowWait));
        EXPECT_EQ(Status(), QStringLiteral("Update.Extracting"));
        const QString work = WorkFolder();
        ASSERT_FALSE(work.isEmpty());

        // Destruction must have removed the folder by the time it returns. After a click the
        // folder may go a little later, so its removal is awaited.
        if (test.destroyDialog) {
            dialog_.reset();
            EXPECT_FALSE(QFileInfo::exists(work));
        } else {
            dialog.findChild<QPushButton*>(QStringLiteral("pushButtonCancel"))->click();
            EXPECT_EQ(Status(), QStringLiteral("Update.Canceled"));
            EXPECT_EQ(dialog.result(), QDialog::Rejected);
            EXPECT_EQ(log_.Count("Updating canceled"), 1u);
            EXPECT_TRUE(QTest::qWaitFor([&] { return !QFileInfo::exists(work); }, FlowWait));
            EXPECT_FALSE(dialog.GetPendingUpdater().has_value());
        }
        // The worker stopped at the step where it saw the flag: it took no further step, so wrote nothing more.
        EXPECT_EQ(unpacking.stepsAfterStop.load(), 0);
        EXPECT_EQ(Listing(Temporary()), QStringList());
    }
}

struct DownloadEnd {
    const char* name;
    // Ends the dialog in the way the case names, while the archive's answer is still held back.
    std::function<void(Update&)> end;
};

TEST_F(UpdateArchiveFlowTest, CancelOrCloseDuringTheDownloadIgnoresTheArchive)
{
    const DownloadEnd cases[] = {
        { "Cancel", [](Update& dialog) { dialog.findChild<QPushButton*>(QStringLiteral("pushButtonCancel"))->click(); } },
        { "title-bar close", [](Update& dialog) { dialog.close(); } },
    };
    const QByteArray archive = PackArchive(GoodPackage());
    for (const DownloadEnd& test : cases) {
        SCOPED_TRACE(test.name);
        StartServer();
        Publish(archive);
        // Keeps the archive's request unanswered, so the dialog is certain to be downloading when
        // it is ended.
        server_->Hold(QStringLiteral("/upd.rar"));
        Update& dialog = Start();
        // QDialog's own close handling rejects only a visible dialog, and the visibility check
        // below would mean nothing for one never shown.
        dialog.show();
        ASSERT_TRUE(WaitForRequests(2));
        EXPECT_EQ(Status(), QStringLiteral("Update.Downloading"));

        test.end(dialog);
        EXPECT_EQ(Status(), QStringLiteral("Update.Canceled"));
        EXPECT_EQ(dialog.result(), QDialog::Rejected);
        EXPECT_FALSE(dialog.isVisible());

        server_->Release();
        // The query's reply is one and the archive's the other; a reply that was aborted finishes
        // as well and is counted.
        ASSERT_TRUE(WaitForReplies(2));
        // Still two: neither the signature nor an acknowledgement was requested after the end.
        EXPECT_EQ(server_->Requests().size(), 2);
        EXPECT_EQ(Status(), QStringLiteral("Update.Canceled"));
        EXPECT_EQ(Listing(Temporary()), QStringList());
    }
}

} // namespace
