#pragma once

#include "mainwindow/MVC_View.h"

#include <QMutex>
#include <QString>

#include <memory>

class QDialog;
class WaitDialogWidget;

namespace ModelViewController {

// The KRBOX edition's view: a start page with one acquisition button, a header whose menu buttons give way to a save
// and a delete button, a panel without search results, and the view's side of saving the case to a flash drive and
// deleting it from the workstation. The KRBOX controller does the file work; every link to it is direct, so each of
// this view's emissions returns only once the controller's slot has ended.
class MVC_View_KRBOX : public MVC_View {
    Q_OBJECT

public:
    MVC_View_KRBOX(Ui::VelmoraKRClass* form, QWidget* parent);
    ~MVC_View_KRBOX() override;

    QString GetEditionFolder() override;
    // Empty: the base construction's menus stay on the four header buttons, which this edition hides.
    void CreateFileMenu() override;
    void CreateEditMenu() override;
    void CreateToolsMenu() override;
    void CreateHelpMenu() override;
    void ConnectSignals() override;
    // The base behaviour, then the header's save, delete and back-to-data buttons as caseOpened_ says.
    void EnableActions(int state) override;
    void SetupWidgets() override;
    QString ExtendedBrowserStyleSheet() const override;
    void DisableActions() override;

    void slotModelClosed() override;
    // Waits for a flash drive behind a waiting box and has the controller save the case to it. A call while
    // another one waits further up the stack returns at once.
    void slotSaveCaseClicked() override;
    void slotDeleteCaseClicked();
    void slotOnDeleteCase() override;
    // The wait dialogs go into the controller's holder, which owns them.
    void slotCaseDeleteStart(std::shared_ptr<QDialog>& dialog) override;
    void slotCaseDeleteDone(std::shared_ptr<QDialog>& dialog) override;
    void slotCaseDeleteError(std::shared_ptr<QDialog>& dialog) override;
    void slotSaveCaseStart(std::shared_ptr<QDialog>& dialog) override;
    void slotSaveCaseDone(std::shared_ptr<QDialog>& dialog, const QString& savedPath) override;
    void slotStartImport() override;

private:
    // A wait dialog with the text over the main window, not shown yet, which the holder owns from now on.
    WaitDialogWidget& MakeWaitDialog(std::shared_ptr<QDialog>& dialog, const QString& text);
    // Disables the window's own buttons that are enabled now until the holder goes, then enables them again.
    void HoldButtonsWhile(const QObject& holder);
    // The caption under the welcome page's start button.
    void AddStartButtonCaption();

    // Not recursive: the controller processes events while a save waits, and a second request must find it taken.
    QMutex saveCaseMutex_;
};

} // namespace ModelViewController
