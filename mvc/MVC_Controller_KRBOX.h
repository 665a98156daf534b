#pragma once

#include "autodetect/memorycard/MemoryCardDevice.h"
#include "mvc/MVC_Controller.h"

#include <QDateTime>
#include <QFileInfo>

#include <chrono>
#include <functional>
#include <memory>

class CustomMessageBox;
class QDialog;

namespace ModelViewController {

// The KRBOX edition's controller: a case lives on the workstation only from its acquisition until the examiner
// has saved it to a USB flash drive, under a name made from the date and time, or chosen to delete it. Its view's
// save and delete flows and their wait dialogs are wired to it (the KRBOX members of IView).
class MVC_Controller_KRBOX : public MVC_Controller {
    Q_OBJECT

public:
    using Clock = std::function<QDateTime()>;
    // One listing of the removable disks.
    using DiskListing = std::function<MemoryCardPhysical::Device::MemoryCardDevice()>;
    // How the wait for a flash drive looks for one; an empty listing is the live system's.
    struct DriveScan {
        DiskListing listing;
        std::chrono::milliseconds pause { 250 };
    };

    MVC_Controller_KRBOX(Ui::VelmoraKRClass* form, QWidget* mainWindow, IView* view);
    ~MVC_Controller_KRBOX() override;

    // What the names and the drive waits use from now on; empty parts are the system's own.
    static void SetClock(Clock clock);
    static void SetDriveScan(DriveScan scan);

    // The KRBOX rows, beside the base rows that the base constructor made; true when every one was made.
    bool ConnectSignals() override;
    // "//krbox_<year>_<month>_<day>__<hour>_<minute>_<second>_<millisecond>.kr", the fields without leading zeros.
    static QString GenerateCaseName();
    // Looks for a mounted removable-media disk, a pass each scan pause, until one is found (its mount point goes
    // into the drive) or the task running it is interrupted. For the task's thread.
    static void WaitRemovableDrive(QFileInfo& drive);

    // The save question: Yes saves to a drive and then removes the local case, No removes it, Cancel (or a box that
    // the quit ended) keeps it.
    bool AskToSaveCase() override;
    // The close's save question: as AskToSaveCase, with the case closed on Yes and No and the event ignored on
    // Cancel.
    void OnSaveQuestionAnswer(int answer, QCloseEvent* event) override;
    // Through the view's deletion, which comes back to slotDeleteCase.
    void RemoveLocalCase() override;

signals:
    void signalCaseDeleteStart(std::shared_ptr<QDialog>& dialog);
    void signalCaseDeleteDone(std::shared_ptr<QDialog>& dialog);
    void signalCaseDeleteError(std::shared_ptr<QDialog>& dialog);
    void signalSaveCaseStart(std::shared_ptr<QDialog>& dialog);
    void signalSaveCaseDone(std::shared_ptr<QDialog>& dialog, const QString& savedPath);

public slots:
    // A copy of the open case handed to Korvath: no question, the locks kept, the program left open. The base
    // wiring row reaches it.
    void slotOnExportToKorvath() override;
    // Returns once a drive has been found or the box has finished; the events of this thread go on meanwhile.
    void slotWaitFlashDrive(std::shared_ptr<CustomMessageBox>& box, QFileInfo& drive);
    // Copies the open case to the drive under a new name, after the examiner has agreed.
    void slotSaveCaseKRBOX(const QFileInfo& drive);
    // Deletes the open case, framed by the delete signals; a deletion refused while a case operation waits reports
    // an error, so that the view tells the examiner that nothing was deleted.
    void slotDeleteCase() override;

private:
    // The view's save to a drive; whether the case reached one. A case that reached none is named to the examiner
    // with the place where it stays.
    bool SaveThroughView();
    void ShowKorvathNotFound();

    bool savedToDrive_ = false;
};

} // namespace ModelViewController
