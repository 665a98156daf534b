#include "mvc/crash/helper/SystemError.h"

#include "mvc/crash/helper/CrashDialogRunner.h"
#include "mvc/crash/helper/CrashText.h"

#include <QMessageBox>

#include <cstring>

namespace VKRNamespace {

QString SystemErrorText(int code)
{
    // strerror invents "Unknown error N" for a value it does not know; that counts as no text.
    if (!::strerrordesc_np(code))
        return FormatCrashText("Can't format message from error code = %i", code);
    return FormatCrashText("%s", std::strerror(code));
}

void ShowSystemError(int code, CrashDialogRunner& dialogs)
{
    QMessageBox box(QMessageBox::Warning, "Error", SystemErrorText(code), QMessageBox::Ok);
    dialogs.Run(box);
}

} // namespace VKRNamespace
