#pragma once

#include <QString>

#include <sys/types.h>

namespace VKRNamespace {

class CrashDialogRunner;

// Asks whether to write a dump of the crash of the thread; true on Yes.
bool AskCrashQuestion(const QString& crashCaption, pid_t threadId, CrashDialogRunner& dialogs);

} // namespace VKRNamespace
