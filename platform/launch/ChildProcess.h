#pragma once

#include <QString>
#include <QStringList>

#include <string>
#include <sys/types.h>
#include <vector>

namespace Platform {

// A program to start: its path (without a slash it is looked up in PATH, as a shell would), the arguments after its
// own name, and the folder it starts in (empty: this process's).
struct ChildCommand {
    std::string program;
    std::vector<std::string> arguments;
    std::string workingFolder;
};

// Every program this process starts goes through here (posix_spawn). The child holds no descriptor of this process
// beyond 0-2: the embedded engine opens the case and its lock files without close-on-exec, and its flock travels with
// a descriptor that a child inherits, which would keep the case locked and writable while the child runs. Signal
// dispositions and the signal mask start as a fresh process has them. A relative path, of the program or of an
// element of PATH, is taken from this process's folder, whatever folder the child starts in.

// Starts the program in a session of its own, so that it outlives this process; a thread of this process waits for
// its end, so that it leaves no zombie behind. Its process id, or -1 with errno set when it could not be started
// (ENOENT for a program or a working folder not found, EACCES for a file that may not be run).
pid_t StartDetached(const ChildCommand& command);
// The same for names and arguments as Qt holds them, in the file system's encoding.
pid_t StartDetached(const QString& program, const QStringList& arguments, const QString& workingFolder = QString());

// Runs the program and waits for it: its exit status, or -1 with errno set when it could not be started or did not
// end with a status.
int RunAndWait(const ChildCommand& command);

// For the child side of a fork that execs by itself (a crashed process's launch, which may only make
// async-signal-safe calls, and posix_spawn is not one): marks every descriptor from 3 on close-on-exec; the caller
// clears the flag of the one it hands on.
void MarkDescriptorsCloseOnExec();

} // namespace Platform
