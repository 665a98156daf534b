#pragma once

#include <QString>

namespace WorkbookExport {

// The text cut to at most length UTF-16 code units, never splitting a surrogate pair.
QString CutToLength(const QString& text, int length);

} // namespace WorkbookExport
