#include "mvc/crash/helper/MinidumpSave.h"

#include "mvc/crash/helper/CoreDumpWriter.h"
#include "mvc/crash/helper/CrashDialogRunner.h"
#include "mvc/crash/helper/SystemError.h"

#include <QFileDialog>

#include <cerrno>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace VKRNamespace {
namespace {

    std::optional<QString> AskDumpPath(CrashDialogRunner& dialogs)
    {
        QFileDialog dialog(nullptr, "Crash Dump");
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setFileMode(QFileDialog::AnyFile);
        dialog.setNameFilter("Dump Files (*.dmp)");
        // No default suffix: a name without extension is written under exactly that name.
        return dialogs.Run(dialog);
    }

    // The permission check of reading the process's memory is the one that tracing it needs.
    int CheckProcessReadable(pid_t processId)
    {
        const std::string memory = "/proc/" + std::to_string(processId) + "/mem";
        const int descriptor = ::open(memory.c_str(), O_RDONLY | O_CLOEXEC);
        if (descriptor < 0)
            return errno;
        ::close(descriptor);
        return 0;
    }

    // Created anew for its owner alone: the dump holds the examiner's PINs, passwords and decrypted evidence.
    int CreateDumpFile(const std::string& path)
    {
        const int descriptor = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        if (descriptor < 0)
            return errno;
        const int error = ::fchmod(descriptor, 0600) == 0 ? 0 : errno;
        ::close(descriptor);
        return error;
    }

} // namespace

int MinidumpSaveThreadFunc(const ExceptionInformation& information, CrashDialogRunner& dialogs)
{
    const std::optional<QString> chosen = AskDumpPath(dialogs);
    if (!chosen)
        return 0;
    const std::string path = QFile::encodeName(*chosen).toStdString();
    int error = CheckProcessReadable(information.processId);
    if (error == 0) {
        error = CreateDumpFile(path);
        if (error == 0) {
            error = WriteCoreDump(information.processId, path);
            // A file without a dump would pass for one.
            if (error != 0)
                ::unlink(path.c_str());
        }
    }
    if (error != 0)
        ShowSystemError(error, dialogs);
    return 0;
}

} // namespace VKRNamespace
