#pragma once

#include <QString>

// How a second start raises the window of the instance that runs: the holder of the single-instance lock
// listens on a local socket "<runtime folder>/<name>.raise" beside its lock file.
namespace InstanceRaise {

// Starts listening; only the holder of the lock may, since it removes a socket left by a crashed holder first.
void StartServer(const QString& name);
void StopServer();

// Sends one raise request and waits, at most a short time, for the running instance to have handled it.
// False when no instance answered.
bool SendRequest(const QString& name);

// Restores, raises and activates the main window, whether or not it shows a case, and brings its open modal dialog
// forward the same way.
void RaiseMainWindow();

} // namespace InstanceRaise
