#pragma once

#include <QString>

// Where an export writes its document, in the three parts that the export table hands the plug-in.
struct ExportDestination {
    // The absolute path of the containing folder, without a trailing separator.
    QString folder;
    // The file name up to its first point.
    QString baseName;
    // Everything after the first point of the file name.
    QString suffix;

    static ExportDestination FromPath(const QString& path);
};
