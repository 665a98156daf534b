// The crash helper: started by a crashed process of the program, it asks the examiner whether to write a core
// dump of that process and writes it. Dialogs are shown from here because the crashed process may hold locks
// that showing them would need.
#include "mvc/crash/helper/CrashDialogRunner.h"
#include "mvc/crash/helper/CrashHelperRequest.h"
#include "mvc/crash/helper/CrashQuestion.h"
#include "mvc/crash/helper/MinidumpSave.h"

#include <QApplication>

#include <cerrno>
#include <unistd.h>

namespace {

// The crashed process writes one byte once this helper may trace it; end of file means it is gone.
bool WaitUntilTracingPermitted(int readyDescriptor)
{
    char ready = 0;
    ssize_t count = 0;
    while ((count = ::read(readyDescriptor, &ready, 1)) < 0 && errno == EINTR) { }
    ::close(readyDescriptor);
    return count == 1;
}

} // namespace

int main(int argc, char** argv)
{
    const auto request = VKRNamespace::ParseCrashHelperRequest(argc, argv);
    if (!request)
        return 2;
    if (!WaitUntilTracingPermitted(request->readyDescriptor))
        return 1;
    // Qt sees no argument of the crashed process's request.
    int qtArgc = 1;
    QApplication application(qtArgc, argv);
    const auto dialogs = VKRNamespace::MakeCrashDialogRunner(request->script);
    if (VKRNamespace::AskCrashQuestion(request->crashCaption, request->threadId, *dialogs))
        VKRNamespace::MinidumpSaveThreadFunc({ request->processId }, *dialogs);
    return 0;
}
