/*
 * Runs the benchmark mode named by the single command-line argument; a wrong argument count or an
 * unknown name ends in ListModes instead.
 */
#include "bench/Modes.h"
#include "model/EngineProcess.h"

#include "platform/tracing/Tracer.h"

#include <QCoreApplication>

#include <cstdio>
#include <exception>

int main(int argc, char** argv)
{
    const Model::EngineProcess engine;
    QCoreApplication application(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("case-bench"));
    const Bench::Mode* mode = argc == 2 ? Bench::FindMode(Bench::Modes(), argv[1]) : nullptr;
    if (!mode)
        return Bench::ListModes("case-bench", Bench::Modes());
    // A failed statement names the database's own error only in the log; errors alone keep the figures clean.
    Tracer::Initialize("CaseBench", 0, Tracer::TextLog);
    // Stays 1 when the mode throws a standard exception, and is returned only at the end so that
    // both outcomes pass through Uninitialize.
    int result = 1;
    try {
        result = mode->run();
    } catch (const std::exception& error) {
        std::fprintf(stderr, "case-bench %s failed: %s (the database's error is in %s)\n", mode->name, error.what(),
            Tracer::GetLogFilePath("CaseBench.log").c_str());
    }
    Tracer::Uninitialize(Tracer::TextLog);
    return result;
}
