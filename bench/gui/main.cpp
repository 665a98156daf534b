#include "bench/gui/Modes.h"
#include "model/EngineProcess.h"

#include <QApplication>

#include <cstdlib>

int main(int argc, char** argv)
{
    // Headless unless the caller names a platform.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    const Bench::Mode* mode = argc == 2 ? Bench::FindMode(GuiBench::Modes(), argv[1]) : nullptr;
    if (!mode)
        return Bench::ListModes("gui-bench", GuiBench::Modes());
    const Model::EngineProcess engine;
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("gui-bench"));
    return mode->run();
}
