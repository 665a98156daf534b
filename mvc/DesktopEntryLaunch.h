#pragma once

#include <QString>
#include <QStringList>

namespace ModelViewController {

struct DesktopApplication;

// The program and its arguments for an entry's Exec value (general escapes resolved) with the file: quoting
// as the Desktop Entry rules say, %f, %F, %u and %U the file as it stands (one argument), %% a percent sign,
// every other field code dropped; the file appended when Exec names none. Field codes inside quotes are not
// expanded, as the rules forbid them there: a file name never becomes part of a shell command's text.
// Empty when the value cannot be parsed (an open quote) or names no program.
QStringList ExecCommandLine(const QString& exec, const QString& filePath);

// Starts the application's program detached, without a shell, for the file; whether it started.
bool StartApplicationDetached(const DesktopApplication& application, const QString& filePath);

} // namespace ModelViewController
