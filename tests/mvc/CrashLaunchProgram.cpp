// A stand-in for a process that crashes with a case open: opens the case as the program does, starts the crash
// helper as a crash does and, once the helper has ended, closes the case:
//   crash-launch-program <case> <loader folder> <crash helper>
#include "model/DatabaseModel.h"
#include "model/EngineProcess.h"
#include "mvc/crash/CrashHelperLaunch.h"
#include "platform/utils/Utf8Locale.h"
#include "pluginmanager/LoaderWrapper.h"

#include <QFile>

#include <clocale>
#include <cstdio>
#include <sys/syscall.h>
#include <unistd.h>

int main(int argc, char** argv)
{
    if (argc != 4) {
        std::fprintf(stderr, "usage: %s CASE LOADER_FOLDER CRASH_HELPER\n", argv[0]);
        return 2;
    }
    // The engine converts file names by the process locale, as the program has it.
    setlocale(LC_ALL, "");
    Platform::UseUtf8Codeset();
    const Model::EngineProcess engine;
    Loader::Instance()->SetLibraryFolder(QFile::decodeName(argv[2]));
    {
        Model::DatabaseModel database(nullptr);
        if (!database.Open(QFile::decodeName(argv[1]), 9)) {
            std::fprintf(stderr, "%s: the case was not opened\n", argv[0]);
            return 1;
        }
        VKRNamespace::CrashHelperLaunch::Prepare({ argv[3], {} });
        VKRNamespace::CrashHelperLaunch::Launch(static_cast<pid_t>(::syscall(SYS_gettid)), "caption");
        database.Close();
    }
    Loader::Instance()->DeinitializeLoader();
    return 0;
}
