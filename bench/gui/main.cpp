#include "bench/gui/Modes.h"
#include "model/EngineProcess.h"

#include <QApplication>

#include <cstdio>
#include <cstdlib>
#include <exception>

int main(int argc, char** argv)
{
    // The stall is the delay of keys that come through the X server: on the display the caller gives (xvfb-run).
    setenv("QT_QPA_PLATFORM", "xcb", 0);
    const Bench::Mode* mode = argc == 2 ? Bench::FindMode(GuiBench::Modes(), argv[1]) : nullptr;
    if (!mode)
        return Bench::ListModes("gui-bench", GuiBench::Modes());
    const Model::EngineProcess engine;
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("gui-bench"));
    try {
        return mode->run();
    } catch (const std::exception& error) {
        std::fprintf(stderr, "gui-bench %s: %s\n", argv[1], error.what());
        return 1;
    }
}
