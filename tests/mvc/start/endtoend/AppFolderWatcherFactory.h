#pragma once

#include "tests/autodetect/Fakes.h"

#include <string>

// The device watcher of an end-to-end run: fakes for the machine's USB, volume and mobile sources, so that no
// device of the machine running the tests enters the run, and the real simulated-device source over the
// application folder's devices/, watched for scenario files written while the program runs.
class AppFolderWatcherFactory : public FakeWatcherFactory {
public:
    AppFolderWatcherFactory(Journal& journal, std::string devicesFolder);

    Autodetect::EventSources GetEventSources() const override;
};
