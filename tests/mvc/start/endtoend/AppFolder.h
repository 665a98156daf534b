#pragma once

#include <QString>

// The test program's application folder (see vkr_add_app_folder_test): what the program finds beside its
// executable, the test finds here too.
namespace AppFolder {

// The folder of the running executable.
QString Path();
// A folder beside the executable: "devices", "Cases", "logs", ...
QString Subfolder(const QString& name);

} // namespace AppFolder
