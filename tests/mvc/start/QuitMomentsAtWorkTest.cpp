// The moments at which a worker of the program has the case in hand when the end comes: the attach of a case being
// opened, the creation of a case for an acquisition, the copy of the save that the window's close asked for and an
// export; and a program that the examiner opened a stored file with, still running. Each worker holds where the
// moment wants it until the quit has been asked, so the end lands inside its work whatever the machine's speed.
#include "controls/GalleryView.h"
#include "controls/GraphicsItem.h"
#include "controls/GraphicsViewWidget.h"
#include "mainwindow/VelmoraKR.h"
#include "model/DatabaseModel.h"
#include "mvc/MVC_Model.h"
#include "platform/io/FileIdentity.h"
#include "platform/process/ProgramQuit.h"
#include "tests/mvc/start/QuitMoments.h"
#include "tests/mvc/start/endtoend/EditionSteps.h"
#include "tests/mvc/start/endtoend/WindowDriving.h"
#include "widgets/ModalSeam.h"

#include <gtest/gtest.h>

#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QListWidget>
#include <QTest>

#include <atomic>
#include <csignal>
#include <cstdlib>

namespace {

constexpr int PicturesKind = 16;
const QString ViewerName = QStringLiteral("Quit Viewer");

bool AcquireThePhone(VelmoraKR& window)
{
    return CaseShown(window) && StartAcquiringThePhone(window) && EditionSteps::AcquisitionCompletes(window);
}

// The acquisition's case is created while the engine writes its schema on a pool thread; the end comes at the first
// statement, and the thread goes on once the quit has been asked.
bool EndDuringACreate(VelmoraKR& window, const QString&, const std::function<void()>& end)
{
    if (!CaseShown(window))
        return false;
    std::atomic_bool reached { false };
    QObject hook;
    EndAtTheFirst(ShownCaseModel().GetDatabaseModel(), &Model::DatabaseModel::signalCreateCaseProgress, hook, end, reached);
    // The click returns as the creation begins; its work goes on on the pool thread.
    return StartAcquiringThePhone(window) && QTest::qWaitFor([&reached] { return reached.load(); }, ShowWaitMs);
}

// The window's close after an acquisition, its save question answered Yes: the quit comes in the middle of the wait
// for the copy of the new case.
bool EndDuringTheSaveOnClose(VelmoraKR& window, const QString& otherCase, const std::function<void()>& end)
{
    return AcquireThePhone(window) && EndDuringASaveCopy(otherCase, end, [&window] { window.close(); });
}

// The file in which the viewer that the examiner opens a picture with notes its process.
QString ViewerPidFile(const QString& casesFolder)
{
    return QDir(casesFolder).filePath(QStringLiteral("viewer-pid"));
}

// A desktop of the row's own whose one application for pictures notes its process and stays.
void PrepareAViewer(const TempFolder& cases)
{
    const QString viewer = cases.File(QStringLiteral("viewer.sh"));
    QFile script(viewer);
    ASSERT_TRUE(script.open(QIODevice::WriteOnly));
    script.write("#!/bin/sh\necho $$ > '" + ViewerPidFile(cases.Path()).toUtf8() + "'\nexec sleep 120\n");
    script.close();
    script.setPermissions(script.permissions() | QFileDevice::ExeOwner);
    const QString data = cases.File(QStringLiteral("data"));
    ASSERT_TRUE(QDir().mkpath(data + QStringLiteral("/applications")));
    QFile entry(data + QStringLiteral("/applications/quit-viewer.desktop"));
    ASSERT_TRUE(entry.open(QIODevice::WriteOnly));
    // The folder's name holds a space: the program's path is quoted.
    entry.write("[Desktop Entry]\nType=Application\nName=" + ViewerName.toUtf8() + "\nExec=\"" + viewer.toUtf8()
        + "\" %f\nMimeType=image/png;\n");
    entry.close();
    // The program reads the desktop where the examiner's session says it is.
    setenv("XDG_DATA_HOME", QFile::encodeName(data).constData(), 1);
}

// After an acquisition, the picture opened with the viewer that the Open With question offers; the end comes once the
// viewer runs.
bool EndWithAViewerRunning(VelmoraKR& window, const QString& otherCase, const std::function<void()>&)
{
    if (!AcquireThePhone(window))
        return false;
    SelectCategory(window, PicturesKind);
    if (!QTest::qWaitFor([&window] { return GalleryCount(window, "GraphicsViewWidgetClass") > 0; }, ShowWaitMs))
        return false;
    const int pictureId = Gallery(window, "GraphicsViewWidgetClass").GetItem(0)->GetId();
    const ScopedModalHandler choose([](QDialog& dialog) {
        auto* list = dialog.findChild<QListWidget*>(QStringLiteral("listWidgetApplications"));
        const QList<QListWidgetItem*> viewers = list ? list->findItems(ViewerName, Qt::MatchExactly) : QList<QListWidgetItem*>();
        if (viewers.isEmpty())
            return int(QDialog::Rejected);
        list->setCurrentItem(viewers.first());
        return int(QDialog::Accepted);
    });
    emit FindPart<GraphicsViewWidget>(window, "GraphicsViewWidgetClass").signalOpenFileWith(pictureId);
    const QString pidFile = ViewerPidFile(QFileInfo(otherCase).path());
    return QTest::qWaitFor([&pidFile] { return QFileInfo(pidFile).size() > 0; }, ShowWaitMs);
}

// Whether the process holds a file descriptor on one of the files (compared by identity).
bool HoldsAnyOf(pid_t process, const QStringList& files)
{
    const QDir descriptors(QStringLiteral("/proc/%1/fd").arg(process));
    for (const QString& descriptor : descriptors.entryList(QDir::Files | QDir::System)) {
        const auto held = Platform::IdentityOfPath(QFile::encodeName(descriptors.filePath(descriptor)).toStdString());
        for (const QString& file : files)
            if (held && held == Platform::IdentityOfPath(QFile::encodeName(file).toStdString()))
                return true;
    }
    return false;
}

// The viewer outlives the program, which started it on its own; it holds none of the cases of the row's folder.
void ExpectTheViewerHoldsNoCase(const TempFolder& cases)
{
    QFile pidFile(ViewerPidFile(cases.Path()));
    ASSERT_TRUE(pidFile.open(QIODevice::ReadOnly)) << "the viewer never ran";
    const pid_t viewer = pidFile.readAll().trimmed().toInt();
    ASSERT_GT(viewer, 0);
    QStringList caseFiles;
    for (const QString& name : QDir(cases.Path()).entryList({ QStringLiteral("*.kr") }, QDir::Files))
        caseFiles << cases.File(name);
    EXPECT_EQ(::kill(viewer, 0), 0) << "the viewer ended with the program";
    EXPECT_FALSE(HoldsAnyOf(viewer, caseFiles)) << "the viewer holds a case";
    ::kill(viewer, SIGKILL);
}

class QuitMomentsAtWork : public QuitMoments { };

const Moment AttachRunning { "the attach of another case running", true, EndDuringAnOpen(true) };
const Moment CreateRunning { "an acquisition's case being created", false, &EndDuringACreate, true };
const Moment SaveOnCloseRunning { "the copy of the save on close running", false, &EndDuringTheSaveOnClose, true };
const Moment ExportRunning { "an export running", false, &EndDuringAnExport };
const Moment ViewerRunning { "a viewer of a stored picture running", false, &EndWithAViewerRunning, true, &PrepareAViewer,
    &ExpectTheViewerHoldsNoCase };

TEST_F(QuitMomentsAtWork, ATerminationSignalWhileAWorkerHoldsTheCaseClosesItAtRestPromptly)
{
    // The hang-up ends the program as these two do, which the table of the examiner's moments shows: each row here
    // starts the program anew and takes seconds.
    for (const Moment& moment : { AttachRunning, CreateRunning, SaveOnCloseRunning, ExportRunning, ViewerRunning })
        for (const EndingRow& ending : { Signals[0], Signals[1] })
            RunTo(moment, ending);
}

} // namespace
