#pragma once

#include "tests/mvc/support/FakeController.h"

#include <QFileInfo>
#include <QString>

#include <functional>
#include <memory>

class CustomMessageBox;
class QDialog;

// The KRBOX edition's controller, scripted: besides the fake controller's objects it waits for a flash drive, saves
// the case file to it and deletes the case file, framing each step with the signals that the KRBOX view answers.
// It wires itself to the view directly, as the program's KRBOX controller does.
class FakeKrboxController : public FakeController {
    Q_OBJECT

public:
    explicit FakeKrboxController(ModelViewController::IView* view);

    // The root of the drive that the wait finds once it has gone through passesBeforeDrive passes; empty: none
    // is inserted, and the wait ends only when the waiting box has finished.
    QString drive;
    int passesBeforeDrive = 0;
    // Called after each pass of the wait, while the view's save is still on the stack.
    std::function<void(int pass)> onWaitPass;
    int waitPasses = 0;
    // The case file: saved to the drive under savedName, and removed by the deletion. A copy or a removal that
    // fails takes the failure path, as the program's controller does.
    QString caseFile;
    QString savedName = QStringLiteral("krbox_2014_2_13__10_5_7_123.kr");
    // What the failed copy tells the examiner.
    QString copyFailedCaption = QStringLiteral("Saving failed");
    QString copyFailedText = QStringLiteral("The case could not be copied to the drive.");

signals:
    void signalCaseDeleteStart(std::shared_ptr<QDialog>& dialog);
    void signalCaseDeleteDone(std::shared_ptr<QDialog>& dialog);
    void signalCaseDeleteError(std::shared_ptr<QDialog>& dialog);
    void signalSaveCaseStart(std::shared_ptr<QDialog>& dialog);
    void signalSaveCaseDone(std::shared_ptr<QDialog>& dialog, const QString& savedPath);

public slots:
    // Processes the events every 100 ms until the box has finished or the scripted drive is found.
    void slotWaitFlashDrive(std::shared_ptr<CustomMessageBox>& box, QFileInfo& found);
    void slotSaveCaseKRBOX(const QFileInfo& target);
    void slotDeleteCase();
};
