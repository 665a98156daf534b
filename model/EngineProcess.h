#pragma once

#include <functional>
#include <sys/types.h>

namespace Model {

// The embedded database engine's set-up for the whole process, which every program that uses the engine makes
// once, on its main thread, before any other thread starts and before the engine's first use, and keeps while the
// engine may be used (`setenv` while another thread reads the environment is undefined).
//
// Unless told otherwise, the engine keeps its lock files in one folder for the whole machine, which the first
// process to use it makes for its own user alone: every other user's open then fails. The set-up names a private
// folder of the running user's own to the engine (FIREBIRD_LOCK, platform/io/PrivateFolder.h): "velmorakr-engine" in
// the user's runtime folder, else "velmorakr-engine-<uid>" in the temporary folder, or the names that follow it there;
// never the engine's default. A FIREBIRD_LOCK that this process inherits is kept only when it names a private folder
// of this user's, or a folder that the set-up can make so. The engine still refuses a case that another user's
// process holds: it locks the case file itself.
class EngineProcess {
public:
    EngineProcess();
    ~EngineProcess();
    EngineProcess(const EngineProcess&) = delete;
    EngineProcess& operator=(const EngineProcess&) = delete;

    // Runs one attachment of the engine, from any thread, and afterwards puts the guard of EngineSignals.h in front
    // of the engine's termination-signal handlers, which the engine installs at its first attempt, successful or
    // not. Refused, with a log line and false, when no set-up of the process's present user has found a lock folder
    // (a child that became another user makes its own set-up first, as that user's program does).
    static bool Attach(const std::function<void()>& attach);
    // Whether Attach refuses because other users hold every name of the lock folder and no fresh one could be made.
    static bool LockFolderNamesTaken();

private:
    // A set-up made within another (a program started inside a test) gives the outer one back as it goes.
    uid_t outerReadyFor_;
};

} // namespace Model
