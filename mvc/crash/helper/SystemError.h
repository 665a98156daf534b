#pragma once

#include <QString>

namespace VKRNamespace {

class CrashDialogRunner;

// The system's text for an errno value, or "Can't format message from error code = %i" for a value the system
// has no text for; at most 254 characters.
QString SystemErrorText(int code);

// Shows that text in a box titled "Error" with the warning icon.
void ShowSystemError(int code, CrashDialogRunner& dialogs);

} // namespace VKRNamespace
