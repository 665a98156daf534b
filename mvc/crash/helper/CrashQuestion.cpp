/*
 * Builds the Yes/No box about the crashed thread and leaves showing and answering it to the runner
 * passed in.
 */
#include "mvc/crash/helper/CrashQuestion.h"

#include "mvc/crash/helper/CrashDialogRunner.h"
#include "mvc/crash/helper/CrashText.h"

#include <QMessageBox>

namespace VKRNamespace {

bool AskCrashQuestion(const QString& crashCaption, pid_t threadId, CrashDialogRunner& dialogs)
{
    QMessageBox question(QMessageBox::NoIcon, crashCaption + " unhandled exception",
        FormatCrashText("There is unhandled exception in thread %i. Create minidump ?", static_cast<int>(threadId)),
        QMessageBox::Yes | QMessageBox::No);
    // Any answer other than Yes counts as a refusal.
    return dialogs.Run(question) == QMessageBox::Yes;
}

} // namespace VKRNamespace
