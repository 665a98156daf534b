/*
 * Plays the controller's part in waiting for a drive, saving the case and deleting it. Saving and
 * deleting emit a start signal with an empty dialog pointer that the view can fill through the
 * reference, and then hand the same pointer on with the result. The wait runs on the caller's
 * stack and answers through its parameter.
 */
#include "tests/mvc/support/FakeKrboxController.h"

#include "mvc/IView.h"
#include "widgets/CustomMessageBox.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QThread>

namespace {

constexpr unsigned long WaitPassMilliseconds = 100;

} // namespace

FakeKrboxController::FakeKrboxController(ModelViewController::IView* view)
    : FakeController(view)
{
    // Without a view there is nothing to connect, and the slots can still be called directly.
    if (!view)
        return;
    using View = ModelViewController::IView;
    connect(view, &View::signalDeleteCase, this, &FakeKrboxController::slotDeleteCase);
    connect(view, &View::signalWaitFlashDrive, this, &FakeKrboxController::slotWaitFlashDrive);
    connect(view, &View::signalSaveCase, this, &FakeKrboxController::slotSaveCaseKRBOX);
    connect(this, &FakeKrboxController::signalCaseDeleteStart, view, &View::slotCaseDeleteStart);
    connect(this, &FakeKrboxController::signalCaseDeleteDone, view, &View::slotCaseDeleteDone);
    connect(this, &FakeKrboxController::signalCaseDeleteError, view, &View::slotCaseDeleteError);
    connect(this, &FakeKrboxController::signalSaveCaseStart, view, &View::slotSaveCaseStart);
    connect(this, &FakeKrboxController::signalSaveCaseDone, view, &View::slotSaveCaseDone);
}

void FakeKrboxController::slotWaitFlashDrive(std::shared_ptr<CustomMessageBox>& box, QFileInfo& found)
{
    Record("slotWaitFlashDrive");
    bool finished = false;
    QMetaObject::Connection boxWatch;
    // The lambda holds a reference to a local variable, so the connection has to be cut before the
    // method returns.
    if (box)
        boxWatch = connect(box.get(), &QDialog::finished, this, [&finished] { finished = true; });
    // With passesBeforeDrive at 2, passes 0 and 1 process events and sleep, and pass 2 finds the
    // drive with waitPasses raised by 2.
    for (int pass = 0; !finished; ++pass) {
        if (!drive.isEmpty() && pass >= passesBeforeDrive) {
            found = QFileInfo(drive);
            break;
        }
        QCoreApplication::processEvents();
        QThread::msleep(WaitPassMilliseconds);
        ++waitPasses;
        if (onWaitPass)
            onWaitPass(pass);
    }
    disconnect(boxWatch);
}

void FakeKrboxController::slotSaveCaseKRBOX(const QFileInfo& target)
{
    Record("slotSaveCaseKRBOX", target.filePath());
    std::shared_ptr<QDialog> dialog;
    emit signalSaveCaseStart(dialog);
    const QString copy = QDir(target.absoluteFilePath()).filePath(savedName);
    // QFile::copy never overwrites, so a file already at that path leads to the failure message.
    if (QFile::copy(caseFile, copy))
        emit signalSaveCaseDone(dialog, copy);
    else
        emit signalShowMessage(copyFailedCaption, copyFailedText, ModelViewController::MessageIcon::Critical);
}

void FakeKrboxController::slotDeleteCase()
{
    Record("slotDeleteCase");
    std::shared_ptr<QDialog> dialog;
    emit signalCaseDeleteStart(dialog);
    if (QFile::remove(caseFile))
        emit signalCaseDeleteDone(dialog);
    else
        emit signalCaseDeleteError(dialog);
}
