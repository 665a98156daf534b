#pragma once

#include <QString>

// Why no workbook can be written at the path, in the examiner's words; empty when one can. The workbook library
// opens the path by name and writes it only at the end, so the path is looked at first, without opening it: it
// must name a regular file this user may write (a symbolic link counts as its target) or a new name in a folder
// this user may write. A FIFO would block the export, a device would swallow the workbook, a folder or a folder
// without write permission would refuse it only after the whole export ran.
QString ExportDestinationRefusal(const QString& path);
