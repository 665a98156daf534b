/*
 * Hands the device watcher a set of event sources that starts empty and gets just the
 * simulated-devices folder passed to the constructor.
 */
#include "tests/mvc/start/endtoend/AppFolderWatcherFactory.h"

AppFolderWatcherFactory::AppFolderWatcherFactory(Journal& journal, std::string devicesFolder)
    : FakeWatcherFactory(journal)
{
    simulatedDevicesFolder = std::move(devicesFolder);
}

Autodetect::EventSources AppFolderWatcherFactory::GetEventSources() const
{
    Autodetect::EventSources sources = Autodetect::EventSources::None();
    sources.simulatedDevices = simulatedDevicesFolder;
    return sources;
}
