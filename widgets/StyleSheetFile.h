#pragma once

#include <QString>

#include <optional>

// The whole text of a style-sheet file, or no value when the file cannot be opened (no message, no log line).
// Callers set the sheet only when there is a value: a missing file keeps the look the widget already has,
// while an empty file still replaces it.
std::optional<QString> LoadStyleSheetFile(const QString& path);
