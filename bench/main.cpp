#include "bench/Modes.h"

#include <QCoreApplication>

#include <cstdio>
#include <cstring>
#include <exception>

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("case-bench"));
    const Bench::Mode* mode = argc == 2 ? Bench::FindMode(argv[1]) : nullptr;
    if (!mode) {
        std::fprintf(stderr, "usage: case-bench <mode>\nmodes:");
        for (const Bench::Mode& known : Bench::Modes())
            std::fprintf(stderr, " %s", known.name);
        std::fprintf(stderr, "\n");
        return 2;
    }
    try {
        return mode->run();
    } catch (const std::exception& error) {
        std::fprintf(stderr, "case-bench %s failed: %s\n", mode->name, error.what());
    }
    return 1;
}
