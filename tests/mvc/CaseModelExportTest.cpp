/*
 * Drives an MVC_Model through the slots a user would trigger (saving one stored file, exporting
 * the pictures in bulk, opening a file with a program, sending data to the viewers) and checks the
 * dialogs, signals and files that result. A test first stores its items through the fixture's own
 * database; OpenIn then closes that database and lets the model open the same case. A DialogScript
 * made before the slot is called supplies the answers and logs what was asked. Bulk export works
 * on the global thread pool and its signals reach GUI-thread receivers as queued events, so tests
 * let WaitForExport finish the task and deliver them before reading results.
 */
#include "model/DatabaseModel.h"
#include "model/grid/ShownBounds.h"
#include "model/tree/FolderWrapper.h"
#include "mvc/MVC_Model.h"
#include "mvc/OpenWithDialog.h"
#include "pluginmanager/DocumentOpener.h"
#include "tests/acquisition/support/StandinCaseFixture.h"
#include "tests/mvc/support/CaseModelProbe.h"
#include "tests/mvc/support/FakeMainWindow.h"
#include "tests/mvc/support/GuiApplication.h"
#include "tests/mvc/support/StoredFiles.h"
#include "tests/mvc/support/XdgFixture.h"
#include "tests/support/Privileges.h"
#include "tests/support/ScopedUmask.h"
#include "tests/support/SmallFileSystem.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QRegularExpression>
#include <QSemaphore>
#include <QSqlQuery>
#include <QTableWidgetItem>
#include <QThread>
#include <QThreadPool>
#include <QTranslator>

#include <atomic>
#include <cstdio>
#include <deque>
#include <unistd.h>

namespace {

using ModelViewController::MVC_Model;

// The default node type for Store. The bulk export takes files of this type: in the test that also
// stores a clip of type 7, the count announced is 2, not 3.
constexpr int PictureType = 6;
constexpr int MiB = 1024 * 1024;

// Bytes that differ from file to file.
QByteArray Content(int size, char seed)
{
    // The bytes may start uninitialized because the loop writes each one; a size of 0 gives an
    // empty array.
    QByteArray bytes(size, Qt::Uninitialized);
    // i * 7 alone would repeat every 256 bytes; i / 251 shifts the pattern so that a misplaced or
    // repeated block shows. With seed 1, byte 0 is 1, while byte 256 is 1 + 1792 + 1, which is 2
    // modulo 256.
    for (int i = 0; i < size; ++i)
        bytes[i] = static_cast<char>(seed + i * 7 + i / 251);
    return bytes;
}

QByteArray ReadAll(const QString& path)
{
    // A file that cannot be opened reads as empty, so comparing the result with non-empty content
    // also proves that the file exists.
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QStringList Listing(const QString& folder)
{
    // Hidden and system entries are included so that a leftover temporary file cannot go
    // unnoticed, and sorting by name lets tests compare with a fixed list. A missing folder gives
    // an empty list, just as an empty one does.
    return QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System, QDir::Name);
}

// Answers the model's dialogs in order and records each: a file dialog as "file <title> | <filter> | <name
// field>", answered with the next path (typed into the name field, as the examiner types it; an empty path
// cancels); a box as "box <title>", answered with the next button (Ok when none is queued), its text kept in
// boxTexts; the open-with chooser as "chooser <its text> | <entries joined by ;>", answered with the next row.
class DialogScript {
public:
    // The three queues are independent: paths answer file dialogs, buttons answer boxes and rows
    // answer choosers. A test therefore keeps the order within each kind, not across kinds.
    explicit DialogScript(QStringList paths = {}, std::deque<int> buttons = {}, std::deque<int> rows = {})
        : paths_(std::move(paths))
        , buttons_(std::move(buttons))
        , rows_(std::move(rows))
        , handler_([this](QDialog& dialog) { return Answer(dialog); })
    {
    }

    // One entry for each dialog in the order shown, logged before the answer is chosen, so a
    // cancelled dialog is counted too.
    QStringList shown;
    QStringList boxTexts;

private:
    int Answer(QDialog& dialog)
    {
        if (auto* files = qobject_cast<QFileDialog*>(&dialog)) {
            // This is the object name of the name field in Qt's own file dialog. A native dialog
            // has no such child, so the tests depend on the Qt dialog being used.
            auto* name = files->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            shown.append(
                QStringLiteral("file %1 | %2 | %3").arg(files->windowTitle(), files->nameFilters().join(';'), name->text()));
            // A used-up queue cancels just like an empty path, so a file dialog that a test did
            // not foresee ends the action instead of blocking the run.
            const QString path = paths_.isEmpty() ? QString() : paths_.takeFirst();
            if (path.isEmpty())
                return QDialog::Rejected;
            // selectFile moves the dialog to the folder of an absolute path. The name field is set
            // afterwards, so that it holds the path exactly as given and not what selectFile put
            // there.
            if (path.startsWith('/'))
                files->selectFile(path);
            name->setText(path);
            return QDialog::Accepted;
        }
        if (auto* chooser = qobject_cast<ModelViewController::OpenWithDialog*>(&dialog)) {
            auto* list = chooser->findChild<QListWidget*>(QStringLiteral("listWidgetApplications"));
            QStringList entries;
            // The rows are read before one is selected, so the log shows the choices in the order
            // in which the rows queue counts them, starting from 0.
            for (int row = 0; row < list->count(); ++row)
                entries.append(list->item(row)->text());
            const QString text = chooser->findChild<QLabel*>(QStringLiteral("labelFile"))->text();
            shown.append(QStringLiteral("chooser %1 | %2").arg(text, entries.join(';')));
            if (rows_.empty())
                return QDialog::Rejected;
            // The dialog's result says merely that it was accepted; the choice itself is carried
            // by the list's current row, so it must be set before returning.
            list->setCurrentRow(rows_.front());
            rows_.pop_front();
            return QDialog::Accepted;
        }
        // Any other dialog ends here. Its title is always logged but a text only for a
        // QMessageBox, so boxTexts can be shorter than the number of boxes in shown.
        shown.append(QStringLiteral("box ") + dialog.windowTitle());
        if (const auto* box = qobject_cast<QMessageBox*>(&dialog))
            boxTexts.append(box->text());
        if (buttons_.empty())
            return QMessageBox::Ok;
        const int button = buttons_.front();
        buttons_.pop_front();
        return button;
    }

