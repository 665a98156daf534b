#pragma once

#include <QString>

#include <optional>

// Where the system's settings of Korvath are kept.
QString KorvathInstallationFile();
// The system's settings name the folder as Korvath's installation; none when there is no value.
void InstallKorvath(const std::optional<QString>& path);
// A folder with a Korvath program that writes its argument count, its arguments and its working folder, one a
// line, to a file beside it, and adds a line to "starts.txt" there at each start; the first file's path.
QString RecordingKorvath(const QString& folder);
// The file's text, empty when it cannot be read.
QString ReadAll(const QString& path);
