#pragma once

#include "mvc/crash/helper/CrashHelperRequest.h"

#include <QMessageBox>
#include <QString>

#include <memory>
#include <optional>

class QFileDialog;

namespace VKRNamespace {

// The one place where the helper's dialogs run.
class CrashDialogRunner {
public:
    virtual ~CrashDialogRunner();
    // The clicked standard button.
    virtual QMessageBox::StandardButton Run(QMessageBox& box) = 0;
    // The chosen file; none when the dialog was cancelled.
    virtual std::optional<QString> Run(QFileDialog& dialog) = 0;
};

// Runs the dialogs modally for the examiner, or, with a script, describes each in the script's record file
// and answers it from the script.
std::unique_ptr<CrashDialogRunner> MakeCrashDialogRunner(const std::optional<CrashHelperScript>& script);

} // namespace VKRNamespace