    QStringList paths_;
    std::deque<int> buttons_;
    std::deque<int> rows_;
    // Declared last so that it is built after the queues and logs its callback uses and destroyed
    // before them. The callback holds this, so the object must stay where it was created.
    ScopedModalHandler handler_;
};

// Gives the count message its numbers at its end, so that a test sees them without the edition's texts.
class NumbersTranslator : public QTranslator {
public:
    QString translate(const char*, const char* source, const char*, int) const override
    {
        // Just this key gets a text, with places for two numbers. A null string for the others
        // makes Qt fall back to the source text, so the remaining messages still appear as their
        // keys.
        if (qstrcmp(source, "Model.Error.ExportFilesNotWritten.Text") == 0)
            return QStringLiteral("Model.Error.ExportFilesNotWritten.Text %1 %2");
        return {};
    }
    // A QTranslator without a loaded catalogue counts as empty, and installing an empty one is
    // reported as a failure; this one has its text in code.
    bool isEmpty() const override { return false; }
};

// Stands in for the desktop's default application.
class RecordingOpener : public IDocumentOpener {
public:
    bool Open(const QString& path) override
    {
        // Nothing is started: the path is kept and success reported, so a test can read the copy
        // the model handed over.
        opened.append(path);
        return true;
    }
    QStringList opened;
};

// A test has two phases. Until OpenIn, root_ is set and Store works; after it, root_ is null and
// the case belongs to the model, so whatever a test needs must be stored first.
class CaseModelExportTest : public StandinCaseFixture {
protected:
    void SetUp() override
    {
        // Qt needs its application object before any widget is created, so this comes ahead of the
        // window and of the dialogs the model opens.
        GuiApplication();
        StandinCaseFixture::SetUp();
        window_ = std::make_unique<FakeMainWindow>();
        // Needs the database that the base SetUp prepared, so it cannot move above that call.
        root_ = database_->CreateRootNode(QStringLiteral("Device"));
    }

    void TearDown() override
    {
        // Waits first, so that no pool task still runs while the window and the case are taken
        // down. A test that stopped at a failed assertion may have left one behind.
        QThreadPool::globalInstance()->waitForDone();
        root_.reset();
        window_.reset();
        StandinCaseFixture::TearDown();
    }

    // Stores a file under the root item as a plug-in stores it, with the node type given; its BINARIES ID.
    int Store(const QString& name, const QByteArray& bytes, int nodeType = PictureType)
    {
        return StoreFile(*root_, name, bytes, nodeType);
    }

    // The fixture's case, with what the test stored, opened by the model.
    void OpenIn(MVC_Model& model)
    {
        // The node and the fixture's connection are given up before the model opens the file, so
        // the two do not hold the case at once. BoxAnswers then shows whether opening raised a
        // box; none is expected.
        root_.reset();
        database_->Close();
        BoxAnswers boxes;
        ASSERT_TRUE(model.OpenCase(CasePath()));
        ASSERT_TRUE(boxes.Shown().empty());
    }

    QString MakeFolder(const QString& name)
    {
        const QString path = folder_.File(name);
        // mkpath also creates missing parents, which lets a test ask for a nested folder such as
        // outer/inner/export in one call.
        EXPECT_TRUE(QDir().mkpath(path));
        return path;
    }

    static void WaitForExport(MVC_Model& model)
    {
        // This blocks the GUI thread, so the task must be able to end without it. The running flag
        // is checked before events are processed: it has to be clear as soon as the task is done,
        // not after some queued event.
        QThreadPool::globalInstance()->waitForDone();
        EXPECT_FALSE(model.IsExportRunning());
        // The task's queued received and its resume.
        QCoreApplication::processEvents();
    }

