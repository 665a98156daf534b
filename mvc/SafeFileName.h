#pragma once

#include <QString>

namespace ModelViewController {

// The longest file-name component Linux file systems take, in bytes.
constexpr int MaxFileNameBytes = 255;

// A file name that comes from the device (an evidence item's name), made one safe component of a local path:
// separators, NUL and control characters become "_"; "", "." and ".." become a fixed name; and the result,
// once the caller adds `room` bytes to it ("(1)" of a unique name, "XXXXXX_" of a temporary file's
// template, a dot), fits MaxFileNameBytes of UTF-8. The base name is cut at a character boundary; the
// suffix stays.
QString SafeFileNameComponent(const QString& name, int room = 0);

// The path in the folder for the device's file name at which nothing exists (a dangling link counts):
// folder/name, else folder/base(1).suffix, folder/base(2).suffix and so on, each made a safe component that
// fits with its number. A name without a suffix gives "name(1).".
QString UniqueExportPath(const QString& folder, const QString& name);

} // namespace ModelViewController
