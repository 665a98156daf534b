#pragma once

#include "pluginmanager/contract/CaseInformationBlock.h"
#include "tests/pluginmanager/fixtures/ExportFixtureBehaviour.h"

#include <QString>

#include <dlfcn.h>

#include <stdexcept>
#include <string>

// The fixture export plug-in's control functions, through a handle of our own on the library the loader opens
// from the plug-in folder.
class ExportFixture {
public:
    explicit ExportFixture(const QString& pluginFolder)
        : handle_(dlopen((pluginFolder + "/export-fixture.so").toUtf8().constData(), RTLD_NOW | RTLD_LOCAL))
    {
        if (!handle_)
            throw std::runtime_error(std::string("export fixture not found: ") + dlerror());
    }
    ~ExportFixture() { dlclose(handle_); }
    ExportFixture(const ExportFixture&) = delete;
    ExportFixture& operator=(const ExportFixture&) = delete;

    // Clears the calls recorded and a hold of the sessions.
    void Reset(ExportFixtureBehaviour behaviour) const { Function<void (*)(int32_t)>("ExportFixtureReset")(behaviour); }
    // While held, an export's session is made only once the hold is let go.
    void HoldSessions(bool held) const { Function<void (*)(int32_t)>("ExportFixtureHoldSessions")(held ? 1 : 0); }
    std::string Calls() const { return Function<const char* (*)()>("ExportFixtureCalls")(); }
    std::string Slot(PluginManager::CaseInformationBlock::Slot slot) const
    {
        return Function<const char* (*)(int32_t)>("ExportFixtureSlot")(slot);
    }
    int LiveSessions() const { return Function<int (*)()>("ExportFixtureLiveSessions")(); }

private:
    template <typename F> F Function(const char* name) const { return reinterpret_cast<F>(dlsym(handle_, name)); }

    void* handle_;
};
