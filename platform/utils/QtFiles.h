#pragma once

#include <QString>

namespace Utils {

// folder/name_N<extension> with the first N from 1 for which nothing (file, folder or link) exists;
// the name without a number is never used. Creates nothing.
QString MakeUniqueFileName(const QString& folder, const QString& name, const QString& extension);
QString MakeUniqueFileName(const QString& folder, const QString& name);

// Whether a probe folder can be created and removed again in the folder that holds the path (the path
// itself when it is a folder).
bool IsFolderWritable(const QString& path);

// "major.minor.patch.tweak" of the running executable for its own path; empty for any other file,
// whose version this system cannot tell.
QString GetFileVersionString(const QString& file);

} // namespace Utils
