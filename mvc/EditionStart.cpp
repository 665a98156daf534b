/*
 * Schedules the update question on a timer and sets up the cases folder through the view's dialogs
 * manager.
 */
#include "mvc/EditionStart.h"

#include "mvc/IView.h"
#include "mvc/MVC_Controller.h"
#include "widgets/DialogsManager.h"

#include <QTimer>

namespace ModelViewController::EditionStart {

namespace {

    const int UpdateQuestionDelay = 50;
    // The cases folder under the examiner's home.
    const int HomeCasesFolderMode = 1;

} // namespace

void ArmUpdateQuestion(MVC_Controller& controller)
{
    // With the controller as context object, the pending call is dropped if the controller is
    // destroyed first.
    QTimer::singleShot(UpdateQuestionDelay, &controller, &MVC_Controller::slotOpenUpdateMessageBox);
}

void PrepareCasesFolder(IView& view)
{
    view.GetDialogsManager()->InitCasesFolder(HomeCasesFolderMode);
}

} // namespace ModelViewController::EditionStart
