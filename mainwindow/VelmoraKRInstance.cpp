/*
 * Tells the program whether another instance or a related tool runs, by trying two named locks. A
 * lock that is got moves into a static handle and stays held until ReleaseInstanceMutexes. The
 * single-instance lock goes together with the raise server: its holder listens, and a later start
 * that finds it held sends a request instead.
 */
#include "mainwindow/VelmoraKR.h"

#include "mainwindow/InstanceLock.h"
#include "mainwindow/InstanceRaise.h"

namespace {

const QString SingleInstanceName = QStringLiteral("69FE736A-5439-4F67-96F0-E91295F0BE38");
// The related acquisition tools look for this very name.
const QString SharedToolsName = QStringLiteral("79D6DE2A-753A-4FBE-951B-9BE72D3500AD");

InstanceLock::LockFile& SingleInstanceHandle()
{
    static InstanceLock::LockFile handle;
    return handle;
}

InstanceLock::LockFile& SharedToolsHandle()
{
    static InstanceLock::LockFile handle;
    return handle;
}

void KeepSingleInstance(InstanceLock::LockFile file)
{
    // The lock is stored before the server starts, so only the holder ever listens under the name.
    SingleInstanceHandle() = std::move(file);
    InstanceRaise::StartServer(SingleInstanceName);
}

} // namespace

void VelmoraKR::ReleaseInstanceLocks()
{
    VelmoraKR::ReleaseInstanceMutexes();
}

bool VelmoraKR::IsAlreadyRunning()
{
    return CheckSingleInstance();
}

bool VelmoraKR::CheckSingleInstance()
{
    // Held already (through the restart wait): the instance exists, and it is this one.
    if (SingleInstanceHandle().IsOpen())
        return true;
    auto attempt = InstanceLock::TryLock(SingleInstanceName);
    switch (attempt.outcome) {
    case InstanceLock::Outcome::Taken:
        KeepSingleInstance(std::move(attempt.file));
        return false;
    case InstanceLock::Outcome::HeldElsewhere:
        InstanceRaise::SendRequest(SingleInstanceName);
        return true;
    case InstanceLock::Outcome::Unavailable:
        // A lock that cannot be tried does not count as a running instance.
        break;
    }
    return false;
}

bool VelmoraKR::IsOtherToolRunning()
{
    auto attempt = InstanceLock::TryLock(SharedToolsName);
    if (attempt.outcome == InstanceLock::Outcome::HeldElsewhere)
        return true;
    // Shared, so that a related tool's probe sees this program without the program keeping the file from anyone.
    if (attempt.outcome == InstanceLock::Outcome::Taken && attempt.file.Share())
        SharedToolsHandle() = std::move(attempt.file);
    return false;
}

std::wstring VelmoraKR::GetInstanceMutexName()
{
    return SingleInstanceName.toStdWString();
}

void VelmoraKR::ReleaseInstanceMutexes()
{
    SharedToolsHandle().Close();
    // The server stops before the lock is released, so that a successor taking the lock does not
    // meet this one still listening.
    InstanceRaise::StopServer();
    SingleInstanceHandle().Close();
}

bool VelmoraKR::WaitForInstanceLock(std::chrono::milliseconds timeout)
{
    const QString name = QString::fromStdWString(GetInstanceMutexName());
    auto attempt = InstanceLock::WaitForLock(name, timeout);
    if (attempt.outcome == InstanceLock::Outcome::Taken)
        KeepSingleInstance(std::move(attempt.file));
    // The move above took only the file, so the outcome can still be read. Unavailable counts as
    // true, like Taken.
    return attempt.outcome != InstanceLock::Outcome::HeldElsewhere;
}
