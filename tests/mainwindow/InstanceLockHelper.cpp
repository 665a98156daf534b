// Takes and holds instance locks as told, for the lock tests, which need other processes:
//   instance-lock-helper hold <lock file> <ex|sh>                      prints "held"; releases when its input ends
//   instance-lock-helper probe <lock file>                             prints "free" or "held" (a fresh exclusive try)
//   instance-lock-helper idle                                          prints "ready"; ends when its input ends
//   instance-lock-helper window <product|case>                         takes the single-instance lock, shows a
//       minimised main window titled with the product name alone or with a case path, prints "ready", and answers
//       each input line "state" with "minimised" or "restored" and "id" with its X window's number
#include "mainwindow/VelmoraKR.h"
#include "resources/Resources.h"

#include <QApplication>
#include <QSocketNotifier>

#include <cstdio>
#include <cstring>
#include <iostream>
#include <string>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace {

void Say(const char* line)
{
    std::cout << line << std::endl;
}

void WaitForEndOfInput()
{
    std::string line;
    while (std::getline(std::cin, line)) { }
}

int Hold(const char* path, const char* mode)
{
    const int descriptor = ::open(path, O_RDWR | O_CREAT, 0600);
    if (descriptor < 0 || ::flock(descriptor, std::strcmp(mode, "sh") == 0 ? LOCK_SH : LOCK_EX) != 0)
        return 2;
    Say("held");
    WaitForEndOfInput();
    ::close(descriptor);
    return 0;
}

int Probe(const char* path)
{
    const int descriptor = ::open(path, O_RDWR | O_CREAT, 0600);
    if (descriptor < 0)
        return 2;
    Say(::flock(descriptor, LOCK_EX | LOCK_NB) == 0 ? "free" : "held");
    ::close(descriptor);
    return 0;
}

int Window(int argc, char* argv[], const char* title)
{
    QApplication application(argc, argv);
    Resources::Ensure();
    if (VelmoraKR::IsAlreadyRunning())
        return 3;
    VelmoraKR window(-1);
    if (std::strcmp(title, "product") == 0)
        window.setWindowTitle(VelmoraKR::tr("VelmoraKR.Title"));
    else
        window.SetTitleFromPath(QStringLiteral("/cases/Case 1.kr"));
    window.showMinimized();
    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    QObject::connect(&input, &QSocketNotifier::activated, [&window, &input] {
        std::string line;
        if (!std::getline(std::cin, line)) {
            input.setEnabled(false);
            QCoreApplication::quit();
        } else if (line == "state") {
            Say(window.isMinimized() ? "minimised" : "restored");
        } else if (line == "id") {
            Say(std::to_string(window.winId()).c_str());
        }
    });
    Say("ready");
    const int result = QCoreApplication::exec();
    VelmoraKR::ReleaseInstanceMutexes();
    return result;
}

} // namespace

int main(int argc, char* argv[])
{
    const std::string command = argc > 1 ? argv[1] : "";
    if (command == "hold" && argc == 4)
        return Hold(argv[2], argv[3]);
    if (command == "probe" && argc == 3)
        return Probe(argv[2]);
    if (command == "idle") {
        Say("ready");
        WaitForEndOfInput();
        return 0;
    }
    if (command == "window" && argc == 3)
        return Window(argc, argv, argv[2]);
    return 1;
}
