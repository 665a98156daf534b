// Writes a text log and a dump log as the program and its plug-ins write theirs, beside wherever this executable lies:
// a copy of it stands for a user's own copy of the program.
//   log-writer NAME
#include "platform/tracing/Tracer.h"

#include <cstdint>
#include <cstring>

int main(int argc, char** argv)
{
    if (argc != 2)
        return 2;
    const int logs = Tracer::TextLog | Tracer::DumpLog;
    Tracer::Initialize(argv[1], 5, logs);
    Tracer::PrintError("%s", "a line of the log");
    Tracer::DumpBlock(0, reinterpret_cast<const uint8_t*>(argv[1]), std::strlen(argv[1]));
    Tracer::Uninitialize(logs);
    return 0;
}