    std::shared_ptr<Model::FolderWrapper> root_;
    std::unique_ptr<FakeMainWindow> window_;
};

TEST_F(CaseModelExportTest, SingleSaveNamesTheTargetAfterTheStoredFile)
{
    // The two items differ in size and seed, so the written bytes tell which of them was saved.
    const QByteArray photo = Content(5000, 1);
    const QByteArray blob = Content(700, 2);
    const int photoId = Store(QStringLiteral("photo.jpg"), photo);
    const int blobId = Store(QStringLiteral("blob"), blob, 20);
    MVC_Model model(window_.get());
    OpenIn(model);

    // What is typed against what is written: "out" takes the stored file's suffix and becomes
    // out.jpg, "out.x" keeps its own, and for "blob", which has no suffix, "out" becomes out.bin.
    // The last two rows start with a double slash or a backslash and must be refused with a box.
    const struct {
        int fileId;
        QString target;
        QString written; // empty: nothing written
        QString filter;
        QString preselected;
        QString box;
    } cases[] = {
        { photoId, "out", "out.jpg", "(*.jpg)", "photo.jpg", {} },
        { photoId, "out.x", "out.x", "(*.jpg)", "photo.jpg", {} },
        { blobId, "out", "out.bin", "Model.SaveGraphicsDilog.AnyFileFilter", "blob", {} },
        { photoId, "//srv/x.jpg", {}, "(*.jpg)", "photo.jpg", "box Model.Error.InvalidPath.Title" },
        { photoId, "\\x.jpg", {}, "(*.jpg)", "photo.jpg", "box Model.Error.InvalidPath.Title" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.target.toStdString());
        // A new folder for each case, so the listing below can hold nothing but what this case
        // wrote.
        TempFolder target;
        // Targets that start with a slash or backslash are passed on as they are; the others are
        // placed in the temporary folder.
        const QString path = c.target.startsWith('/') || c.target.startsWith('\\') ? c.target : target.File(c.target);
        DialogScript dialogs({ path });

        model.slotExportGraphicItem(c.fileId);

        QStringList expected = { QStringLiteral("file Model.SaveGraphicsDilog.Title | %1 | %2").arg(c.filter, c.preselected) };
        if (!c.box.isEmpty())
            expected.append(c.box);
        EXPECT_EQ(dialogs.shown, expected);
        EXPECT_EQ(Listing(target.Path()), c.written.isEmpty() ? QStringList() : QStringList(c.written));
        if (!c.written.isEmpty()) {
            EXPECT_EQ(ReadAll(target.File(c.written)), c.fileId == photoId ? photo : blob);
        }
    }
    // A POSIX system reads //srv/x.jpg as /srv/x.jpg, so this is where the refused file would have
    // appeared.
    EXPECT_FALSE(QFileInfo::exists("/srv/x.jpg"));
}

TEST_F(CaseModelExportTest, SingleSaveRefusesWhatItCannotReplaceAndAsksAgainForAReadOnlyFolder)
{
    const QByteArray large = Content(3 * MiB + 1, 3);
    const int id = Store(QStringLiteral("large.jpg"), large);
    MVC_Model model(window_.get());
    OpenIn(model);

    // A non-empty folder where the file should go cannot be removed.
    const QString busy = MakeFolder(QStringLiteral("busy.jpg"));
    // Opening for writing creates the file, and the temporary QFile closes it at once; the folder
    // is then no longer empty.
    QFile(busy + "/inside").open(QIODevice::WriteOnly);
    {
        DialogScript dialogs({ busy });
        model.slotExportGraphicItem(id);
        // The first entry is the file dialog itself, whose wording another test checks, so it is
        // skipped here.
        EXPECT_EQ(dialogs.shown.mid(1), QStringList({ "box Model.SavingDataDialog.Title" }));
        EXPECT_EQ(dialogs.boxTexts, QStringList({ "Model.SavingDataDialog.Error.CanNotSave" }));
        EXPECT_EQ(Listing(busy), QStringList({ "inside" }));
    }
    // No one may create a folder in /sys; Yes lets the examiner choose again.
    {
        const QString target = folder_.File(QStringLiteral("large-copy.jpg"));
        // Three dialogs are expected: the file dialog answered with /sys/x.jpg, the read-only box
        // answered with Yes, and a second file dialog answered with the good target.
        DialogScript dialogs({ "/sys/x.jpg", target }, { QMessageBox::Yes });
        model.slotExportGraphicItem(id);
        ASSERT_EQ(dialogs.shown.size(), 3);
        EXPECT_EQ(dialogs.shown.at(1), "box Model.Error.ExportToReadOnlyFolder.Title");
        EXPECT_TRUE(dialogs.shown.at(2).startsWith("file "));
        EXPECT_FALSE(QFileInfo::exists("/sys/x.jpg"));
        // Whole blocks and the byte after them.
        EXPECT_EQ(ReadAll(target), large);
    }
    {
        // After No the action ends: the file dialog and the box, but no second file dialog.
        DialogScript dialogs({ "/sys/x.jpg" }, { QMessageBox::No });
        model.slotExportGraphicItem(id);
        EXPECT_EQ(dialogs.shown.size(), 2);
    }
}

TEST_F(CaseModelExportTest, SingleSaveRefusesTheOpenCaseFileUnderAnyOfItsNames)
{
    const int id = Store(QStringLiteral("photo.jpg"), Content(5000, 6));
    MVC_Model model(window_.get());
    OpenIn(model);
    const QFileInfo open(CasePath());
    // Taken before any export attempt, as the reference for the size checks below.
    const qint64 size = open.size();
    // Each name needs a different comparison to be recognised. The path through the linked folder
    // resolves to the case's own path, but a hard link is a path in its own right, and just the
    // file's identity on the disk shows that it is the same file.
    const QString folderLink = folder_.File(QStringLiteral("folder-link"));
    ASSERT_TRUE(QFile::link(open.absolutePath(), folderLink));
    const QString hardLink = folder_.File(QStringLiteral("hard-link.kr"));
    ASSERT_EQ(::link(QFile::encodeName(CasePath()).constData(), QFile::encodeName(hardLink).constData()), 0);

    for (const QString& target : { CasePath(), folderLink + '/' + open.fileName(), hardLink }) {
        SCOPED_TRACE(target.toStdString());
        DialogScript dialogs({ target });
        model.slotExportGraphicItem(id);
        EXPECT_EQ(dialogs.shown.mid(1), QStringList({ "box Model.SavingDataDialog.Title" }));
        // The open case is named as such, not as a file some other program holds.
        EXPECT_EQ(dialogs.boxTexts, QStringList({ "Model.SavingDataDialog.Error.OpenCaseItself" }));
        // New QFileInfo objects are used because an existing one may answer from its cache. Both
        // names are checked, since replacing one of them with a new file would leave the other
        // unchanged.
        EXPECT_EQ(QFileInfo(CasePath()).size(), size);
        EXPECT_EQ(QFileInfo(hardLink).size(), size);
    }
    // The name the case was moved to while open.
    const QString moved = folder_.File(QStringLiteral("moved.kr"));
    // Renaming does not disturb the open file, so the model now holds a file whose present name is
    // not the path it was opened with. Comparing paths alone would miss this.
    ASSERT_EQ(std::rename(QFile::encodeName(CasePath()).constData(), QFile::encodeName(moved).constData()), 0);
    {
        DialogScript dialogs({ moved });
        model.slotExportGraphicItem(id);
        EXPECT_EQ(dialogs.boxTexts, QStringList({ "Model.SavingDataDialog.Error.OpenCaseItself" }));
    }
    EXPECT_EQ(QFileInfo(moved).size(), size);
    // Puts the case back under its usual name before the final check and the fixture's teardown.
    ASSERT_EQ(std::rename(QFile::encodeName(moved).constData(), QFile::encodeName(CasePath()).constData()), 0);
    EXPECT_TRUE(model.GetDatabaseModel()->IsOpen());
}

TEST_F(CaseModelExportTest, SingleSaveOnAFullDiskReportsAndLeavesNoPartialFile)
{
    const int id = Store(QStringLiteral("large.jpg"), Content(3 * MiB + 1, 4));
    MVC_Model model(window_.get());
    OpenIn(model);
    SmallFileSystem disk(folder_.File(QStringLiteral("disk")), 1024);
    // Skips just when the mount failed and the environment may be denying the privileges for it.
    // Where the privileges should be there, a failed mount falls through to the assertion and
    // fails the test.
    if (disk.Path().isEmpty() && MayBeRefusedPrivileges())
        GTEST_SKIP() << "no file system can be mounted here: " << disk.Error().toStdString();
    ASSERT_FALSE(disk.Path().isEmpty()) << disk.Error().toStdString();

    DialogScript dialogs({ disk.Path() + "/large.jpg" });
    model.slotExportGraphicItem(id);

    EXPECT_EQ(dialogs.shown.mid(1), QStringList({ "box Model.Error.ErrorCopyingFile.Title" }));
    // Hidden files are listed too, so a partial copy under a temporary name would also be found
    // here.
    EXPECT_EQ(Listing(disk.Path()), QStringList());
}

TEST_F(CaseModelExportTest, BulkExportWritesUniqueNamesAndSignalsOnTheGuiThreadInOrder)
{
    const QByteArray first = Content(1000, 5);
    const QByteArray second = Content(2000, 6);
    Store(QStringLiteral("a.jpg"), first);
    Store(QStringLiteral("a.jpg"), second);
    Store(QStringLiteral("clip.mp4"), Content(10, 7), 7);
    MVC_Model model(window_.get());
    OpenIn(model);
    const QString target = MakeFolder(QStringLiteral("export"));
    // An empty a.jpg is already in the folder, so neither stored a.jpg can take that name: the
    // first becomes a(1).jpg and the second a(2).jpg, while the existing file stays.
    QFile(target + "/a.jpg").open(QIODevice::WriteOnly);

    QStringList received;
    // The receiver lives on the GUI thread, so signals emitted by the pool task are queued for it
    // and arrive when WaitForExport processes events.
    QObject receiver;
    const auto note = [&received](const QString& line) {
        // A line noted on another thread gets a suffix, which makes the comparison of the whole
        // list fail.
        received.append(line + (QThread::currentThread() == qApp->thread() ? "" : " (other thread)"));
    };
    QObject::connect(
        &model, &MVC_Model::signalExportGraphicsBegin, &receiver, [note](int count) { note(QString("begin %1").arg(count)); });
    QObject::connect(&model, &MVC_Model::signalExportGraphicsProgress, &receiver,
        [note](int index, int count) { note(QString("progress %1 %2").arg(index).arg(count)); });
    // A direct connection runs in the emitting thread, so this flag tells where the task works. It
    // would also stay false if the signal never came; the expected "begin 2" in received rules
    // that out.
    std::atomic_bool direct { false };
    QObject::connect(
        &model, &MVC_Model::signalExportGraphicsBegin, &model, [&direct] { direct = QThread::currentThread() == qApp->thread(); },
        Qt::DirectConnection);
    DialogScript dialogs({ target });

    model.slotExportAllGraphics();
    WaitForExport(model);

    EXPECT_FALSE(direct) << "the task ran on the GUI thread";
    EXPECT_EQ(dialogs.shown, QStringList({ "file Model.SaveGraphicsDilog.Title | All Files (*) | " }));
    EXPECT_EQ(received, QStringList({ "begin 2", "progress 0 2", "progress 1 2" }));
    // "(" sorts before ".", hence the numbered names come ahead of a.jpg.
    EXPECT_EQ(Listing(target), QStringList({ "a(1).jpg", "a(2).jpg", "a.jpg" }));
    EXPECT_EQ(ReadAll(target + "/a(1).jpg"), first);
    EXPECT_EQ(ReadAll(target + "/a(2).jpg"), second);

    // The task closed its connection: the case's close can switch it to read-only.
    model.ClearModels();
    model.GetDatabaseModel()->Close();
    EXPECT_EQ(ReadOnlyFlag(CasePath()), 1);
}

// An exported item is evidence: saved alone or in bulk, its file is the user's alone whatever the umask.
TEST_F(CaseModelExportTest, ExportedItemsAreTheUsersAloneWhateverTheUmask)
{
    const int photoId = Store(QStringLiteral("photo.jpg"), Content(1000, 5));
    Store(QStringLiteral("other.jpg"), Content(2000, 6));
    MVC_Model model(window_.get());
    OpenIn(model);
    for (const mode_t mask : TestedUmasks) {
        SCOPED_TRACE(testing::Message() << "umask 0" << std::oct << mask);
        TempFolder single;
        TempFolder bulk;
        {
            // The umask belongs to the whole process and so applies to the pool thread too. The
            // export must be waited for inside this scope, or files could be created after the old
            // mask is back. The two folders are made outside it, so the tested mask does not touch
            // them.
            const ScopedUmask umask(mask);
            // The first path answers the single save, the second the bulk export's folder dialog.
            DialogScript dialogs({ single.File(QStringLiteral("out.jpg")), bulk.Path() });
            model.slotExportGraphicItem(photoId);
            model.slotExportAllGraphics();
            WaitForExport(model);
        }
        EXPECT_EQ(PermissionsOf(single.FileUtf8(QStringLiteral("out.jpg"))), 0600);
        const QStringList exported = Listing(bulk.Path());
        EXPECT_EQ(exported.size(), 2);
        for (const QString& name : exported)
            EXPECT_EQ(PermissionsOf(bulk.FileUtf8(name)), 0600) << name.toStdString();
    }
}

TEST_F(CaseModelExportTest, BulkExportRefusesNetworkAndReadOnlyFolders)
{
    Store(QStringLiteral("a.jpg"), Content(10, 8));
    MVC_Model model(window_.get());
    OpenIn(model);
    QStringList received;
    // Without a receiver object the function runs in whichever thread emits, so the list is read
    // after WaitForExport.
    QObject::connect(&model, &MVC_Model::signalExportGraphicsBegin, [&received] { received.append("begin"); });

    // The first call takes //srv/share and its box is answered with Ok, which ends it. The second
    // takes /sys, its box is answered with Yes, and the folder dialog that returns is cancelled by
    // the empty path. That makes the five dialogs counted below.
    DialogScript dialogs({ "//srv/share", "/sys", "" }, { QMessageBox::Ok, QMessageBox::Yes });
    model.slotExportAllGraphics();
    model.slotExportAllGraphics();
    WaitForExport(model);

    ASSERT_EQ(dialogs.shown.size(), 5);
    EXPECT_EQ(dialogs.shown.at(1), "box Model.Error.InvalidPath.Title");
    EXPECT_EQ(dialogs.shown.at(3), "box Model.Error.ExportToReadOnlyFolder.Title");
    EXPECT_TRUE(dialogs.shown.at(4).startsWith("file "));
    EXPECT_TRUE(received.isEmpty());
}

TEST_F(CaseModelExportTest, BulkExportKeepsDeviceNamesInsideTheChosenFolder)
{
    // 396 + 4 characters, well over the 255 bytes that common Linux file systems allow for a name.
    const QString longName = QString(396, 'n') + ".png";
    // Names as a device may supply them: climbing out of the folder, absolute, with a separator, a
    // bare "..", empty, with a control character, and a too long one twice, so that shortening and
    // numbering have to work together.
    const QStringList names = { "../../x.jpg", "/etc/passwd", "a/b.jpg", "..", "", "bell\x07.jpg", longName, longName };
    QList<int> ids;
    // Length and seed both depend on the index, so a file can be recognised by its content
    // whatever name it was given.
    for (int i = 0; i < names.size(); ++i)
        ids.append(Store(names.at(i), Content(100 + i, static_cast<char>(i))));
    MVC_Model model(window_.get());
    OpenIn(model);
    const QString outer = MakeFolder(QStringLiteral("outer"));
    // Two levels below outer, so that ../../x.jpg, if followed, would land in outer, which is
    // listed below.
    const QString target = MakeFolder(QStringLiteral("outer/inner/export"));
    DialogScript dialogs({ target });

    model.slotExportAllGraphics();
    WaitForExport(model);

    const QStringList written = Listing(target);
    // As many files as items: no export was dropped and none overwrote another.
    EXPECT_EQ(written.size(), names.size());
    QList<QByteArray> contents;
    for (const QString& name : written) {
        EXPECT_LE(name.toUtf8().size(), 255) << name.toStdString();
        contents.append(ReadAll(target + '/' + name));
    }
    for (int i = 0; i < names.size(); ++i)
        EXPECT_TRUE(contents.contains(Content(100 + i, static_cast<char>(i)))) << names.at(i).toStdString();
    EXPECT_EQ(Listing(outer), QStringList({ "inner" }));
    EXPECT_EQ(Listing(outer + "/inner"), QStringList({ "export" }));
    // The number has to fit within the limit as well: with "(1)" and ".png" taking 7 bytes, at
    // most 248 of the 255 are left for the letters.
    EXPECT_EQ(written.filter(QRegularExpression("^n+\\(1\\)\\.png$")).size(), 1);
    EXPECT_EQ(written.filter(QRegularExpression("^n+\\.png$")).size(), 1);

    // Open with of the long name: its temporary file's name fits too.
    XdgFixture desktop;
    DialogScript chooser({}, {}, { 0 });
    model.slotOpenFileWith(ids.last());
    const QStringList record = desktop.WaitForRecord();
    ASSERT_EQ(record.size(), 2);
    // The last item has index 7, so its content is 107 bytes made with seed 7.
    EXPECT_EQ(ReadAll(record.at(1)), Content(100 + names.size() - 1, static_cast<char>(names.size() - 1)));
}

TEST_F(CaseModelExportTest, BulkExportOnAFullDiskReportsTheCountAndLeavesNoPartialFile)
{
    Store(QStringLiteral("small.jpg"), Content(1000, 9));
    // This one is meant not to fit on the small disk, while the 1000 bytes of the other do, so
    // exactly one of the two files fails.
    Store(QStringLiteral("large.jpg"), Content(3 * MiB + 1, 10));
    MVC_Model model(window_.get());
    OpenIn(model);
    SmallFileSystem disk(folder_.File(QStringLiteral("disk")), 1024);
    if (disk.Path().isEmpty() && MayBeRefusedPrivileges())
        GTEST_SKIP() << "no file system can be mounted here: " << disk.Error().toStdString();
    ASSERT_FALSE(disk.Path().isEmpty()) << disk.Error().toStdString();
    NumbersTranslator numbers;
    // Must be installed before the export starts, since the message's text is looked up while that
    // runs, and removed only once the export has ended.
    QCoreApplication::installTranslator(&numbers);
    QStringList messages;
    // Queued to the GUI thread, as the view receives it.
    QObject::connect(&model, qOverload<QString, QString, ModelViewController::MessageIcon>(&MVC_Model::signalShowMessage),
        window_.get(), [&messages](const QString& caption, const QString& text, ModelViewController::MessageIcon icon) {
            messages.append(caption + " | " + text + (icon == ModelViewController::MessageIcon::Critical ? " | critical" : ""));
        });
    DialogScript dialogs({ disk.Path() });

    model.slotExportAllGraphics();
    WaitForExport(model);
    QCoreApplication::removeTranslator(&numbers);

    // "1 2" is one file not written out of two, reported in a single message instead of one per
    // file.
    EXPECT_EQ(
        messages, QStringList({ "Model.Error.ErrorCopyingFile.Title | Model.Error.ExportFilesNotWritten.Text 1 2 | critical" }));
    EXPECT_EQ(Listing(disk.Path()), QStringList({ "small.jpg" }));
}

TEST_F(CaseModelExportTest, OpeningAnotherCaseEndsTheExportFirst)
{
    // Several large files, so that plenty of work is left when the open interrupts the export.
    const int count = 6;
    for (int i = 0; i < count; ++i)
        Store(QStringLiteral("part%1.jpg").arg(i), Content(3 * MiB, static_cast<char>(i)));
    MVC_Model model(window_.get());
    OpenIn(model);
    const QString target = MakeFolder(QStringLiteral("export"));
    // The task, at its first file, waits until the open has begun.
    QSemaphore atFirstFile;
    QSemaphore opening;
    std::atomic_bool waited { false };
    // The direct connection runs this on the task's thread and so holds the task itself. The order
    // is: the task releases atFirstFile and waits, the GUI thread calls OpenCase, and the signal
    // sent from there releases opening. The time limit turns a missed step into a failure instead
    // of a hang.
    QObject::connect(
        &model, &MVC_Model::signalExportGraphicsProgress, &model,
        [&](int index) {
            if (index != 0)
                return;
            atFirstFile.release();
            waited = opening.tryAcquire(1, 60000);
        },
        Qt::DirectConnection);
    // Connected after OpenIn, because the first opening of the case would otherwise release the
    // semaphore early and the task would not wait.
    QObject::connect(&model, &MVC_Model::signalModelAboutToOpen, [&opening] { opening.release(); });
    DialogScript dialogs({ target });

    model.slotExportAllGraphics();
    ASSERT_TRUE(atFirstFile.tryAcquire(1, 60000));
    ASSERT_TRUE(model.OpenCase(CasePath()));

    // True just if the signal came while the task was held. Had OpenCase waited for the task
    // before announcing the opening, the two would have blocked each other until the time ran out.
    EXPECT_TRUE(waited);
    EXPECT_FALSE(model.IsExportRunning());
    const QStringList written = Listing(target);
    // The task was held at its first file, so at most that one may exist, and then whole: an
    // interrupted copy must not stay behind.
    EXPECT_LE(written.size(), 1);
    for (const QString& name : written)
        EXPECT_EQ(ReadAll(target + '/' + name).size(), 3 * MiB) << name.toStdString();
    QThreadPool::globalInstance()->waitForDone();
    // The listing must not have changed since OpenCase returned, which shows that no task went on
    // writing after it.
    EXPECT_EQ(Listing(target), written);
}

TEST_F(CaseModelExportTest, OpenWithStartsTheChosenProgramOnAPrivateTemporaryCopy)
{
    // Starts with the PNG signature, so the content agrees with the name's suffix.
    const QByteArray picture = QByteArray("\x89PNG\r\n\x1a\n", 8) + Content(300, 11);
    // Spaces and both kinds of quotes would break a command line put together without proper
    // quoting.
    const int id = Store(QStringLiteral("my \"best\" photo 'x'.png"), picture);
    // Held by pointer so that the test can destroy the model midway and look at what is left of
    // its copies.
    auto model = std::make_unique<MVC_Model>(window_.get());
    OpenIn(*model);
    XdgFixture desktop;
    QString temporary;
    {
        DialogScript dialogs({}, {}, { 0 });
        model->slotOpenFileWith(id);
        // No translation is loaded: the name follows the key.
        EXPECT_EQ(dialogs.shown,
            QStringList({ "chooser OpenWithDialog.Text my \"best\" photo 'x'.png | Viewer B;Viewer "
                          "A;OpenWithDialog.DefaultApplication" }));
        const QStringList record = desktop.WaitForRecord();
        ASSERT_EQ(record.size(), 2);
        EXPECT_EQ(record.at(0), "1");
        temporary = record.at(1);
    }
    const QFileInfo info(temporary);
    EXPECT_TRUE(QRegularExpression("^[A-Za-z0-9]{6}_my \"best\" photo 'x'\\.png$").match(info.fileName()).hasMatch())
        << info.fileName().toStdString();
    // QFile has separate bits for owner, user, group and others; the mask drops the owner's and
    // keeps the other three. Read and write for the user are 0x0400 and 0x0200, so 0x0600 is
    // expected, with nothing for group or others.
    EXPECT_EQ(info.permissions() & 0x0777, QFile::ReadUser | QFile::WriteUser);
    EXPECT_EQ(ReadAll(temporary), picture);

    // The last entry hands the copy to the desktop's default application.
    QFile::remove(desktop.RecordPath());
    auto opener = std::make_shared<RecordingOpener>();
    model->SetDocumentOpener(opener);
    {
        // Row 2 is the third entry in the chooser logged above, after the two viewers.
        DialogScript dialogs({}, {}, { 2 });
        model->slotOpenFileWith(id);
    }
    ASSERT_EQ(opener->opened.size(), 1);
    // Each opening makes its own copy, even of the same stored file.
    EXPECT_NE(opener->opened.first(), temporary);
    EXPECT_EQ(ReadAll(opener->opened.first()), picture);

    // A cancelled chooser starts nothing; every copy goes with the model.
    const auto copies
        = [&info] { return Listing(info.path()).filter(QRegularExpression("^[A-Za-z0-9]{6}_my \"best\" photo 'x'\\.png$")); };
    // Copies from the two earlier openings are still there, so the cancelled one is found as the
    // difference between this listing and a later one.
    const QStringList before = copies();
    {
        DialogScript dialogs;
        model->slotOpenFileWith(id);
        EXPECT_EQ(dialogs.shown.size(), 1);
    }
    QStringList cancelled = copies();
    for (const QString& name : before)
        cancelled.removeAll(name);
    // The copy is made even though the chooser is cancelled, so it too has to be removed with the
    // model.
    ASSERT_EQ(cancelled.size(), 1);
    model.reset();
    EXPECT_FALSE(QFileInfo::exists(temporary));
    EXPECT_FALSE(QFileInfo::exists(opener->opened.first()));
    EXPECT_FALSE(QFileInfo::exists(info.path() + '/' + cancelled.first()));
    EXPECT_EQ(opener->opened.size(), 1);
    // The record was deleted after the first viewer ran, so its absence shows that no program was
    // started since.
    EXPECT_FALSE(QFileInfo::exists(desktop.RecordPath()));
}

TEST_F(CaseModelExportTest, OpenWithReportsAFailedCopyAndStartsNothing)
{
    const int id = Store(QStringLiteral("large.png"), Content(3 * MiB + 1, 12));
    MVC_Model model(window_.get());
    OpenIn(model);
    SmallFileSystem disk(folder_.File(QStringLiteral("disk")), 1024);
    if (disk.Path().isEmpty() && MayBeRefusedPrivileges())
        GTEST_SKIP() << "no file system can be mounted here: " << disk.Error().toStdString();
    ASSERT_FALSE(disk.Path().isEmpty()) << disk.Error().toStdString();
    XdgFixture desktop;
    // A null result means that the variable was not set, which is not the same as set to nothing;
    // restoring it below depends on that. On Unix, Qt takes its temporary folder from TMPDIR,
    // which puts the copy on the small disk.
    const QByteArray savedTemp = qgetenv("TMPDIR");
    qputenv("TMPDIR", disk.Path().toUtf8());
    DialogScript dialogs({}, {}, { 0 });

    model.slotOpenFileWith(id);

    // Restored ahead of the checks, so that the rest of the process does not go on using the small
    // disk.
    savedTemp.isNull() ? qunsetenv("TMPDIR") : qputenv("TMPDIR", savedTemp);
    // The box is the sole dialog: the copy comes before the chooser, and when it fails the queued
    // row 0 is never used.
    EXPECT_EQ(dialogs.shown, QStringList({ "box Model.Error.ErrorCopyingFile.Title" }));
    EXPECT_EQ(Listing(disk.Path()), QStringList());
    EXPECT_FALSE(QFileInfo::exists(desktop.RecordPath()));
}

TEST_F(CaseModelExportTest, ViewersGetTheCellsAndFilesTheirKindsShow)
{
    const QByteArray bytes = Content(40, 13);
    const int emptyId = Store(QStringLiteral("empty.bin"), {}, 20);
    const int fileId = Store(QStringLiteral("data.bin"), bytes, 20);
    // A plain pointer into what root_ holds, so it is used only before OpenIn lets go of root_.
    PluginManager::FolderCallbacks* folder = root_->GetCallbacks().get();
    PluginManager::GridCallbacks* grid = nullptr;
    // CreateGrid answers 0 on success, while the grid's own calls below answer 1.
    ASSERT_EQ(folder->CreateGrid(folder->Node.UserData, u"Notes", &grid), 0);
    const std::u16string captions[] = { u"Text", u"Data" };
    const PluginManager::CaptionData captionData[] = { { 1, captions[0].c_str(), 10 }, { 1, captions[1].c_str(), 10 } };
    ASSERT_EQ(grid->SetCaptions(grid->Node.UserData, captionData, 2), 1);
    // "hi" in little-endian UTF-16 with its closing NUL. The length is given because the zero
    // bytes would end a plain C string after the first character.
    const QByteArray text("h\0i\0\0\0", 6);
    const PluginManager::CellData cells[] = { { 2, text.constData(), text.size() }, { 4, bytes.constData(), bytes.size() } };
    ASSERT_EQ(grid->AddRow(grid->Node.UserData, cells, 2, 0), 1);
    ASSERT_EQ(grid->EndRows(grid->Node.UserData), 1);
    // Maps a cell's type to its ID. That is unambiguous because the case holds one cell of each
    // type.
    QMap<int, uint> cellOfType;
    {
        // The block ends the query before OpenIn closes the database it runs on.
        QSqlQuery query
            = Execute(*database_, "SELECT CELLS.ID, DATAS.\"TYPE\" FROM CELLS INNER JOIN DATAS ON CELLS.ID_DATA = DATAS.ID");
        while (query.next())
            cellOfType.insert(query.value(1).toInt(), query.value(0).toUInt());
    }
    ASSERT_TRUE(cellOfType.contains(2) && cellOfType.contains(4));
    MVC_Model model(window_.get());
    OpenIn(model);

    QStringList sent;
    QObject::connect(&model, &MVC_Model::signalSendBinaryStreamForRecoveryViewer,
        [&sent](const QByteArray& data) { sent.append("viewer " + data.toHex()); });
    QObject::connect(&model, &MVC_Model::signalSendBinaryDataStrimOnEncodingChanged,
        [&sent](const QByteArray& data) { sent.append("again " + data.toHex()); });
    QObject::connect(&model, &MVC_Model::signalExtendedViewDataChanged,
        [&sent](const QByteArray& data, int type) { sent.append(QString("extended %1 ").arg(type) + data.toHex()); });
    const QString hex = QString::fromLatin1(bytes.toHex());

    model.slotOpenFileWithRecoveryDataViewer(emptyId);
    model.slotOpenFileWithRecoveryDataViewer(fileId);
    QTableWidgetItem binaryCell;
    // The slot finds the clicked cell by the ID in its item's user data.
    binaryCell.setData(Qt::UserRole, cellOfType.value(4));
    model.slotTableItemClicked(&binaryCell);
    model.slotOnGetBinaryStreamForRecoveryViewer();
    QTableWidgetItem textCell;
    textCell.setData(Qt::UserRole, cellOfType.value(2));
    model.slotTableItemClicked(&textCell);
    model.slotOnGetBinaryStreamForRecoveryViewer();

    // In order: the empty file, the data file, the click on the binary cell, a request for the
    // data again, the click on the text cell, and another request. Each click sends to both views,
    // with nothing for the one that does not show that kind, so the earlier cell's content does
    // not stay there.
    EXPECT_EQ(sent,
        QStringList({ "viewer ", "viewer " + hex, "extended 4 ", "viewer " + hex, "again " + hex, "extended 2 680069000000",
            "viewer ", "again " }));
}

// A cell longer than the viewers show comes to them as its first bytes, bounded, and marked as cut: a text with the mark
// on a line of its own, bytes with the mark after a line break.
TEST_F(CaseModelExportTest, AClickedCellTooLongForTheViewersComesCutAndMarked)
{
    constexpr int Long = Model::ShownBounds::WholeBytes + 4096;
    // The phrase has 12 characters, which is 24 bytes in UTF-16. Repeating it Long / 24 + 1 times
    // gives at least Long bytes, and left() trims it to Long / 2 characters.
    const QString words = QStringLiteral("lorem ipsum ").repeated(Long / 24 + 1).left(Long / 2);
    const QByteArray text(reinterpret_cast<const char*>(words.utf16()), words.size() * 2);
    const QByteArray bytes = Content(Long, 7);
    PluginManager::FolderCallbacks* folder = root_->GetCallbacks().get();
    PluginManager::GridCallbacks* grid = nullptr;
    ASSERT_EQ(folder->CreateGrid(folder->Node.UserData, u"Long", &grid), 0);
    const std::u16string captions[] = { u"Text", u"Data" };
    const PluginManager::CaptionData captionData[] = { { 1, captions[0].c_str(), 10 }, { 1, captions[1].c_str(), 10 } };
    ASSERT_EQ(grid->SetCaptions(grid->Node.UserData, captionData, 2), 1);
    const PluginManager::CellData cells[] = { { 2, text.constData(), text.size() }, { 4, bytes.constData(), bytes.size() } };
    ASSERT_EQ(grid->AddRow(grid->Node.UserData, cells, 2, 0), 1);
    ASSERT_EQ(grid->EndRows(grid->Node.UserData), 1);
    QMap<int, uint> cellOfType;
    QMap<int, qint64> storedOfType;
    {
        // The stored length is read from the database because the mark names it.
        QSqlQuery query = Execute(*database_,
            "SELECT CELLS.ID, DATAS.\"TYPE\", OCTET_LENGTH(DATAS.DATA) FROM CELLS INNER JOIN DATAS ON CELLS.ID_DATA = DATAS.ID");
        while (query.next()) {
            cellOfType.insert(query.value(1).toInt(), query.value(0).toUInt());
            storedOfType.insert(query.value(1).toInt(), query.value(2).toLongLong());
        }
    }
    ASSERT_TRUE(cellOfType.contains(2) && cellOfType.contains(4));
    MVC_Model model(window_.get());
    OpenIn(model);
    QByteArray extended;
    QByteArray viewer;
    QObject::connect(
        &model, &MVC_Model::signalExtendedViewDataChanged, [&extended](const QByteArray& data, int) { extended = data; });
    QObject::connect(
        &model, &MVC_Model::signalSendBinaryStreamForRecoveryViewer, [&viewer](const QByteArray& data) { viewer = data; });

    QTableWidgetItem textCell;
    textCell.setData(Qt::UserRole, cellOfType.value(2));
    model.slotTableItemClicked(&textCell);
    // A clicked cell is cut 16 bytes beyond WholeBytes, unlike a stored file, which the next test
    // expects to be cut at WholeBytes itself.
    const int shown = Model::ShownBounds::WholeBytes + 16;
    const QString mark = Model::ShownBounds::CutMark(shown, storedOfType.value(2));
    const QString shownText = Model::DatabaseModel::TextUpToNul(extended);
    EXPECT_TRUE(shownText.endsWith(QLatin1Char('\n') + mark)) << shownText.right(100).toStdString();
    // Taking off the mark and its line break must leave an unaltered beginning of the text.
    EXPECT_TRUE(words.startsWith(shownText.chopped(mark.size() + 1)));
    // Two bytes make one character here, so shown bytes give at most shown / 2 characters, plus
    // the mark and one line break.
    EXPECT_LE(shownText.size(), shown / 2 + mark.size() + 1);

    QTableWidgetItem binaryCell;
    binaryCell.setData(Qt::UserRole, cellOfType.value(4));
    model.slotTableItemClicked(&binaryCell);
    // Bytes are cut exactly at the bound, so the whole result can be compared, with the mark in
    // Latin-1.
    EXPECT_EQ(viewer, bytes.left(shown) + '\n' + Model::ShownBounds::CutMark(shown, storedOfType.value(4)).toLatin1());
}

// A stored file's size is what the case holds, up to gigabytes: the data viewer shows as much of it as of a clicked
// cell's bytes, the first of them with the mark after a line break, and a file within that bound whole.
TEST_F(CaseModelExportTest, AStoredFileTooLongForTheDataViewerComesCutAndMarked)
{
    constexpr int Bound = Model::ShownBounds::WholeBytes;
    // Sizes on both sides of the limit: exactly Bound must come whole, one byte more must already
    // be cut, and the last is far beyond it.
    const struct {
        const char* name;
        int bytes;
    } files[] = { { "bound.bin", Bound }, { "byte-more.bin", Bound + 1 }, { "long.bin", 3 * Bound + 7 } };
    QMap<QString, int> ids;
    for (const auto& file : files)
        ids.insert(QLatin1String(file.name), Store(QLatin1String(file.name), Content(file.bytes, 5), 20));
    MVC_Model model(window_.get());
    OpenIn(model);
    QByteArray viewer;
    QObject::connect(
        &model, &MVC_Model::signalSendBinaryStreamForRecoveryViewer, [&viewer](const QByteArray& data) { viewer = data; });
    for (const auto& file : files) {
        SCOPED_TRACE(file.name);
        // Cleared so that a call that sends nothing fails here instead of being judged by the
        // previous file's data.
        viewer.clear();
        model.slotOpenFileWithRecoveryDataViewer(ids.value(QLatin1String(file.name)));
        const QByteArray content = Content(file.bytes, 5);
        EXPECT_EQ(viewer,
            file.bytes <= Bound ? content
                                : content.left(Bound) + '\n' + Model::ShownBounds::CutMark(Bound, file.bytes).toLatin1());
    }
}

} // namespace
